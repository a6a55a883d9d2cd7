/*
 * Does the part of reading and writing fields that does not depend on the member's class: error
 * messages with their paths, range-checked numbers, groups of named floats, and JSON text. Text
 * goes through ParseJson, which scans the nesting before the library parses it; the codecs then
 * hand single values to the detail readers along with a FieldReader that knows the current path.
 * Failures from both stages surface as FieldError, while warnings are logged and the read goes on.
 */
#include "engine/fields.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/log.h"

namespace eng {

namespace {

// Empty parts drop out together with their colon, so a parse error without a path reads "source:
// problem".
std::string JoinMessage(const std::string& source, const std::string& path, const std::string& problem) {
  std::string out;
  if (!source.empty()) out += source + ": ";
  if (!path.empty()) out += path + ": ";
  out += problem;
  return out;
}

// Numbers in messages: integers as integers, others in their shortest form.
std::string NumberText(const Json& j) {
  if (j.is_number_float()) return fmt::format("{}", j.get<double>());
  if (j.is_number()) return j.dump();
  return j.type_name();
}

}  // namespace

// The base is initialised before the members, so JoinMessage reads the three strings before they
// are moved from.
FieldError::FieldError(std::string source, std::string path, std::string problem)
    : std::runtime_error(JoinMessage(source, path, problem)),
      source_(std::move(source)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

// Indices are stored one higher, so that 0 can mark a name: the segments "emitters", 4, "bullet"
// give "emitters[3].bullet".
std::string FieldReader::Path() const {
  std::string out;
  for (const auto& s : path_) {
    if (s.index) {
      out += fmt::format("[{}]", s.index - 1);
    } else {
      if (!out.empty()) out += '.';
      out.append(s.name);
    }
  }
  return out;
}

void FieldReader::Fail(std::string problem) const { throw FieldError(options_.source, Path(), std::move(problem)); }

void FieldReader::FailType(std::string_view expected, const Json& got) const {
  Fail(fmt::format("expected {}, got {}", expected, got.type_name()));
}

void FieldReader::Warn(std::string_view problem) const {
  Log::Warn("{0}", JoinMessage(options_.source, Path(), std::string(problem)));
}

namespace detail {

void ReportDuplicateField(std::string_view name) {
  Log::Error("FieldList: member \"{0}\" described twice; the first stays", name);
}

// Expects lo <= 0 <= hi: the unsigned branch compares with hi only, after casting it to unsigned.
// That branch must come first, because the library's is_number_integer is true for unsigned values
// too. outOfRange throws, so no return after it yields a bad value.
std::int64_t ReadInt64(const Json& j, FieldReader& r, std::int64_t lo, std::int64_t hi) {
  auto outOfRange = [&] { r.Fail(fmt::format("{} is out of range ({} to {})", NumberText(j), lo, hi)); };
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi)) outOfRange();
    return static_cast<std::int64_t>(v);
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) outOfRange();
    return v;
  }
  if (j.is_number_float()) {
    // Some writers put whole numbers as 3.0; those are fine, 3.5 is not.
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) r.Fail(fmt::format("expected integer, got {}", NumberText(j)));
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) outOfRange();
    // hi as a double may round up past the real maximum (int64).
    if (d >= 9223372036854775808.0) outOfRange();
    return static_cast<std::int64_t>(d);
  }
  r.FailType("integer", j);
}

std::uint64_t ReadUInt64(const Json& j, FieldReader& r, std::uint64_t hi) {
  auto outOfRange = [&] { r.Fail(fmt::format("{} is out of range (0 to {})", NumberText(j), hi)); };
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > hi) outOfRange();
    return v;
  }
  if (j.is_number_integer()) outOfRange();  // negative
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) r.Fail(fmt::format("expected integer, got {}", NumberText(j)));
    // The largest 64-bit hi rounds up to 2^64 as a double, so a d of exactly 2^64 passes the
    // second test and only the third stops it; casting it would be undefined.
    if (d < 0 || d > static_cast<double>(hi) || d >= 18446744073709551616.0) outOfRange();
    return static_cast<std::uint64_t>(d);
  }
  r.FailType("integer", j);
}

double ReadNumber(const Json& j, FieldReader& r) {
  if (!j.is_number()) r.FailType("number", j);
  return j.get<double>();
}

