// Whole-file reads and writes and existence tests over game paths.
#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace files {

std::string GamePath(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool Exists(const std::string& name) {
  struct stat st;
  return stat(GamePath(name).c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& name) {
  struct stat st;
  return stat(GamePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Fills out only after the whole file was read, so a failure leaves it as it was; an empty file
// succeeds with an empty string.
bool ReadWhole(const std::string& name, std::string* out) {
  std::FILE* f = std::fopen(GamePath(name).c_str(), "rb");
  if (!f) return false;
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) *out = std::move(data);
  return ok;
}

bool WriteWhole(const std::string& name, const std::string& data) {
  std::FILE* f = std::fopen(GamePath(name).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose comes first so that it runs even after a failed write; it also flushes buffered data,
  // so its failure counts.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

bool ReplaceWhole(const std::string& name, const std::string& data) {
  std::string path = GamePath(name);
  std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    // One write may take only part: if 4096 of 10000 bytes go out, the next starts at 4096 with
    // 5904 left.
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool EnsureDirectory(const std::string& name) {
  std::string path = GamePath(name);
  // An existing plain file also gives EEXIST, so stat decides. Parents are not created.
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

// Earlier folders win, and path is left untouched when nothing is found.
bool Find(const std::string& name, const std::vector<std::string>& dirs, std::string* path, FileTest given,
          FileTest inFolder) {
  if (given(name)) {
    *path = name;
    return true;
  }
  for (const std::string& dir : dirs) {
    std::string candidate = dir + "\\" + name;
    if (inFolder(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace files
