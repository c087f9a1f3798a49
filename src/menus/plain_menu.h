#pragma once

#include <string>
#include <string_view>

#include "config/site_config.h"
#include "platform/files/file_system.h"

namespace tavix {

inline const std::string kPlainMenuFile = "main.bbs";

// The menu for callers without colour: plain text, no control sequences, no box glyphs.
// Creates the file from nothing with the BBS name in column 20 and two empty lines.
void StartPlainMenu(FileSystem& files, std::string_view bbsName);
// Appends "[key]", the name and the status, unpadded, from column 18.
void AppendPlainMenuEntry(FileSystem& files, const CdEntry& entry);
// Appends an empty line and the prompt in column 23.
void FinishPlainMenu(FileSystem& files);

}  // namespace tavix
