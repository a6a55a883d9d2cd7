#pragma once
// Field descriptions for data classes, and their JSON reader and writer.
//
// A data class lists its members once, by name and in declared order:
//
//   struct Layer {
//     bool enable = true;
//     int duration = 200;
//     std::vector<Emitter> emitters;
//     static void Describe(eng::FieldList<Layer>& f) {
//       f.Add("enable", &Layer::enable)
//        .Add("duration", &Layer::duration)
//        .Add("emitters", &Layer::emitters);
//     }
//   };
//
// (A free function `void Describe(eng::FieldList<Layer>&)` in the class's own
// namespace works too, for classes that cannot carry a static member;
// AddProperty takes a getter and a setter for state kept private.)
//
// Member types: bool, every integer type, float, double, std::string, enums
// (stored as their integer value), Vec2/Vec3/Vec4/Quat/Color/Rect,
// std::vector and std::optional of any of these, other described classes,
// and whatever gets a FieldCodec specialisation (resource references do, in
// engine/resources.h).
//
// Reading overlays JSON onto an object:
// - a missing member, or JSON null, keeps the member's constructed value
//   (std::optional takes null as "empty");
// - an unknown member is skipped with a warning naming its path;
// - a wrong type, or an integer outside its member's range, is an error that
//   names the source and the path:
//   "AssetSet/x: emitters[3].bullet.lifeTime: expected string, got number".
// Writing emits every member, in declared order.

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math_types.h"

namespace eng {

// Objects keep their members in insertion order, so written text follows the
// declared order.
using Json = nlohmann::ordered_json;

// A read that failed: the source (file or resource path), the member path and
// what was wrong. what() is the whole line.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string source, std::string path, std::string problem);
  const std::string& Source() const { return source_; }
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string source_, path_, problem_;
};

struct ReadOptions {
  std::string source;       // named in messages, e.g. "AssetSet/bullet_asset_collection"
  bool warnUnknown = true;  // log members the class does not have
  // False: null where a text, a list or a record is expected is an error
  // ("expected string, got null"), for data whose texts are all required.
  bool nullKeepsValue = true;
};

// State of one read: where in the document it is, for messages.
class FieldReader {
 public:
  explicit FieldReader(const ReadOptions& options) : options_(options) {}

  // Throws FieldError for the current path.
  [[noreturn]] void Fail(std::string problem) const;
  void Warn(std::string_view problem) const;
  [[noreturn]] void FailType(std::string_view expected, const Json& got) const;
  std::string Path() const;
  const ReadOptions& Options() const { return options_; }

  // Path scopes: reader.Member("speed") / reader.Index(3) while reading below.
  class Scope {
   public:
    explicit Scope(FieldReader& r) : r_(&r) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { r_->path_.pop_back(); }

   private:
    FieldReader* r_;
  };
  [[nodiscard]] Scope Member(std::string_view name) {
    path_.push_back({name, 0});
    return Scope(*this);
  }
  [[nodiscard]] Scope Index(std::size_t i) {
    path_.push_back({{}, i + 1});
    return Scope(*this);
  }

 private:
  struct Segment {
    std::string_view name;  // empty for an index
    std::size_t index;      // index + 1, 0 for a name
  };
  const ReadOptions& options_;
  std::vector<Segment> path_;
};

// How one member type is read and written. Specialise for new member types:
//   static void Read(const Json& j, T& out, FieldReader& r);   // j is never null
//   static Json Write(const T& v);
// A codec that wants to see null as well sets `static constexpr bool kReadsNull = true`.
template <class T>
struct FieldCodec;

template <class T>
concept FieldType = requires(const Json& j, T& v, FieldReader& r, const T& cv) {
  FieldCodec<T>::Read(j, v, r);
  { FieldCodec<T>::Write(cv) } -> std::convertible_to<Json>;
};

template <class T>
class FieldList;

namespace detail {
template <class T>
concept HasStaticDescribe = requires(FieldList<T>& f) {
  T::Describe(f);
};
template <class T>
concept HasFreeDescribe = requires(FieldList<T>& f) {
  Describe(f);
};
}  // namespace detail

template <class T>
concept Described = std::is_class_v<T> &&(detail::HasStaticDescribe<T> || detail::HasFreeDescribe<T>);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// Kinds whose codec reports null as a wrong type when null may not keep the value.
template <class T>
constexpr bool kStrictNull = std::is_same_v<T, std::string> || IsVector<T>::value || Described<T>;
}  // namespace detail

