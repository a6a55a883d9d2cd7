/*
 * Turns caller paths into absolute ones under a data root and does whole-file reads, atomic
 * writes, listings and locking on them. The path-taking calls go through Resolve, whose empty
 * result means refused and ends the operation before the disk is touched. Writes go to a unique
 * temporary beside the target, are flushed, then renamed over it. Temporaries left by a killed
 * process are swept by ClaimDataRoot, which must hold the root's lock first, since the sweep
 * cannot tell a leftover from a write in progress. The override root is shared state, guarded by
 * one mutex.
 */
#include "engine/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/app.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}

// Read or write this only while holding RootMutex. Empty means no override is set.
std::string& OverrideRoot() {
  static std::string root;
  return root;
}

// Stops at one character, so "/" stays the root instead of becoming empty, while "saves//" becomes
// "saves".
std::string StripTrailingSlashes(std::string s) {
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

std::string PlatformRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("QV_DATA_ROOT"); env && *env) return StripTrailingSlashes(env);
  const std::string name = Application::Name();
  char* pref = SDL_GetPrefPath(name.c_str(), name.c_str());
  if (pref) {
    // Copied before SDL_free, because SDL allocated the buffer and the caller has to release it.
    std::string s = StripTrailingSlashes(pref);
    SDL_free(pref);
    return s;
  }
  // No platform folder (no HOME, say): fall back to the working folder.
  Log::Warn("Files: DataRoot(): no platform data folder ({0}), using the working folder", SDL_GetError());
  std::error_code ec;
  return StripTrailingSlashes((fs::current_path(ec) / (name + "Data")).string());
}

