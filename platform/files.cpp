// Whole-file reads and writes and existence tests over game paths.
#include "platform/files.h"

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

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

bool Refuse(const std::string& name, const Limit& limit, const std::string& why, std::string* said = nullptr) {
  if (said) *said = why;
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
int OpenNamed(const std::string& name, const Limit& limit, off_t* size, std::string* said) {
  int fd = open(GamePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err != ENOENT && err != ENOTDIR) Refuse(name, limit, std::strerror(err), said);
    else if (said) *said = std::strerror(err);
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
    Refuse(name, limit, why, said);
    return -1;
  }
  *size = st.st_size;
  return fd;
}

}  // namespace

bool ReadNamed(const std::string& name, const Limit& limit, std::string* out, std::string* why) {
  off_t size = 0;
  int fd = OpenNamed(name, limit, &size, why);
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
      ok = Refuse(name, limit, std::strerror(errno), why);
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok) return false;
  if (done > limit.bytes) return Refuse(name, limit, TooLarge(limit), why);
  data.resize(done);
  *out = std::move(data);
  return true;
}

bool CheckNamed(const std::string& name, const Limit& limit) {
  off_t size = 0;
  int fd = OpenNamed(name, limit, &size, nullptr);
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

std::string TempName(const std::string& name, unsigned n) {
  return GamePath(name) + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".tmp";
}

std::string Target(const std::string& name) {
  std::string path = GamePath(name);
  // As many links as the system itself follows; a longer chain is taken
  // for a loop, and its last link is then what a write replaces.
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) return path;
    to.resize(static_cast<size_t>(n));
    std::string::size_type slash = path.rfind('/');
    path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
  return path;
}

namespace {

std::string Folder(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes DATA to a temporary of its own beside PATH and flushes it; the
// temporary's name, or empty (errno set) when it cannot be written.
std::string WriteTemp(const std::string& path, const std::string& data, mode_t mode) {
  static unsigned writes = 0;
  std::string temp;
  int fd = -1;
  // Exclusive: a name some other write holds is never truncated nor shared.
  for (int tries = 0; tries < 100 && fd < 0; tries++) {
    temp = TempName(path, ++writes);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return "";
  }
  if (fd < 0) return "";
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
  if (ok) return temp;
  int err = errno;  // the caller's reason, not the clean-up's
  unlink(temp.c_str());
  errno = err;
  return "";
}

// The rename or link itself reaches the disk with the folder.
void SyncFolder(const std::string& path) {
  int dfd = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

bool Fail(const std::string& temp) {
  int err = errno;
  unlink(temp.c_str());
  errno = err;
  return false;
}

}  // namespace

bool ReplaceWhole(const std::string& name, const std::string& data) {
  std::string path = Target(name);
  // The new file keeps the permissions of the one it replaces.
  struct stat st;
  bool existed = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  mode_t mode = existed ? (st.st_mode & 07777) : 0644;
  std::string temp = WriteTemp(path, data, mode);
  if (temp.empty()) return false;
  if (existed) chmod(temp.c_str(), mode);  // whatever the umask
  if (std::rename(temp.c_str(), path.c_str()) != 0) return Fail(temp);
  SyncFolder(path);
  return true;
}

bool CreateWhole(const std::string& name, const std::string& data) {
  std::string path = Target(name);
  std::string temp = WriteTemp(path, data, 0644);
  if (temp.empty()) return false;
  // A link fails when the name is taken: what another writer made first stays.
  if (link(temp.c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) return Fail(temp);
    // A file system without hard links: the name is checked just before.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
      errno = EEXIST;
      return Fail(temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return Fail(temp);
  } else {
    unlink(temp.c_str());
  }
  SyncFolder(path);
  return true;
}

namespace {

// How long a temporary of the old single name must lie untouched before it
// counts as left by a write that died (a live write takes well under this).
constexpr time_t kOldTempAge = 10;

// True when ENTRY (a file name in the folder) is a temporary of TARGET
// whose writer is gone.
bool StaleTempOf(const std::string& folder, const std::string& entry, const std::string& target) {
  const std::string tail = ".tmp";
  if (entry.size() < target.size() + tail.size() || entry.compare(0, target.size(), target) != 0 ||
      entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::string middle = entry.substr(target.size(), entry.size() - target.size() - tail.size());
  std::string path = folder + "/" + entry;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (middle.empty()) return time(nullptr) - st.st_mtime >= kOldTempAge;
  // ".PID.N": the writer is gone when no process of that number runs.
  std::string::size_type dot = middle.find('.', 1);
  if (middle[0] != '.' || dot == std::string::npos) return false;
  std::string pid = middle.substr(1, dot - 1), n = middle.substr(dot + 1);
  auto digits = [](const std::string& t) {
    return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(pid) || !digits(n)) return false;
  return kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH;
}

void RemoveStale(const std::string& folder, const std::string& prefix, const std::string& suffix, bool exact) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (entry.compare(0, prefix.size(), prefix) != 0) continue;
    if (exact) {
      if (StaleTempOf(folder, entry, prefix)) stale.push_back(entry);
      continue;
    }
    // PREFIX*SUFFIX followed by the temporary's own ending.
    for (std::string::size_type at = entry.find(suffix, prefix.size()); at != std::string::npos;
         at = entry.find(suffix, at + 1)) {
      if (StaleTempOf(folder, entry, entry.substr(0, at + suffix.size()))) {
        stale.push_back(entry);
        break;
      }
    }
  }
  closedir(d);
  for (const std::string& entry : stale) unlink((folder + "/" + entry).c_str());
}

}  // namespace

void RemoveTemp(const std::string& name) {
  std::string path = Target(name);
  std::string::size_type slash = path.rfind('/');
  RemoveStale(Folder(path), slash == std::string::npos ? path : path.substr(slash + 1), "", true);
}

void RemoveTemps(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  RemoveStale(GamePath(dir), prefix, suffix, false);
}

bool EnsureDirectory(const std::string& name) {
  std::string path = GamePath(name);
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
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
