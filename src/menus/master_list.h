#pragma once

#include <string>

#include "config/site_config.h"
#include "platform/files/file_system.h"

namespace tavix {

inline const std::string kMasterListFile = "ezrom.mas";

// Creates the door's master list from nothing with its header line "DISKS".
void StartMasterList(FileSystem& files);

// Appends the CD's line: key, status, security, the constant column 0 and the door
// configuration path, unpadded, three spaces apart. A master list that has gone missing is not
// made again: the run ends with file-not-found.
void AppendMasterEntry(FileSystem& files, const CdEntry& entry);

}  // namespace tavix
