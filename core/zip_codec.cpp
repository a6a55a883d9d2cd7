/*
 * Packs and unpacks byte buffers as gzip or zip without touching disk. For gzip, data goes through
 * zlib in slices of kChunk bytes, by way of GzipWriter when packing and Gunzip when unpacking. For
 * zip, minizip does its file access through callbacks that work on a MemFile, which ReadEntries
 * and WriteZip each own for one call. Packing reports failure by throwing, while the public
 * unpacking methods clear the message, run the worker and turn exceptions into text. The one piece
 * of shared state is gMaxOutput, an atomic read once per unpacking call.
 */
#include "core/zip_codec.h"

#include <fmt/format.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <istream>
#include <stdexcept>
#include <string_view>

namespace qv {
namespace {

constexpr std::size_t kChunk = 4096;
// Relaxed order is enough because the number guards no other data. A change during a running
// decompression has no effect on it, since the limit was read at its start.
std::atomic<std::size_t> gMaxOutput{ZipCodec::kDefaultMaxOutput};

// Runs before zlib or minizip holds any state, so its throw leaves nothing to release.
void CheckLevel(int level) {
  if (level < -1 || level > 9)
    throw std::invalid_argument(fmt::format("ZipCodec: deflate level {0} is outside 0..9", level));
}

// Feeds chunks into one gzip deflate stream.
class GzipWriter {
 public:
  // If this throws, the destructor does not run, so deflateEnd is called only for a stream that
  // was set up.
  explicit GzipWriter(int level) {
    CheckLevel(level);
    // 15 window bits + 16 asks zlib for a gzip header and trailer.
    if (deflateInit2(&z_, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("ZipCodec: deflateInit2 failed");
  }
  ~GzipWriter() { deflateEnd(&z_); }
  // zlib's internal state points back at its z_stream, so a copy would be unusable and both
  // objects would free the same state.
  GzipWriter(const GzipWriter&) = delete;
  GzipWriter& operator=(const GzipWriter&) = delete;

  // Appends the compressed form of one slice to out_. The caller passes last = true exactly once,
  // with the final slice, which may be empty; without it the gzip trailer is never written.
  void Write(const std::uint8_t* data, std::size_t size, bool last) {
    // The cast is for zlib's non-const field type; deflate only reads the input.
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(size);
    std::uint8_t buf[kChunk];
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      z_.next_out = buf;
      z_.avail_out = kChunk;
      int rc = deflate(&z_, flush);
      // Z_BUF_ERROR is let through: it only means no progress was possible, as when the round
      // before used all input and exactly filled buf.
      if (rc == Z_STREAM_ERROR) throw std::runtime_error("ZipCodec: deflate failed");
      out_.insert(out_.end(), buf, buf + (kChunk - z_.avail_out));
      // The last slice goes on until the trailer is out. Other slices stop once the input is used
      // and buf has room left: a round that yields exactly 4096 bytes leaves avail_out at 0, so
      // deflate may hold more and is called again.
      if (last ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) break;
    }
  }

  // Moves the result out, so call it once, after the last Write.
  Bytes Take() { return std::move(out_); }

 private:
  // Zeroed so that zalloc, zfree and opaque are null, which selects zlib's default allocator.
  z_stream z_{};
  Bytes out_;
};

// Inflates all members into one buffer; cap bounds their sum, not each one. On failure the partial
// output is dropped and message is set.
std::optional<Bytes> Gunzip(const std::uint8_t* data, std::size_t size, std::size_t cap,
                            std::optional<std::string>& message) {
  if (size == 0) {
    message = "gzip data is empty";
    return std::nullopt;
  }
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) {
    message = "inflateInit2 failed";
    return std::nullopt;
  }
  // Frees the inflate state on every way out, including an exception from growing out.
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } end{&z};

