#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/ByteStream.h"

namespace engine {

/// Limits every decoder of network input holds to.
struct NetLimits {
  static constexpr std::size_t kMaxMessageBytes = 16 * 1024;
  static constexpr std::size_t kMaxStringBytes = 1024;
  static constexpr std::size_t kMaxListCount = 1024;
  static constexpr std::size_t kMaxBehaviours = 32;
  static constexpr std::size_t kMaxSpawnedObjects = 4096;
};

/// How one argument or synchronised value travels: integers packed unsigned, strings
/// length-prefixed UTF-8, vectors as floats, integer lists counted.
template <class T, class Enable = void>
struct NetCodec;

template <>
struct NetCodec<bool> {
  static void Write(ByteWriter& w, bool v) { w.U8(v ? 1 : 0); }
  static std::optional<bool> Read(ByteReader& r) {
    auto b = r.U8();
    // A byte of 2 or more fails the read instead of counting as true.
    if (!b || *b > 1) return std::nullopt;
    return *b == 1;
  }
};

template <>
struct NetCodec<std::uint32_t> {
  static void Write(ByteWriter& w, std::uint32_t v) { w.VarUInt(v); }
  static std::optional<std::uint32_t> Read(ByteReader& r) { return r.VarUInt32(); }
};

template <>
struct NetCodec<std::uint64_t> {
  static void Write(ByteWriter& w, std::uint64_t v) { w.VarUInt(v); }
  static std::optional<std::uint64_t> Read(ByteReader& r) { return r.VarUInt(); }
};

// Signed integers go as the packed form of their 32-bit pattern.
template <>
struct NetCodec<std::int32_t> {
  // The cast keeps the bit pattern: -1 travels as 4294967295 and the cast in Read turns it back
  // into -1.
  static void Write(ByteWriter& w, std::int32_t v) { w.VarUInt(static_cast<std::uint32_t>(v)); }
  static std::optional<std::int32_t> Read(ByteReader& r) {
    auto v = r.VarUInt32();
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }
};

template <class E>
struct NetCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Write(ByteWriter& w, E v) {
    // The enumerator's number is the wire format, so renumbering an enum changes what other
    // devices read.
    NetCodec<std::int32_t>::Write(w, static_cast<std::int32_t>(v));
  }
  static std::optional<E> Read(ByteReader& r) {
    auto v = NetCodec<std::int32_t>::Read(r);
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
  }
};

template <>
struct NetCodec<float> {
  static void Write(ByteWriter& w, float v) { w.Float(v); }
  static std::optional<float> Read(ByteReader& r) { return r.Float(); }
};

template <>
struct NetCodec<std::string> {
  static void Write(ByteWriter& w, const std::string& v) { w.String(v); }
  static std::optional<std::string> Read(ByteReader& r) {
    // The 1024-byte limit is applied on reading only; Write passes on a string of whatever length.
    return r.String(NetLimits::kMaxStringBytes);
  }
};

template <>
struct NetCodec<Vec2> {
  static void Write(ByteWriter& w, const Vec2& v) {
    w.Float(v.x);
    w.Float(v.y);
  }
  static std::optional<Vec2> Read(ByteReader& r) {
    // Separate statements fix the order x, then y. As arguments of one call the two reads could
    // run in either order.
    auto x = r.Float();
    auto y = r.Float();
    if (!x || !y) return std::nullopt;
    return Vec2(*x, *y);
  }
};

template <>
struct NetCodec<Vec3> {
  static void Write(ByteWriter& w, const Vec3& v) {
    w.Float(v.x);
    w.Float(v.y);
    w.Float(v.z);
  }
  static std::optional<Vec3> Read(ByteReader& r) {
    auto x = r.Float();
    auto y = r.Float();
    auto z = r.Float();
    if (!x || !y || !z) return std::nullopt;
    return Vec3(*x, *y, *z);
  }
};

// A rotation must be close to unit length; it is renormalised on arrival.
template <>
struct NetCodec<Quat> {
  static void Write(ByteWriter& w, const Quat& q) {
    w.Float(q.x);
    w.Float(q.y);
    w.Float(q.z);
    w.Float(q.w);
  }
  static std::optional<Quat> Read(ByteReader& r) {
    auto x = r.Float();
    auto y = r.Float();
    auto z = r.Float();
    auto qw = r.Float();
    if (!x || !y || !z || !qw) return std::nullopt;
    // The constructor takes w first, while the wire carries it last.
    Quat q(*qw, *x, *y, *z);
    float len = glm::length(q);
    // The negated form also refuses a NaN length, for which both comparisons are false. The zero
    // quaternion has length 0 and is refused too, so the division below never divides by zero.
    if (!(len > 0.5f && len < 2.0f)) return std::nullopt;
    return q / len;
  }
};

