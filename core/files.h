// The file system as the game sees it: existence tests and whole-file reads
// and writes. The game names files with "\" as the directory separator;
// every path passes through GamePath, which turns it into "/" here.
#pragma once

#include <string>
#include <vector>

namespace files {

std::string GamePath(const std::string& name);
// True when something (file or directory) exists at the path.
bool Exists(const std::string& name);
bool IsRegularFile(const std::string& name);
bool ReadWhole(const std::string& name, std::string* out);
bool WriteWhole(const std::string& name, const std::string& data);
// Writes a temporary file beside the target, flushes it to disk and renames
// it over the target: the target is either the old file or the new one,
// never a part of either. False (and no temporary left) on failure.
bool ReplaceWhole(const std::string& name, const std::string& data);
// Creates the directory when it is missing; true when it exists afterwards.
bool EnsureDirectory(const std::string& name);

// What counts as found: Exists or IsRegularFile.
using FileTest = bool (*)(const std::string&);
// The resource search: the name as given when `given` passes it, else the
// first "dir\name" of the folders in turn that `inFolder` passes.
bool Find(const std::string& name, const std::vector<std::string>& dirs, std::string* path,
          FileTest given = Exists, FileTest inFolder = Exists);

}  // namespace files