  Bytes out;
  std::uint8_t buf[kChunk];
  std::size_t pos = 0;
  int member = 0;
  // Concatenated members decode one after another, as gzip readers do;
  // anything after a member that is not a whole member is damage.
  while (pos < size) {
    // Prepares the stream for the next member's header while keeping its memory and window bits.
    // The first member needs none of this after inflateInit2.
    if (member > 0 && inflateReset(&z) != Z_OK) {
      message = "inflateReset failed";
      return std::nullopt;
    }
    ++member;
    bool ended = false;
    while (!ended) {
      // At most 4096 bytes are offered at a time, so the cast to uInt cannot cut the size however
      // large the input is.
      const std::size_t take = std::min(kChunk, size - pos);
      z.next_in = const_cast<Bytef*>(data + pos);
      z.avail_in = static_cast<uInt>(take);
      for (;;) {
        z.next_out = buf;
        z.avail_out = kChunk;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = kChunk - z.avail_out;
        // Z_BUF_ERROR is not among the failures: it says the call had nothing to do, and the loop
        // then moves on to the next slice.
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
          message = fmt::format("gzip member {0} is damaged: {1}", member, z.msg ? z.msg : "inflate error");
          return std::nullopt;
        }
        // Tested before the insert, so out never grows past cap and the subtraction cannot wrap.
        // With a cap of 5000, a first round of 4096 leaves 904, and a second full round is
        // refused.
        if (got > cap - out.size()) {
          message = fmt::format("gzip data inflates beyond the limit of {0} bytes", cap);
          return std::nullopt;
        }
        out.insert(out.end(), buf, buf + got);
        if (rc == Z_STREAM_END) {
          ended = true;
          break;
        }
        // Output space left over means this chunk of input is used up.
        if (z.avail_out != 0) break;
      }
      // Input that inflate did not use is given back, so the next member starts right after this
      // one's trailer. If a slice of 4096 holds a member ending at byte 1000, avail_in is 3096 and
      // pos advances by 1000.
      pos += take - z.avail_in;
      if (!ended && pos >= size) {
        message = fmt::format("gzip member {0} is truncated", member);
        return std::nullopt;
      }
    }
  }
  return out;
}

// Memory file functions for minizip; the "file" is a byte buffer.
struct MemFile {
  Bytes data;
  std::size_t pos = 0;
};

// The stream handle is the MemFile that MemFuncs put in opaque; the file name and mode are
// ignored.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) { return opaque; }
// Gives a short count near the end and 0 at the end. The check on n keeps memcpy away from the
// null pointer an empty vector may have.
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemFile*>(stream);
  std::size_t n = f->pos >= f->data.size() ? 0 : std::min<std::size_t>(size, f->data.size() - f->pos);
  if (n) std::memcpy(buf, f->data.data() + f->pos, n);
  f->pos += n;
  return static_cast<uLong>(n);
}
// Overwrites at pos and grows the buffer only as needed, because minizip seeks back to fill in an
// entry's CRC and sizes. In a 100-byte buffer, 12 bytes at 30 leave the size at 100, while 12 at
// 95 make it 107.
uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* f = static_cast<MemFile*>(stream);
  if (f->pos + size > f->data.size()) f->data.resize(f->pos + size);
  if (size) std::memcpy(f->data.data() + f->pos, buf, size);
  f->pos += size;
  return size;
}
ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemFile*>(stream)->pos; }
long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemFile*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = f->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = f->data.size(); break;
    default: return -1;
  }
  // minizip passes negative END offsets as wrapped unsigned values.
  ZPOS64_T target = base + offset;
  // The end itself is a valid position, for appending. With 100 bytes, END with -22 wraps round to
  // 78, while -101 wraps to a huge value and is refused here.
  if (target > f->data.size()) return -1;
  f->pos = static_cast<std::size_t>(target);
  return 0;
}
// Nothing to release: the buffer belongs to the caller's MemFile, and WriteZip still takes its
// data after closing.
int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

// The table keeps the raw pointer f, so the MemFile must stay alive and in place until the archive
// handle is closed.
zlib_filefunc64_def MemFuncs(MemFile* f) {
  zlib_filefunc64_def d{};
  d.zopen64_file = MemOpen;
  d.zread_file = MemRead;
  d.zwrite_file = MemWrite;
  d.ztell64_file = MemTell;
  d.zseek64_file = MemSeek;
  d.zclose_file = MemClose;
  d.zerror_file = MemError;
  d.opaque = f;
  return d;
}

// General-purpose flag bit 11: entry names are UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;

