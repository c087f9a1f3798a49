#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

// A site of three CDs on drives E, F and G, and an extras file of one line.
inline const std::string kSampleSiteConfig =
    "Night Owl BBS\r\n3\r\n\r\n"
    "Shareware Breakthrough\r\nA\r\nC:\\CDROM\\SHARE\\EZROM.CFG\r\n>25\r\nE\r\n\r\n"
    "Games Galore\r\nB\r\nC:\\CDROM\\GAMES\\EZROM.CFG\r\n>10\r\nF\r\n\r\n"
    "Clip Art\r\nC\r\nC:\\CDROM\\CLIPART\\EZROM.CFG\r\n>50\r\nG\r\n\r\n";
inline const std::string kSampleExtras = "DISKS\r\n";

using FolderFiles = std::map<std::string, std::string>;

// The regular files of a folder, by name.
FolderFiles FilesIn(const std::filesystem::path& folder);

// The CR LF lines of a file's bytes, the first `count` of them kept with their line ends.
std::string FirstLines(const std::string& bytes, std::size_t count);
std::size_t LineCount(const std::string& bytes);

}  // namespace tavix
