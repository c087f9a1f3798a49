#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "routines/check_io.h"

namespace tavix {

// The opened file; a failure ends the run, reported at `place`.
std::unique_ptr<TextFile> CreateOrStop(FileSystem& files, const std::string& name,
                                       GuardedPlace place);
std::unique_ptr<TextFile> CreateNewOrStop(FileSystem& files, const std::string& name,
                                          GuardedPlace place);
std::unique_ptr<TextFile> OpenForAppendingOrStop(FileSystem& files, const std::string& name,
                                                 GuardedPlace place);
std::unique_ptr<TextFile> OpenForReadingOrStop(FileSystem& files, const std::string& name,
                                               GuardedPlace place);

// Writes the text and CR LF in one write, so a line built from pieces is guarded once, after its
// line end.
void WriteLineOrStop(TextFile& file, std::string_view text, GuardedPlace place);

// One line after the other, each guarded at a place of its own: `first`, then the places that
// follow it.
void WriteLinesOrStop(TextFile& file, std::initializer_list<std::string_view> lines,
                      GuardedPlace first);

}  // namespace tavix