// Reads file entries (folders are skipped) in directory order, at most
// maxEntries of them (0: only the first), all of them together within the
// output cap. False with the reason on damage.
bool ReadEntries(const Bytes& bytes, std::size_t maxEntries, std::size_t maxTotal, std::vector<ZipCodec::Entry>& out,
                 std::optional<std::string>& message) {
  MemFile file{bytes, 0};
  zlib_filefunc64_def funcs = MemFuncs(&file);
  unzFile uz = unzOpen2_64("memory", &funcs);
  if (!uz) {
    message = "zip archive is damaged or not a zip archive";
    return false;
  }
  // Declared after file, so it is destroyed first and unzClose runs while the buffer still exists.
  struct Closer {
    unzFile uz;
    ~Closer() { unzClose(uz); }
  } closer{uz};

  const bool firstOnly = maxEntries == 0;
  // The caller's limit can only tighten the process-wide one, never raise it.
  const std::size_t cap = std::min(maxTotal, gMaxOutput.load(std::memory_order_relaxed));
  std::size_t total = 0;
  for (int rc = unzGoToFirstFile(uz); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(uz)) {
    if (rc != UNZ_OK) {
      message = fmt::format("zip directory is damaged (error {0})", rc);
      return false;
    }
    unz_file_info64 info{};
    // Zero-filled and passed one byte short, so the name is terminated even when minizip cuts it
    // to 1023 bytes.
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(uz, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      message = "zip entry header is damaged";
      return false;
    }
    const std::string_view full(name);
    const std::size_t slash = full.find_last_of('/');
    // A folder is recognised by nothing following its last slash: "a/b.png" leaves "b.png", "a/"
    // leaves an empty string. An entry with an empty name is skipped too.
    if (full.substr(slash == std::string_view::npos ? 0 : slash + 1).empty()) continue;
    // Comes after the folder test, so folders do not count towards the limit.
    if (!firstOnly && out.size() >= maxEntries) {
      message = fmt::format("zip archive holds more than {0} entries", maxEntries);
      return false;
    }
    // Refuses by the declared size before any inflating is done. total never exceeds cap, so the
    // subtraction cannot wrap: with cap 100 and total 60, 40 bytes pass and 41 do not.
    if (info.uncompressed_size > cap - total) {
      message = fmt::format("zip entry '{0}' inflates beyond the limit of {1} bytes", full, cap);
      return false;
    }

    if (unzOpenCurrentFile(uz) != UNZ_OK) {
      message = fmt::format("zip entry '{0}' cannot be opened", full);
      return false;
    }
    Bytes data;
    std::uint8_t buf[kChunk];
    for (;;) {
      const int n = unzReadCurrentFile(uz, buf, kChunk);
      if (n < 0) {
        unzCloseCurrentFile(uz);
        message = fmt::format("zip entry '{0}' is damaged (error {1})", full, n);
        return false;
      }
      if (n == 0) break;
      // The declared size is only a claim, so the bytes really produced are held to the same
      // limit.
      if (static_cast<std::size_t>(n) > cap - total - data.size()) {
        unzCloseCurrentFile(uz);
        message = fmt::format("zip entry '{0}' inflates beyond the limit of {1} bytes", full, cap);
        return false;
      }
      data.insert(data.end(), buf, buf + n);
    }
    // minizip compares the CRC on closing, and only if the entry was read to its full declared
    // length, hence the read loop runs until it gets 0.
    const int closeRc = unzCloseCurrentFile(uz);
    if (closeRc == UNZ_CRCERROR) {
      message = fmt::format("zip entry '{0}' fails its CRC check", full);
      return false;
    }
    if (closeRc != UNZ_OK) {
      message = fmt::format("zip entry '{0}' is damaged (error {1})", full, closeRc);
      return false;
    }
    // Catches data that ends before the declared length, a case in which minizip skips the CRC
    // comparison.
    if (data.size() != info.uncompressed_size) {
      message = fmt::format("zip entry '{0}' has the wrong length", full);
      return false;
    }
    total += data.size();
    out.push_back(ZipCodec::Entry{std::string(full), std::move(data)});
    if (firstOnly) return true;
  }
  // Reached when no file entry was found. With a real entry limit, the same archive is a success
  // with an empty list.
  if (firstOnly) {
    message = "zip archive holds no file entry";
    return false;
  }
  return true;
}

