#pragma once
// Every saved record goes through here: compact JSON with members in their
// declared order, floats written in the shortest text that reads back to the
// same bits, and a bounded reader (nesting depth) for files that may have
// been damaged or crafted.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/fields.h"
#include "engine/files.h"

namespace qv {

// 0 is what every caller uses; 1 indents its output (for reading by eye).
enum class JsonLib : std::int32_t { Compact = 0, Indented = 1 };

class JsonHelper {
 public:
  // Deeper nesting than any of our records is damage, and a recursion hazard.
  static constexpr int kMaxDepth = 32;

  // Parses standard JSON; throws eng::FieldError for text that does not
  // parse or nests deeper than maxDepth.
  static eng::Json Parse(std::string_view text, const eng::ReadOptions& options = {}, int maxDepth = kMaxDepth);

  // Null for a null object.
  template <eng::FieldType T>
  static std::optional<std::string> ToJson(const T* obj, JsonLib lib = JsonLib::Compact) {
    if (!obj) return std::nullopt;
    return eng::DumpJson(eng::WriteFields(*obj), lib == JsonLib::Indented ? 2 : -1);
  }

  // False for an empty path, an empty text or a failed write; the file is
  // replaced whole or not at all.
  template <eng::FieldType T>
  static bool ToJsonFile(const T* obj, std::string_view path, JsonLib lib = JsonLib::Compact) {
    if (path.empty()) return false;
    auto text = ToJson(obj, lib);
    if (!text || text->empty()) return false;
    return eng::Files::WriteText(path, *text);
  }

  // None for an empty text; throws eng::FieldError for text that does not
  // parse or does not fit T.
  template <eng::FieldType T>
  static std::optional<T> ToObject(std::string_view text, JsonLib lib = JsonLib::Compact,
                                   const eng::ReadOptions& options = {}) {
    if (text.empty()) return std::nullopt;
    T obj{};
    eng::ReadFields(Parse(text, options), obj, options);
    return obj;
  }

  // None for an empty path or an unreadable file.
  template <eng::FieldType T>
  static std::optional<T> ToObjectWithPath(std::string_view path, JsonLib lib = JsonLib::Compact) {
    if (path.empty()) return std::nullopt;
    auto text = eng::Files::ReadText(path);
    if (!text) return std::nullopt;
    return ToObject<T>(*text, lib);
  }

  // UTF-8 bytes, possibly behind a byte-order mark. Throws eng::FieldError
  // "step1: ..." or "step1: ...\nstep2: ..." when neither reading works.
  template <eng::FieldType T>
  static std::optional<T> ToObjectWithUTF8Bytes(std::span<const std::uint8_t> bytes, JsonLib lib = JsonLib::Compact) {
    if (bytes.empty()) return std::nullopt;
    std::string first;
    try {
      return ToObject<T>(DecodeUtf8(bytes), lib);
    } catch (const eng::FieldError& e) {
      first = e.what();
    }
    if (bytes.size() < 4) throw eng::FieldError("", "", "step1: " + first);
    try {
      return ToObject<T>(DecodeUtf8(bytes.subspan(3)), lib);
    } catch (const eng::FieldError& e) {
      throw eng::FieldError("", "", "step1: " + first + "\nstep2: " + e.what());
    }
  }

  // Ill-formed sequences become U+FFFD.
  static std::string DecodeUtf8(std::span<const std::uint8_t> bytes);
};

}  // namespace qv
