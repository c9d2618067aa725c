// Whole-file reads and writes and existence tests over game paths.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

bool Named(const std::string& name) {
  std::string path = GamePath(name);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  return !(stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

namespace {

bool Refuse(const std::string& name, const Limit& limit, const std::string& why) {
  std::fprintf(stderr, "wobble-racer: %s file %s not used: %s\n", limit.kind, GamePath(name).c_str(), why.c_str());
  std::fflush(stderr);
  return false;
}

std::string TooLarge(const Limit& limit) {
  return "larger than the " + std::to_string(limit.bytes / kMiB) + " MB a " + limit.kind + " file may have";
}

// Opens the name for reading without waiting (a FIFO with no writer would
// block the open) and checks that it is a regular file within the limit.
// -1 when it is not, after the line on standard error (none when missing).
int OpenNamed(const std::string& name, const Limit& limit, off_t* size) {
  int fd = open(GamePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err != ENOENT && err != ENOTDIR) Refuse(name, limit, std::strerror(err));
    return -1;
  }
  struct stat st;
  std::string why;
  if (fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (S_ISDIR(st.st_mode)) why = "a directory";
  else if (!S_ISREG(st.st_mode)) why = S_ISFIFO(st.st_mode) ? "a FIFO, not a regular file"
                                        : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a regular file"
                                                                                     : "not a regular file";
  else if (static_cast<uint64_t>(st.st_size) > limit.bytes) why = TooLarge(limit);
  if (!why.empty()) {
    close(fd);
    Refuse(name, limit, why);
    return -1;
  }
  *size = st.st_size;
  return fd;
}

}  // namespace

bool ReadNamed(const std::string& name, const Limit& limit, std::string* out) {
  off_t size = 0;
  int fd = OpenNamed(name, limit, &size);
  if (fd < 0) return false;
  // Never more than the limit, even when the file grows while it is read.
  std::string data;
  data.resize(static_cast<size_t>(size) + 1);
  size_t done = 0;
  bool ok = true;
  for (;;) {
    if (done == data.size()) {
      if (data.size() > limit.bytes) break;
      data.resize(std::min(data.size() * 2, limit.bytes + 1));
    }
    ssize_t n = read(fd, &data[done], data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = Refuse(name, limit, std::strerror(errno));
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok) return false;
  if (done > limit.bytes) return Refuse(name, limit, TooLarge(limit));
  data.resize(done);
  *out = std::move(data);
  return true;
}

bool CheckNamed(const std::string& name, const Limit& limit) {
  off_t size = 0;
  int fd = OpenNamed(name, limit, &size);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool ReadWhole(const std::string& name, std::string* out) {
  std::FILE* f = std::fopen(GamePath(name).c_str(), "rb");
  if (!f) return false;
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) *out = std::move(data);
  return ok;
}

bool WriteWhole(const std::string& name, const std::string& data) {
  std::FILE* f = std::fopen(GamePath(name).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

std::string TempName(const std::string& name) { return GamePath(name) + ".tmp"; }

bool ReplaceWhole(const std::string& name, const std::string& data) {
  std::string path = GamePath(name);
  std::string temp = TempName(name);
  // A temporary left by a killed write is truncated and written anew here.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    int err = errno;  // the caller's reason, not the clean-up's
    unlink(temp.c_str());
    errno = err;
    return false;
  }
  // The rename itself reaches the disk with the folder.
  std::string::size_type slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

void RemoveTemp(const std::string& name) {
  std::string temp = TempName(name);
  struct stat st;
  if (lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(temp.c_str());
}

void RemoveTemps(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  DIR* d = opendir(GamePath(dir).c_str());
  if (!d) return;
  std::string tail = suffix + ".tmp";
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > prefix.size() + tail.size() && n.compare(0, prefix.size(), prefix) == 0 &&
        n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
      RemoveTemp(dir + "/" + n.substr(0, n.size() - 4));
  }
  closedir(d);
}

bool EnsureDirectory(const std::string& name) {
  std::string path = GamePath(name);
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

bool Find(const std::string& name, const std::vector<std::string>& dirs, std::string* path) {
  if (Named(name)) {
    *path = name;
    return true;
  }
  for (const std::string& dir : dirs) {
    std::string candidate = dir + "\\" + name;
    if (Named(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace files