// SIZE_MAX leaves the process-wide limit as the only bound. Success in first-only mode means
// exactly one entry, so front() is valid.
std::optional<Bytes> Unzip(const Bytes& bytes, std::optional<std::string>& message) {
  std::vector<ZipCodec::Entry> entries;
  if (!ReadEntries(bytes, 0, SIZE_MAX, entries, message)) return std::nullopt;
  return std::move(entries.front().data);
}

}  // namespace

Bytes ZipCodec::GzipBytes(const Bytes& bytes, int level) {
  GzipWriter w(level);
  std::size_t pos = 0;
  // The body runs at least once, so empty input still gives a complete gzip member. 5000 bytes go
  // as 4096 and then 904 with last set; 8192 go as two full slices, the second being last.
  do {
    const std::size_t n = std::min(kChunk, bytes.size() - pos);
    w.Write(bytes.data() + pos, n, pos + n == bytes.size());
    pos += n;
  } while (pos < bytes.size());
  return w.Take();
}

std::stringstream ZipCodec::GzipStream(std::istream& input, int level) {
  GzipWriter w(level);
  char buf[kChunk];
  for (;;) {
    input.read(buf, kChunk);
    const std::streamsize n = input.gcount();
    // A short read marks the end. Input of exactly 4096 bytes takes a second read of 0 bytes,
    // which finishes the stream.
    const bool last = n < static_cast<std::streamsize>(kChunk);
    w.Write(reinterpret_cast<const std::uint8_t*>(buf), static_cast<std::size_t>(n), last);
    if (last) break;
  }
  Bytes out = w.Take();
  return std::stringstream(std::string(out.begin(), out.end()), std::ios::in | std::ios::out | std::ios::binary);
}

std::optional<Bytes> ZipCodec::GunzipBytes(const Bytes& bytes, std::optional<std::string>& message) {
  return GunzipBytes(std::span<const std::uint8_t>(bytes), gMaxOutput.load(std::memory_order_relaxed), message);
}

// The other GunzipBytes forms end up here. The message is cleared first, so it is absent on
// success, and exceptions such as a failed allocation become text.
std::optional<Bytes> ZipCodec::GunzipBytes(std::span<const std::uint8_t> bytes, std::size_t maxOutput,
                                           std::optional<std::string>& message) {
  message.reset();
  try {
    return Gunzip(bytes.data(), bytes.size(), maxOutput, message);
  } catch (const std::exception& e) {
    message = e.what();
  }
  return std::nullopt;
}

std::optional<Bytes> ZipCodec::GunzipBytes(const Bytes& bytes) {
  std::optional<std::string> ignored;
  return GunzipBytes(bytes, ignored);
}

// An absent input gives an absent result with no message, which lets a caller tell it from damaged
// data.
std::optional<Bytes> ZipCodec::GunzipBytes(const std::optional<Bytes>& bytes, std::optional<std::string>& message) {
  message.reset();
  if (!bytes) return std::nullopt;
  return GunzipBytes(*bytes, message);
}

std::optional<Bytes> ZipCodec::GunzipBytes(const std::optional<Bytes>& bytes) {
  std::optional<std::string> ignored;
  return GunzipBytes(bytes, ignored);
}

namespace {

// Writes the entries in turn and stops at the first error, throwing only after the archive handle
// has been closed.
Bytes WriteZip(const std::vector<ZipCodec::Entry>& entries, int level, const std::tm& date) {
  CheckLevel(level);
  MemFile file;
  zlib_filefunc64_def funcs = MemFuncs(&file);
  zipFile zf = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &funcs);
  if (!zf) throw std::runtime_error("ZipCodec: zipOpen failed");

  zip_fileinfo fi{};
  fi.tmz_date.tm_sec = static_cast<uInt>(date.tm_sec);
  fi.tmz_date.tm_min = static_cast<uInt>(date.tm_min);
  fi.tmz_date.tm_hour = static_cast<uInt>(date.tm_hour);
  fi.tmz_date.tm_mday = static_cast<uInt>(date.tm_mday);
  fi.tmz_date.tm_mon = static_cast<uInt>(date.tm_mon);
  // std::tm counts years from 1900, so 124 becomes 2024; months start at 0 on both sides and need
  // no change.
  fi.tmz_date.tm_year = static_cast<uInt>(date.tm_year + 1900);