template <class T>
void ReadValue(const Json& j, T& out, FieldReader& r) {
  if constexpr (requires { FieldCodec<T>::kReadsNull; }) {
    FieldCodec<T>::Read(j, out, r);
  } else {
    if (j.is_null()) {
      if constexpr (detail::kStrictNull<T>)
        if (!r.Options().nullKeepsValue) FieldCodec<T>::Read(j, out, r);  // fails: null is no string, list or object
      return;
    }
    FieldCodec<T>::Read(j, out, r);
  }
}

template <class T>
class FieldList {
 public:
  struct Field {
    std::string name;
    std::function<void(const Json&, T&, FieldReader&)> read;
    std::function<Json(const T&)> write;
    // Reads into a scratch value of the member's type: checks a document
    // without an object to read it onto.
    std::function<void(const Json&, FieldReader&)> check;
  };

  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldList& Add(std::string name, M C::*member) {
    static_assert(FieldType<M>, "this member type has no FieldCodec");
    Push(Field{std::move(name),
               [member](const Json& j, T& obj, FieldReader& r) { ReadValue(j, static_cast<C&>(obj).*member, r); },
               [member](const T& obj) -> Json { return FieldCodec<M>::Write(static_cast<const C&>(obj).*member); },
               [](const Json& j, FieldReader& r) {
                 M scratch{};
                 ReadValue(j, scratch, r);
               }});
    return *this;
  }

  // A member reached through accessors, for classes that keep their state
  // private: read = get, overlay the JSON, set; write = get.
  //   f.AddProperty("color", &Sprite::GetColor, &Sprite::SetColor);
  template <class G, class S>
  FieldList& AddProperty(std::string name, G getter, S setter) {
    using M = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    static_assert(FieldType<M>, "this member type has no FieldCodec");
    Push(Field{std::move(name),
               [getter, setter](const Json& j, T& obj, FieldReader& r) {
                 if constexpr (!requires { FieldCodec<M>::kReadsNull; }) {
                   if (j.is_null()) return;  // keeps the value: the setter is not called
                 }
                 M value = std::invoke(getter, std::as_const(obj));
                 ReadValue(j, value, r);
                 std::invoke(setter, obj, std::move(value));
               },
               [getter](const T& obj) -> Json { return FieldCodec<M>::Write(std::invoke(getter, obj)); },
               [](const Json& j, FieldReader& r) {
                 M scratch{};
                 ReadValue(j, scratch, r);
               }});
    return *this;
  }

  // Adds every member of a described base class, in its order.
  template <Described B>
  requires std::is_base_of_v<B, T> FieldList& Base();

  const std::vector<Field>& Fields() const { return fields_; }
  const Field* Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &fields_[it->second];
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Push(Field f);
  std::vector<Field> fields_;
  // Lookup only, never walked.
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

namespace detail {
void ReportDuplicateField(std::string_view name);
}

template <class T>
void FieldList<T>::Push(Field f) {
  if (index_.count(f.name)) {
    detail::ReportDuplicateField(f.name);
    return;
  }
  index_.emplace(f.name, fields_.size());
  fields_.push_back(std::move(f));
}

// The description of T, made on first use.
template <Described T>
const FieldList<T>& FieldsOf() {
  static const FieldList<T> list = [] {
    FieldList<T> f;
    if constexpr (detail::HasStaticDescribe<T>)
      T::Describe(f);
    else
      Describe(f);
    return f;
  }();
  return list;
}

template <class T>
template <Described B>
requires std::is_base_of_v<B, T> FieldList<T>
&FieldList<T>::Base() {
  for (const auto& bf : FieldsOf<B>().Fields()) {
    auto read = bf.read;
    auto write = bf.write;
    Push(Field{bf.name, [read](const Json& j, T& obj, FieldReader& r) { read(j, static_cast<B&>(obj), r); },
               [write](const T& obj) { return write(static_cast<const B&>(obj)); }, bf.check});
  }
  return *this;
}

// ---- codecs ---------------------------------------------------------------

namespace detail {
std::int64_t ReadInt64(const Json& j, FieldReader& r, std::int64_t lo, std::int64_t hi);
std::uint64_t ReadUInt64(const Json& j, FieldReader& r, std::uint64_t hi);
double ReadNumber(const Json& j, FieldReader& r);
// The double that prints as the shortest text naming f, so 0.1f is written
// as 0.1 and still reads back as exactly 0.1f.
double FloatForJson(float f);
// d is finite and rounds to a finite float (the shortest text of the largest
// float reads as a double a little above it).
bool FitsFloat(double d);
Json WriteFloat(double d);
// Reads named float components from {"x":..,"y":..} or [x, y].
void ReadComponents(const Json& j, FieldReader& r, const char* const* names, float* const* out, int count);
Json WriteComponents(const char* const* names, const float* values, int count);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) r.FailType("boolean", j);
    out = j.get<bool>();
  }
  static Json Write(bool v) { return Json(v); }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  static void Read(const Json& j, T& out, FieldReader& r) {
    if constexpr (std::is_signed_v<T>)
      out = static_cast<T>(detail::ReadInt64(j, r, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    else
      out = static_cast<T>(detail::ReadUInt64(j, r, std::numeric_limits<T>::max()));
  }
  static Json Write(T v) {
    if constexpr (std::is_signed_v<T>)
      return Json(static_cast<std::int64_t>(v));
    else
      return Json(static_cast<std::uint64_t>(v));
  }
};

template <class T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
  using U = std::underlying_type_t<T>;
  static void Read(const Json& j, T& out, FieldReader& r) {
    U u{};
    FieldCodec<U>::Read(j, u, r);
    out = static_cast<T>(u);
  }
  static Json Write(T v) { return FieldCodec<U>::Write(static_cast<U>(v)); }
};