std::string ErrnoText(int err) { return std::strerror(err); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Flushes a folder's entry table so a rename inside it survives a power cut.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Opens a temporary file that no other write uses: the process id keeps two
// copies of the program apart, the counter two threads or two writes.
int OpenUniqueTemp(const std::string& target, std::string& tmp) {
  static std::atomic<unsigned long> counter{0};
  for (;;) {
    tmp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + std::string(Files::kTempSuffix);
    // O_EXCL makes open fail when the name exists, so a file belonging to someone else is never
    // truncated or shared.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A leftover of an earlier process with the same id: take the next name.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

// write may take fewer bytes than asked: if 4 of 10 go out, the loop continues at offset 4 with 6
// left. Zero bytes succeed without a call, so an empty file can be written.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string Files::DataRoot() {
  std::string root;
  {
    // Held only for the copy; the environment lookup and disk work below run unlocked.
    std::lock_guard lock(RootMutex());
    root = OverrideRoot();
  }
  if (root.empty()) root = PlatformRoot();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    fs::create_directories(root, ec);
    if (ec) Log::Error("Files: DataRoot(): cannot create {0}: {1}", root, ec.message());
  }
  return root;
}

void Files::OverrideDataRoot(std::string root) {
  std::lock_guard lock(RootMutex());
  OverrideRoot() = root.empty() ? std::string() : StripTrailingSlashes(std::move(root));
}

// Works on the text of the path after normalising it: "saves/../../x" becomes "../x" and is
// refused, while "saves/.." becomes "." and gives the root itself.
std::string Files::Resolve(std::string_view path) {
  if (path.empty()) return {};
  fs::path p{std::string(path)};
  if (p.is_absolute()) return StripTrailingSlashes(p.lexically_normal().string());
  fs::path rel = p.lexically_normal();
  // After normalising, a relative path that still starts with ".." climbs
  // out of the root.
  if (!rel.empty() && *rel.begin() == "..") {
    Log::Warn("Files: refused path outside the data root: {0}", path);
    return {};
  }
  return StripTrailingSlashes((fs::path(DataRoot()) / rel).lexically_normal().string());
}

bool Files::Exists(std::string_view path) {
  std::string p = Resolve(path);
  std::error_code ec;
  // The error_code overload does not throw for a failed query; the answer is then false.
  return !p.empty() && fs::exists(p, ec);
}

bool Files::FileExists(std::string_view path) {
  std::string p = Resolve(path);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

bool Files::DirectoryExists(std::string_view path) {
  std::string p = Resolve(path);
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(std::string_view path) {
  std::string p = Resolve(path);
  if (p.empty()) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, which callers can tell from nullopt.
  std::vector<std::uint8_t> bytes;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
      Log::Warn("Files: ReadBytes(): read failed: {0}", p);
      return std::nullopt;
    }
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytesCapped(std::string_view path, std::size_t maxBytes,
                                                                std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::vector<std::uint8_t>> {
    SetError(error, std::move(why));
    return std::nullopt;
  };
  std::string p = Resolve(path);
  if (p.empty()) return fail("refused path");
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (ec) return fail("cannot read the size of " + p + ": " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > maxBytes)
    return fail(p + " holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed");
  std::ifstream in(p, std::ios::binary);
  if (!in) return fail("cannot open " + p);
  // One byte past the size, so a file that grew since the check is refused
  // rather than read without bound.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto got = static_cast<std::size_t>(in.gcount());
  // Hitting the end of the file is the normal outcome here and sets only eof and fail, so bad
  // alone marks a real read error.
  if (in.bad()) return fail("cannot read " + p);
  if (got > maxBytes) return fail(p + " grew past the " + std::to_string(maxBytes) + " bytes allowed while being read");
  bytes.resize(got);
  return bytes;
}

std::optional<std::string> Files::ReadText(std::string_view path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The order matters: write, fsync, close, rename, then sync the folder. Renaming before the flush
// could leave the target's name on incomplete data after a crash.
bool Files::WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes, std::string* error) {
  std::string p = Resolve(path);
  if (p.empty()) {
    SetError(error, "refused path");
    return false;
  }
  fs::path target(p);
  std::error_code ec;
  // The result is not checked here; if the parent is still missing, creating the temporary fails
  // and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (fs::is_directory(target, ec)) {
    SetError(error, "a folder stands at " + p);
    Log::Error("Files: WriteBytes(): a folder stands at {0}", p);
    return false;
  }

  std::string tmp;
  int fd = OpenUniqueTemp(p, tmp);
  if (fd < 0) {
    std::string why = ErrnoText(errno);
    SetError(error, why);
    Log::Error("Files: WriteBytes(): cannot create {0}: {1}", tmp, why);
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  // close stands on the left so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    std::string why = ErrnoText(err);
    ::unlink(tmp.c_str());
    SetError(error, why);
    Log::Error("Files: WriteBytes(): write failed for {0}: {1}", p, why);
    return false;
  }
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    std::string why = ErrnoText(errno);
    ::unlink(tmp.c_str());
    SetError(error, why);
    Log::Error("Files: WriteBytes(): cannot replace {0}: {1}", p, why);
    return false;
  }
  SyncDirectory(target.parent_path());
  return true;
}

bool Files::WriteText(std::string_view path, std::string_view text, std::string* error) {
  return WriteBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

bool Files::CreateDirectories(std::string_view path) {
  std::string p = Resolve(path);
  if (p.empty()) return false;
  std::error_code ec;
  fs::create_directories(p, ec);
  // Success is judged by what stands there now, so a folder that already existed counts.
  if (fs::is_directory(p, ec)) return true;
  Log::Error("Files: CreateDirectories(): cannot create {0}: {1}", p, ec.message());
  return false;
}

std::vector<std::string> Files::List(std::string_view directory, std::string_view pattern) {
  std::vector<std::string> names;
  std::string p = Resolve(directory);
  if (p.empty()) return names;
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return names;
  for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
    // Separate from the loop's ec, so one entry whose type cannot be read is skipped without
    // ending the listing.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (MatchWildcard(name, pattern)) names.push_back(std::move(name));
  }
  if (ec) Log::Warn("Files: List(): {0}: {1}", p, ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

bool Files::IsTemporaryName(std::string_view name) {
  if (name.size() <= kTempSuffix.size() || !name.ends_with(kTempSuffix)) return false;
  // "<file>.<pid>-<n>" now, "<file>" before; either way the name of a file
  // with an extension of its own ("Player.save", "OVQVN_01.rep").
  std::string_view stem = name.substr(0, name.size() - kTempSuffix.size());
  // Searching from index 1 ignores a leading dot. "Player.save.812-3.tmp" passes, since its stem
  // has a dot with text after it; "notes.tmp" does not, its stem being just "notes".
  const std::size_t dot = stem.find('.', 1);
  return dot != std::string_view::npos && dot + 1 < stem.size();
}

int Files::RemoveLeftoverTemporaries(std::string_view directory) {
  int removed = 0;
  const std::string dir = Resolve(directory);
  // List has gathered the names before the first removal, so deleting does not disturb a running
  // directory iteration.
  for (const std::string& name : List(directory)) {
    if (!IsTemporaryName(name)) continue;
    std::error_code ec;
    if (fs::remove(fs::path(dir) / name, ec)) {
      ++removed;
      Log::Info("Files: removed {0}/{1}, left by a write that never finished", dir, name);
    }
  }
  return removed;
}

bool Files::ClaimDataRoot(std::string* refusal) {
  static std::mutex m;
  static FileLock held;
  static std::string heldRoot;
  std::lock_guard lock(m);
  const std::string root = DataRoot();
  // Returning early is necessary: flock treats a second open of the file as a rival, even within
  // this process.
  if (held.Held() && heldRoot == root) return true;
  std::string why;
  FileLock claim = FileLock::TryLock(root + "/" + std::string(kLockFileName), &why);
  if (!claim.Held()) {
    SetError(refusal, why);
    return false;
  }
  // The new lock is already taken when the move closes the old one, so a failed claim on another
  // root leaves the earlier one in place.
  held = std::move(claim);
  heldRoot = root;
  RemoveLeftoverTemporaries(root);
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    // Linked folders are skipped, so the sweep does not follow a link out of the root.
    if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) RemoveLeftoverTemporaries(it->path().string());
  }
  return true;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // Closing the descriptor gives up the lock held so far, before the other's is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock FileLock::TryLock(const std::string& path, std::string* error) {
  FileLock lock;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot open " + path + ": " + ErrnoText(errno));
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    SetError(error, err == EWOULDBLOCK ? path + " is held by another process" : path + ": " + ErrnoText(err));
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

// On a mismatch the last '*' swallows one more byte and matching resumes after it. With "*.rep"
// and "a.rep.rep", the first ".rep" uses up the pattern at byte 5, so the star grows until the
// second one matches to the end.
bool Files::MatchWildcard(std::string_view name, std::string_view pattern) {
  // Iterative match with one backtrack point for the last '*'.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here; pattern text left over other than '*' means no match.
  return p == pattern.size();
}

}  // namespace eng