template <>
struct NetCodec<std::vector<int>> {
  static void Write(ByteWriter& w, const std::vector<int>& v) {
    // Each int is converted to its unsigned 32-bit pattern, as in the single int codec; Read
    // converts back the same way.
    std::vector<std::uint32_t> bits(v.begin(), v.end());
    w.IntList(bits);
  }
  static std::optional<std::vector<int>> Read(ByteReader& r) {
    auto list = r.IntList(NetLimits::kMaxListCount);
    if (!list) return std::nullopt;
    return std::vector<int>(list->begin(), list->end());
  }
};

/// Writes a message's fields in the order its field list names them (see `NetMessage`). The caps
/// a field list gives are the reader's: a writer sends what it is given, so a test can say what
/// a hostile peer would.
class NetFieldWriter {
 public:
  explicit NetFieldWriter(ByteWriter& w) : w_(w) {}

  template <class T>
  void operator()(const T& v) {
    NetCodec<T>::Write(w_, v);
  }
  void operator()(const std::string& s, std::size_t /*maxBytes*/) { w_.String(s); }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const E& v, E /*last*/) { NetCodec<E>::Write(w_, v); }
  template <class T>
  void operator()(const std::vector<T>& list, std::size_t /*maxCount*/) {
    w_.VarUInt(list.size());
    for (const T& v : list) NetCodec<T>::Write(w_, v);
  }

 private:
  ByteWriter& w_;
};

/// Reads a message's fields from bytes nobody vouches for, each within its cap: a string
/// longer than its bound, an enumerator past the last, a count over its cap or a value its
/// codec refuses fails the whole message, and nothing after the first failure is read.
class NetFieldReader {
 public:
  explicit NetFieldReader(ByteReader& r) : r_(r) {}

  template <class T>
  void operator()(T& v) {
    if (ok()) Take(NetCodec<T>::Read(r_), v);
  }
  void operator()(std::string& s, std::size_t maxBytes) {
    if (ok()) Take(r_.String(maxBytes), s);
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(E& v, E last) {
    if (!ok()) return;
    auto raw = NetCodec<std::int32_t>::Read(r_);
    std::optional<E> e;
    if (raw && *raw >= 0 && *raw <= static_cast<std::int32_t>(last)) e = static_cast<E>(*raw);
    Take(std::move(e), v);
  }
  template <class T>
  void operator()(std::vector<T>& list, std::size_t maxCount) {
    if (!ok()) return;
    auto count = r_.VarUInt();
    if (!count || *count > maxCount) {
      failed_ = true;
      return;
    }
    list.clear();
    for (std::uint64_t i = 0; i < *count && ok(); ++i) {
      T v{};
      (*this)(v);
      list.push_back(std::move(v));
    }
  }

  bool ok() const { return !failed_ && !r_.Failed(); }

 private:
  template <class T>
  void Take(std::optional<T> read, T& v) {
    if (read)
      v = std::move(*read);
    else
      failed_ = true;
  }

  ByteReader& r_;
  bool failed_ = false;
};

/// A message that names its fields once, in the order they travel, for both directions:
///
///   template <class Io, class Self>
///   static void Fields(Io& io, Self& m) { io(m.id); io(m.name, kMaxNameBytes); }
///
/// `io` is a `NetFieldWriter` (with `Self` const) or a `NetFieldReader`. A bounded field names
/// its cap beside it: a string's bytes, a list's count, an enumeration's last enumerator.
template <class T>
concept NetMessage = std::is_class_v<T> && requires(NetFieldReader& io, T& m) {
  T::Fields(io, m);
};

template <class T>
struct NetCodec<T, std::enable_if_t<NetMessage<T>>> {
  static void Write(ByteWriter& w, const T& m) {
    NetFieldWriter io(w);
    T::Fields(io, m);
  }
  static std::optional<T> Read(ByteReader& r) {
    T m{};
    NetFieldReader io(r);
    T::Fields(io, m);
    if (!io.ok()) return std::nullopt;
    return m;
  }
};

}  // namespace engine