template <>
struct FieldCodec<float> {
  static void Read(const Json& j, float& out, FieldReader& r);
  static Json Write(float v) { return detail::WriteFloat(detail::FloatForJson(v)); }
};

template <>
struct FieldCodec<double> {
  static void Read(const Json& j, double& out, FieldReader& r) { out = detail::ReadNumber(j, r); }
  static Json Write(double v) { return detail::WriteFloat(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) r.FailType("string", j);
    out = j.get_ref<const std::string&>();
  }
  static Json Write(const std::string& v) { return Json(v); }
};

template <glm::length_t L>
struct FieldCodec<glm::vec<L, float, glm::defaultp>> {
  using V = glm::vec<L, float, glm::defaultp>;
  static constexpr const char* kNames[4] = {"x", "y", "z", "w"};
  static void Read(const Json& j, V& out, FieldReader& r) {
    float* parts[4] = {};
    for (int i = 0; i < L; ++i) parts[i] = &out[i];
    detail::ReadComponents(j, r, kNames, parts, L);
  }
  static Json Write(const V& v) {
    float vals[4] = {};
    for (int i = 0; i < L; ++i) vals[i] = v[i];
    return detail::WriteComponents(kNames, vals, L);
  }
};

template <>
struct FieldCodec<Quat> {
  static constexpr const char* kNames[4] = {"x", "y", "z", "w"};
  static void Read(const Json& j, Quat& out, FieldReader& r) {
    float* parts[4] = {&out.x, &out.y, &out.z, &out.w};
    detail::ReadComponents(j, r, kNames, parts, 4);
  }
  static Json Write(const Quat& q) {
    float vals[4] = {q.x, q.y, q.z, q.w};
    return detail::WriteComponents(kNames, vals, 4);
  }
};

template <>
struct FieldCodec<Color> {
  static constexpr const char* kNames[4] = {"r", "g", "b", "a"};
  static void Read(const Json& j, Color& out, FieldReader& r) {
    float* parts[4] = {&out.r, &out.g, &out.b, &out.a};
    detail::ReadComponents(j, r, kNames, parts, 4);
  }
  static Json Write(const Color& c) {
    float vals[4] = {c.r, c.g, c.b, c.a};
    return detail::WriteComponents(kNames, vals, 4);
  }
};

template <>
struct FieldCodec<Rect> {
  static constexpr const char* kNames[4] = {"x", "y", "width", "height"};
  static void Read(const Json& j, Rect& out, FieldReader& r) {
    float* parts[4] = {&out.x, &out.y, &out.width, &out.height};
    detail::ReadComponents(j, r, kNames, parts, 4);
  }
  static Json Write(const Rect& v) {
    float vals[4] = {v.x, v.y, v.width, v.height};
    return detail::WriteComponents(kNames, vals, 4);
  }
};

// A member that keeps its JSON as it stands (null included).
template <>
struct FieldCodec<Json> {
  static constexpr bool kReadsNull = true;
  static void Read(const Json& j, Json& out, FieldReader&) { out = j; }
  static Json Write(const Json& v) { return v; }
};