// Goes through text because widening keeps the float's error: 0.1f would become
// 0.10000000149011612, while its shortest text "0.1" parses to the double 0.1. NaN and infinity
// pass through for WriteFloat to turn into null.
double FloatForJson(float f) {
  if (!std::isfinite(f)) return f;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, res.ptr, d);
  return d;
}

bool FitsFloat(double d) {
  // Halfway between the largest float and 2^128 rounds to infinity.
  static const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  // The comparison is strict because a tie rounds to infinity. 3.4028235e38, the text of the
  // largest float, passes; 3.5e38 does not.
  return std::isfinite(d) && std::fabs(d) < limit;
}

Json WriteFloat(double d) {
  // JSON has no NaN or infinity; null reads back as "keep the default".
  if (!std::isfinite(d)) return Json(nullptr);
  return Json(d);
}

// names and out run in parallel, count entries each. An array must have exactly count elements,
// whereas an object may leave some out, and those keep their values. Components read before a
// failure stay written.
void ReadComponents(const Json& j, FieldReader& r, const char* const* names, float* const* out, int count) {
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != count) r.Fail(fmt::format("expected {} numbers, got {}", count, j.size()));
    for (int i = 0; i < count; ++i) {
      auto scope = r.Index(i);
      ReadValue(j[i], *out[i], r);
    }
    return;
  }
  if (!j.is_object()) r.FailType("object", j);
  for (const auto& [key, value] : j.items()) {
    int found = -1;
    for (int i = 0; i < count; ++i)
      if (key == names[i]) found = i;
    // Opened before the test so that the warning names the unknown member too. The path holds only
    // a view of key, and the scope ends before the next key is taken.
    auto scope = r.Member(key);
    if (found < 0) {
      if (r.Options().warnUnknown) r.Warn("unknown member, ignored");
      continue;
    }
    ReadValue(value, *out[found], r);
  }
}

Json WriteComponents(const char* const* names, const float* values, int count) {
  Json o = Json::object();
  for (int i = 0; i < count; ++i) o[names[i]] = WriteFloat(FloatForJson(values[i]));
  return o;
}

}  // namespace detail

void FieldCodec<float>::Read(const Json& j, float& out, FieldReader& r) {
  double d = detail::ReadNumber(j, r);
  // Checked before the narrowing cast, so out is unchanged when this fails.
  if (!detail::FitsFloat(d)) r.Fail(fmt::format("{} is out of range for a float", NumberText(j)));
  out = static_cast<float>(d);
}

// The false keeps non-ASCII characters as UTF-8 instead of escaping them.
std::string DumpJson(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

namespace {

// Depth of [ and { outside strings, and where it first goes past the cap;
// the parser itself would take any depth, but copying, writing and reading
// such a document recurse once per level.
bool FindTooDeep(std::string_view text, int maxDepth, std::size_t& line, std::size_t& column) {
  int depth = 0;
  bool inString = false, escaped = false;
  line = 1;
  column = 0;
  for (char c : text) {
    // Columns count bytes from 1; a line break resets to 0 so the next character is column 1
    // again.
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (inString) {
      // An escape covers exactly one character, so an escaped quote does not end the string, while
      // a quote after an escaped backslash does.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a cap of 512, the 512th open bracket passes and the 513th stops the scan, leaving
      // line and column on it.
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      // Unmatched closers are not reported here; the parser rejects them afterwards.
      --depth;
    }
  }
  return false;
}

// "[json.exception.parse_error.101] parse error at ..." without the bracket.
std::string LibraryMessage(const Json::exception& e) {
  std::string msg = e.what();
  // The prefix is cut only where the message starts with it; other text is returned whole.
  if (auto close = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    msg.erase(0, close + 2);
  return msg;
}

}  // namespace

Json ParseJson(std::string_view text, const ReadOptions& options) {
  std::size_t line = 0, column = 0;
  // Has to run before the parse, since the resulting tree is what the recursive steps would
  // descend.
  if (FindTooDeep(text, kMaxJsonDepth, line, column))
    throw FieldError(
        options.source, "",
        fmt::format("parse error at line {}, column {}: nested deeper than {} levels", line, column, kMaxJsonDepth));
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Parse errors, and numbers too large for a double (out_of_range).
    throw FieldError(options.source, "", LibraryMessage(e));
  }
}

}  // namespace eng
