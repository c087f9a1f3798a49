#pragma once

#include <string>
#include <string_view>

#include "config/site_config.h"
#include "menus/menu_theme.h"
#include "platform/files/file_system.h"

namespace tavix {

inline const std::string kColourMenuFile = "main.clr";

// The menu for callers with ANSI colour terminals: a title with the BBS name and a box with one
// row per CD. All three stages of one run get the same theme.
//
// Creates the file from nothing: clear the screen, the title, the top of the box.
void StartColourMenu(FileSystem& files, std::string_view bbsName, MenuTheme theme);
// Appends the CD's row: key and name padded to fixed columns, an Online status blinking.
void AppendColourMenuEntry(FileSystem& files, const CdEntry& entry, MenuTheme theme);
// Appends the bottom of the box and the prompt.
void FinishColourMenu(FileSystem& files, MenuTheme theme);

}  // namespace tavix
