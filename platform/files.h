// The file system as the game sees it: existence tests and whole-file reads
// and writes. The game names files with "\" as the directory separator;
// every path passes through GamePath, which turns it into "/" here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace files {

// The most the game reads of a file of one kind, and the kind's name for
// the line that says a file was refused.
struct Limit {
  const char* kind;
  size_t bytes;
};
inline constexpr size_t kMiB = size_t{1} << 20;
inline constexpr Limit kMesh{"mesh", 64 * kMiB};
inline constexpr Limit kPicture{"picture", 64 * kMiB};
inline constexpr Limit kAnimation{"animation", 64 * kMiB};
inline constexpr Limit kSound{"sound", 64 * kMiB};
inline constexpr Limit kMusic{"music", 64 * kMiB};
inline constexpr Limit kStage{"stage", 64 * kMiB};
inline constexpr Limit kSettings{"configuration", kMiB};
inline constexpr Limit kMarkers{"marker", kMiB};
inline constexpr Limit kLoopPoints{"loop-point", kMiB};

std::string GamePath(const std::string& name);
// True when something (file or directory) exists at the path.
bool Exists(const std::string& name);
bool IsRegularFile(const std::string& name);
// True when the name is taken by anything but a directory: a regular file,
// or something the readers below refuse with a reason (a FIFO, a device, a
// link that leads in a circle). Lookups of data files use this, so that a
// hostile name is reported rather than passed over.
bool Named(const std::string& name);
// Every file named by a data file or the configuration is read through here:
// only a regular file, and only up to the kind's limit. A name that fails is
// treated as missing, with one line on standard error naming the file and
// why; a name that does not exist at all is missing without a word.
// WHY, when given, receives the reason a name that exists was refused.
bool ReadNamed(const std::string& name, const Limit& limit, std::string* out, std::string* why = nullptr);
// The same rules for a file that a library opens itself (the music):
// true when it may be opened.
bool CheckNamed(const std::string& name, const Limit& limit);
// Reads a whole file of any size: for the tools and files the player names.
bool ReadWhole(const std::string& name, std::string* out);
bool WriteWhole(const std::string& name, const std::string& data);
// Writes a temporary file beside the target, flushes it to disk and renames
// it over the target: the target is either the old file or the new one,
// never a part of either. A target that is a symbolic link keeps the link:
// the file it leads to is replaced, in that file's folder. Each write has a
// temporary of its own (named for the process and the write, made only when
// no such file exists), so two copies of the game writing one file at once
// both succeed and the later write wins whole. False (and no temporary
// left) on failure, with errno saying why.
bool ReplaceWhole(const std::string& name, const std::string& data);
// The same write for a file that must not exist yet: false with errno
// EEXIST when it does (or appears meanwhile), and then it is left alone.
bool CreateWhole(const std::string& name, const std::string& data);
// The temporary of this process's write number N of the name.
std::string TempName(const std::string& name, unsigned n);
// Removes the temporaries of the name whose writer is gone: those of a
// process that no longer runs, and the one name "NAME.tmp" older versions
// used once nothing has written it for a while. RemoveTemps does so for
// every PREFIX*SUFFIX file in the folder.
void RemoveTemp(const std::string& name);
void RemoveTemps(const std::string& dir, const std::string& prefix, const std::string& suffix);
// The file a name leads to: the name itself, or where its chain of
// symbolic links ends (relative links read from the link's folder).
std::string Target(const std::string& name);
// Creates the directory when it is missing; true when it exists afterwards
// (errno says why not: ENOTDIR when something else has the name).
bool EnsureDirectory(const std::string& name);

// The resource search: the name as given when it names a file (Named),
// else the first "dir\name" of the folders in turn that does.
bool Find(const std::string& name, const std::vector<std::string>& dirs, std::string* path);

}  // namespace files
