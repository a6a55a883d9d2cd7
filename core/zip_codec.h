#pragma once
// In-memory gzip (deflate inside) for the save and replay files, and zip
// archives of one entry or many (asset bundles). Decompression never throws:
// damaged input gives an absent result and, in the forms with a message, the
// reason.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace qv {

using Bytes = std::vector<std::uint8_t>;

class ZipCodec {
 public:
  // One gzip member. level 0..9 (-1 is zlib's default); any other level
  // throws std::invalid_argument.
  static Bytes GzipBytes(const Bytes& bytes, int level);
  // The same from the stream's current position to its end; the result reads
  // from its start.
  static std::stringstream GzipStream(std::istream& input, int level);

  static std::optional<Bytes> GunzipBytes(const Bytes& bytes);
  static std::optional<Bytes> GunzipBytes(const Bytes& bytes, std::optional<std::string>& message);
  static std::optional<Bytes> GunzipBytes(const std::optional<Bytes>& bytes);
  static std::optional<Bytes> GunzipBytes(const std::optional<Bytes>& bytes, std::optional<std::string>& message);
  // With its own output limit instead of the process-wide one, so one reader's
  // bound never depends on another's.
  static std::optional<Bytes> GunzipBytes(std::span<const std::uint8_t> bytes, std::size_t maxOutput,
                                          std::optional<std::string>& message);

  // One entry, dated now, its name stored as UTF-8.
  static Bytes ZipBytes(const Bytes& bytes, const std::string& entryName, int level);

  // An archive entry: its name as stored (UTF-8) and its data.
  struct Entry {
    std::string name;
    Bytes data;
  };
  // Entries in the order given, every one dated `date` (local fields), so
  // the same entries give the same bytes.
  static Bytes ZipEntries(const std::vector<Entry>& entries, int level, const std::tm& date);
  // Every file entry (folders skipped) in directory order; absent with the
  // reason when the archive is damaged, holds more than maxEntries files or
  // inflates beyond maxTotalBytes (and MaxOutputSize()) in all. Names are
  // as stored: callers that use them as paths check them.
  static std::optional<std::vector<Entry>> UnzipEntries(const Bytes& bytes, std::size_t maxEntries,
                                                        std::size_t maxTotalBytes, std::optional<std::string>& message);

  // Data of the first entry with a non-empty file name (folders are skipped).
  static std::optional<Bytes> UnzipBytes(const Bytes& bytes);
  static std::optional<Bytes> UnzipBytes(const Bytes& bytes, std::optional<std::string>& message);
  static std::optional<Bytes> UnzipBytes(const std::optional<Bytes>& bytes);
  static std::optional<Bytes> UnzipBytes(const std::optional<Bytes>& bytes, std::optional<std::string>& message);

  // Largest output one decompression may produce; beyond it the input counts
  // as damaged, so a crafted file cannot exhaust memory.
  static constexpr std::size_t kDefaultMaxOutput = std::size_t{256} << 20;
  static void SetMaxOutputSize(std::size_t bytes);
  static std::size_t MaxOutputSize();
};

}  // namespace qv