template <FieldType T, class A>
struct FieldCodec<std::vector<T, A>> {
  static void Read(const Json& j, std::vector<T, A>& out, FieldReader& r) {
    if (!j.is_array()) r.FailType("array", j);
    std::vector<T, A> items;
    items.reserve(j.size());
    std::size_t i = 0;
    for (const Json& e : j) {
      auto scope = r.Index(i++);
      T item{};
      ReadValue(e, item, r);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  }
  static Json Write(const std::vector<T, A>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

template <FieldType T>
struct FieldCodec<std::optional<T>> {
  static constexpr bool kReadsNull = true;
  static void Read(const Json& j, std::optional<T>& out, FieldReader& r) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    T value{};
    ReadValue(j, value, r);
    out = std::move(value);
  }
  static Json Write(const std::optional<T>& v) { return v ? Json(FieldCodec<T>::Write(*v)) : Json(nullptr); }
};

template <Described T>
struct FieldCodec<T> {
  static void Read(const Json& j, T& out, FieldReader& r) {
    if (!j.is_object()) r.FailType("object", j);
    const FieldList<T>& fields = FieldsOf<T>();
    for (const auto& [key, value] : j.items()) {
      if (const auto* f = fields.Find(key)) {
        auto scope = r.Member(f->name);
        f->read(value, out, r);
      } else if (r.Options().warnUnknown) {
        auto scope = r.Member(key);
        r.Warn("unknown member, ignored");
      }
    }
  }
  static Json Write(const T& v) {
    Json o = Json::object();
    // Names are unique by construction: append instead of a keyed insert,
    // which would search the members written so far.
    auto& members = o.get_ref<Json::object_t&>();
    const auto& fields = FieldsOf<T>().Fields();
    members.reserve(fields.size());
    for (const auto& f : fields) members.emplace_back(f.name, f.write(v));
    return o;
  }
};

// ---- entry points ---------------------------------------------------------

// Checks that j would read onto a T (types, ranges, unknown members warned)
// without a T to read it onto; throws FieldError.
template <Described T>
void CheckFields(const Json& j, FieldReader& r) {
  if (j.is_null()) return;
  if (!j.is_object()) r.FailType("object", j);
  const FieldList<T>& fields = FieldsOf<T>();
  for (const auto& [key, value] : j.items()) {
    if (const auto* f = fields.Find(key)) {
      auto scope = r.Member(f->name);
      f->check(value, r);
    } else if (r.Options().warnUnknown) {
      auto scope = r.Member(key);
      r.Warn("unknown member, ignored");
    }
  }
}

// Overlays j onto obj; throws FieldError. obj may be left partly read.
template <FieldType T>
void ReadFields(const Json& j, T& obj, const ReadOptions& options = {}) {
  FieldReader r(options);
  ReadValue(j, obj, r);
}

// As ReadFields, but reports failure through the result; error (if given)
// receives the message.
template <FieldType T>
bool TryReadFields(const Json& j, T& obj, const ReadOptions& options = {}, std::string* error = nullptr) {
  try {
    ReadFields(j, obj, options);
    return true;
  } catch (const FieldError& e) {
    if (error) *error = e.what();
    return false;
  }
}

template <FieldType T>
Json WriteFields(const T& obj) {
  return FieldCodec<T>::Write(obj);
}

// JSON text: compact unless an indent is given. Strings that are not valid
// UTF-8 are written with replacement characters instead of failing.
std::string DumpJson(const Json& j, int indent = -1);
// Deeper documents are refused: no authored file comes near, and reading,
// copying and writing a document recurse once per level.
inline constexpr int kMaxJsonDepth = 512;

// Parses text; throws FieldError (problem "parse error at line L, column C: ...",
// also for nesting past kMaxJsonDepth and numbers too large for a double).
Json ParseJson(std::string_view text, const ReadOptions& options = {});

template <FieldType T>
std::string ToJsonText(const T& obj, int indent = -1) {
  return DumpJson(WriteFields(obj), indent);
}

// A fresh T read from text; throws FieldError on unparsable text or a bad member.
template <FieldType T>
T FromJsonText(std::string_view text, const ReadOptions& options = {}) {
  T obj{};
  ReadFields(ParseJson(text, options), obj, options);
  return obj;
}

template <FieldType T>
bool TryFromJsonText(std::string_view text, T& out, const ReadOptions& options = {}, std::string* error = nullptr) {
  try {
    out = FromJsonText<T>(text, options);
    return true;
  } catch (const FieldError& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace eng
