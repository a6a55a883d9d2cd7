#pragma once
// The data root and whole-file access beneath it.
//
// Paths are UTF-8 text. An absolute path is used as given; a relative one is
// taken below the data root and refused when it climbs out of it ("../x",
// "a/../../x"), so a name that came from a file or the player cannot reach
// outside. Failures log one line and give false, an empty list or no value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Files {
 public:
  // The per-user folder for saves, replays and preferences, without a
  // trailing slash. QV_DATA_ROOT wins over the platform folder so tests and
  // tools never touch the player's real files. Created when missing.
  static std::string DataRoot();
  // Replaces the data root for this process (tests give each case its own
  // folder); an empty text returns to the default.
  static void OverrideDataRoot(std::string root);

  // The absolute form of a path, or empty when it is refused (empty, or a
  // relative path that escapes the data root).
  static std::string Resolve(std::string_view path);

  static bool Exists(std::string_view path);
  static bool FileExists(std::string_view path);
  static bool DirectoryExists(std::string_view path);

  static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
  static std::optional<std::string> ReadText(std::string_view path);
  // The whole file when it holds at most maxBytes. The size is checked before
  // anything is read, and a file that grows while being read is refused too;
  // *error says why when there is no result (nothing is logged).
  static std::optional<std::vector<std::uint8_t>> ReadBytesCapped(std::string_view path, std::size_t maxBytes,
                                                                  std::string* error = nullptr);

  // Replaces the whole file: the bytes go to a temporary file of this write's
  // own beside it ("<file>.<pid>-<n>.tmp"), which is flushed to the disk and
  // then renamed over the old one, so a crash at any moment leaves either the
  // old or the new copy whole, and two writers of one file (threads or
  // processes) each publish their own whole copy. Missing parent folders are
  // created. On failure the reason goes to *error when given.
  static bool WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  static bool WriteText(std::string_view path, std::string_view text, std::string* error = nullptr);

  // Creates the folder with its missing parents; true when it exists after.
  static bool CreateDirectories(std::string_view path);

  // Names (not paths) of the plain files in a folder that match a pattern of
  // '*' (any run) and '?' (one byte), sorted by byte order so every
  // machine lists them alike. A missing folder gives an empty list.
  static std::vector<std::string> List(std::string_view directory, std::string_view pattern = "*");

  // Whole-name wildcard match, case-sensitive.
  static bool MatchWildcard(std::string_view name, std::string_view pattern);

  // Suffix of the temporary files made by WriteBytes.
  static constexpr std::string_view kTempSuffix = ".tmp";
  // True for the names WriteBytes gives its temporary files, and for the one
  // fixed "<file>.tmp" that earlier builds used: "<name>.<ext>...tmp".
  static bool IsTemporaryName(std::string_view name);

  // Makes this process the one owner of the data root: an advisory lock on
  // "<root>/.lock", held until the process ends. True when it is ours (a
  // second call is a no-op); false, with *refusal saying why, when another
  // process holds it (or the lock file cannot be made). Once owned, temporary files that a killed write
  // left in the root and its direct subfolders are removed.
  static bool ClaimDataRoot(std::string* refusal = nullptr);
  static constexpr std::string_view kLockFileName = ".lock";

  // Deletes the plain files in a folder whose names are WriteBytes
  // temporaries (IsTemporaryName); other files stay. Returns how many went.
  // Only for folders this process owns: another writer's file in flight
  // would go too.
  static int RemoveLeftoverTemporaries(std::string_view directory);
};

// An advisory lock (flock) on one file, kept while the object lives. Two
// holders of one file, in two processes or in one, exclude each other.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file when missing and takes the lock without waiting; an
  // empty lock (Held() false) when another holder has it or the file cannot
  // be opened (*error says which).
  static FileLock TryLock(const std::string& path, std::string* error = nullptr);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace eng