  // Made by Unix so readers take the mode bits (a plain 0644 file) and do
  // not translate the UTF-8 name from a DOS code page.
  fi.external_fa = static_cast<uLong>(0100644) << 16;
  // The high byte names the host system, 3 for Unix, and the low byte the format version, 20 for
  // 2.0.
  const uLong madeBy = (3u << 8) | 20u;
  int rc = ZIP_OK;
  for (const auto& entry : entries) {
    const Bytes& bytes = entry.data;
    // Must be settled before the data, as it shapes the local header. 0xffffffff itself counts as
    // too large because zip uses that value to mark a size held in the zip64 field.
    const int zip64 = bytes.size() >= 0xffffffffu ? 1 : 0;
    // Negative window bits ask for raw deflate without a zlib header, which is what zip entries
    // hold.
    rc = zipOpenNewFileInZip4_64(zf, entry.name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 0,
                                 -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, kUtf8NameFlag, zip64);
    for (std::size_t pos = 0; rc == ZIP_OK && pos < bytes.size(); pos += kChunk) {
      const std::size_t n = std::min(kChunk, bytes.size() - pos);
      rc = zipWriteInFileInZip(zf, bytes.data() + pos, static_cast<unsigned>(n));
    }
    if (rc == ZIP_OK) rc = zipCloseFileInZip(zf);
    if (rc != ZIP_OK) break;
  }
  // Called even after a failed entry, since it also frees the handle. The earlier error is the one
  // reported.
  const int closeRc = zipClose(zf, nullptr);
  if (rc != ZIP_OK || closeRc != ZIP_OK)
    throw std::runtime_error(
        fmt::format("ZipCodec: writing the zip archive failed ({0})", rc != ZIP_OK ? rc : closeRc));
  // The buffer is complete only at this point, because zipClose writes the central directory into
  // it.
  return std::move(file.data);
}

}  // namespace

// The current local time goes into the archive, so equal input gives different bytes at different
// times; ZipEntries takes the date from its caller instead.
Bytes ZipCodec::ZipBytes(const Bytes& bytes, const std::string& entryName, int level) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return WriteZip({Entry{entryName, bytes}}, level, local);
}

Bytes ZipCodec::ZipEntries(const std::vector<Entry>& entries, int level, const std::tm& date) {
  return WriteZip(entries, level, date);
}

std::optional<std::vector<ZipCodec::Entry>> ZipCodec::UnzipEntries(const Bytes& bytes, std::size_t maxEntries,
                                                                   std::size_t maxTotalBytes,
                                                                   std::optional<std::string>& message) {
  message.reset();
  std::vector<Entry> entries;
  try {
    // A limit of 0 is raised to 1, because ReadEntries takes 0 to mean first entry only. Entries
    // gathered before a failure are discarded.
    if (ReadEntries(bytes, std::max<std::size_t>(maxEntries, 1), maxTotalBytes, entries, message)) return entries;
  } catch (const std::exception& e) {
    message = e.what();
  }
  return std::nullopt;
}

// Entries after the first file are not looked at, so damage in them goes unnoticed.
std::optional<Bytes> ZipCodec::UnzipBytes(const Bytes& bytes, std::optional<std::string>& message) {
  message.reset();
  try {
    return Unzip(bytes, message);
  } catch (const std::exception& e) {
    message = e.what();
  }
  return std::nullopt;
}

std::optional<Bytes> ZipCodec::UnzipBytes(const Bytes& bytes) {
  std::optional<std::string> ignored;
  return UnzipBytes(bytes, ignored);
}

std::optional<Bytes> ZipCodec::UnzipBytes(const std::optional<Bytes>& bytes, std::optional<std::string>& message) {
  message.reset();
  if (!bytes) return std::nullopt;
  return UnzipBytes(*bytes, message);
}

std::optional<Bytes> ZipCodec::UnzipBytes(const std::optional<Bytes>& bytes) {
  std::optional<std::string> ignored;
  return UnzipBytes(bytes, ignored);
}

// Applies to calls that start later. The GunzipBytes form with its own maxOutput ignores it.
void ZipCodec::SetMaxOutputSize(std::size_t bytes) { gMaxOutput.store(bytes, std::memory_order_relaxed); }
std::size_t ZipCodec::MaxOutputSize() { return gMaxOutput.load(std::memory_order_relaxed); }

}  // namespace qv
