/*
 * Carries one CD at a time from its site record through the status question into all three
 * generated files, so a run that ends midway keeps the earlier CDs' lines.
 */
#include "app/generation_pass.h"

#include "app/status_dialogue.h"
#include "menus/colour_menu.h"
#include "menus/master_list.h"
#include "menus/plain_menu.h"

namespace tavix {

void GenerationPass(Platform& platform, MenuTheme theme, const SiteConfig& site,
                    SiteConfigFile& siteFile) {
  FileSystem& files = platform.files;
  StartMasterList(files);
  StartColourMenu(files, site.bbsName, theme);
  StartPlainMenu(files, site.bbsName);
  std::int16_t cdCounter = 0;
  do {
    CdEntry entry = siteFile.ReadCdEntry();
    ++cdCounter;
    // The answer must be in the entry before the three appends receive it.
    entry.status = AskCdStatus(platform, entry.cdName);
    AppendMasterEntry(files, entry);
    AppendColourMenuEntry(files, entry, theme);
    AppendPlainMenuEntry(files, entry);
    if (entry.status == CdStatus::kOnline) {
      ShowInsertNotice(platform.console, entry);
    }
  } while (cdCounter < site.cdCount);
  // Only the menus get footers; the extras merge appends to the master list later.
  FinishColourMenu(files, theme);
  FinishPlainMenu(files);
}

}  // namespace tavix
