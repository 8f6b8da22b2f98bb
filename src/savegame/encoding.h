#pragma once
// The save file's encoding: fixed-width little-endian integers, 32-bit variant
// numbers, 64-bit element counts, no header and no padding.
//
// Every saved type has one `Codec<T>`. Its `encode` is a template over the sink,
// so the size pass (`SizeCounter`) and the write pass (`ByteWriter`) run the very
// same code and cannot disagree about a single byte. Records go further: they
// list their fields once (`fields`), and encoding and decoding both walk that list.
//
// Decoding reports the first failure through the `ByteReader`; every `decode`
// returns false from then on up to the top, where the error is taken out.
#include <absl/container/flat_hash_map.h>
#include <absl/container/node_hash_map.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "check.h"
#include "color.h"
#include "point.h"
#include "ranged_int.h"
#include "rational.h"
#include "rng.h"
#include "text.h"
#include "timer.h"

namespace tarnwick::savegame {

// ---------------------------------------------------------------------------
// Errors

struct DecodeError {
  enum class Kind : uint8_t {
    ShortInput,
    BadBool,
    BadOptionTag,
    BadUtf8,
    BadVariantIndex,
    ZeroDenominator,
    DurationOverflow,
    // A fraction that does not fit 32 bits once it is reduced. The game never
    // writes one, so only a damaged file holds it.
    RationalOverflow,
  };

  Kind kind = Kind::ShortInput;
  // ShortInput: "failed to fill whole buffer", or empty for a text string that
  // runs past the end. BadVariantIndex: "invalid value: integer `5`, expected ...".
  std::string message;
  // BadBool and BadOptionTag: the offending byte.
  uint8_t byte = 0;
  // BadUtf8: the length of the valid start of the text, and the length of the
  // invalid sequence after it (none when the text ends inside a sequence).
  size_t valid_up_to = 0;
  std::optional<uint8_t> error_len;

  static DecodeError short_input();
  static DecodeError short_text();
  static DecodeError bad_bool(uint8_t byte);
  static DecodeError bad_option_tag(uint8_t byte);
  static DecodeError bad_utf8(size_t valid_up_to, std::optional<uint8_t> error_len);
  static DecodeError bad_variant_index(uint32_t index, uint32_t count);
  static DecodeError zero_denominator();
  static DecodeError duration_overflow();
  static DecodeError rational_overflow();

  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

// "short input: failed to fill whole buffer", "invalid bool byte 2", ...
void write_display(std::string& out, const DecodeError& e);
// ShortInput("failed to fill whole buffer"), BadBool(2), BadUtf8 { valid_up_to: 3, error_len: Some(1) }
void write_debug(std::string& out, const DecodeError& e);

// Where the first bytes of `text` stop being valid UTF-8; none when all of it is.
std::optional<DecodeError> check_utf8(std::span<const uint8_t> text);

// A decoded value or the error that ended its decode.
template <typename T>
class [[nodiscard]] Decoded {
 public:
  Decoded(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit, as a result
  Decoded(DecodeError error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& value() & {
    TW_ASSERT(has_value(), "decoded.has_value()");
    return std::get<0>(v_);
  }
  const T& value() const& {
    TW_ASSERT(has_value(), "decoded.has_value()");
    return std::get<0>(v_);
  }
  T&& value() && {
    TW_ASSERT(has_value(), "decoded.has_value()");
    return std::get<0>(std::move(v_));
  }
  const DecodeError& error() const {
    TW_ASSERT(!has_value(), "!decoded.has_value()");
    return std::get<1>(v_);
  }

 private:
  std::variant<T, DecodeError> v_;
};

// ---------------------------------------------------------------------------
// Sinks and the reader

// Counts the bytes that a ByteWriter would append for the same calls.
class SizeCounter {
 public:
  void put_u8(uint8_t) { size_ += 1; }
  void put_u32(uint32_t) { size_ += 4; }
  void put_u64(uint64_t) { size_ += 8; }
  void put_bytes(std::span<const uint8_t> bytes) { size_ += bytes.size(); }
  void put_u32_array(std::span<const uint32_t> words) { size_ += 4 * uint64_t{words.size()}; }

  uint64_t size() const { return size_; }

 private:
  uint64_t size_ = 0;
};

// Appends encoded values to a byte vector; nothing is ever written back.
class ByteWriter {
 public:
  ByteWriter() = default;
  // Room for exactly `capacity` bytes, so a writer sized by a SizeCounter never grows.
  explicit ByteWriter(size_t capacity) { bytes_.reserve(capacity); }

  void put_u8(uint8_t v) { bytes_.push_back(v); }
  void put_u32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  void put_u64(uint64_t v) {
    put_u32(static_cast<uint32_t>(v));
    put_u32(static_cast<uint32_t>(v >> 32));
  }
  void put_bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void put_u32_array(std::span<const uint32_t> words) {
    for (uint32_t w : words) put_u32(w);
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() && { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// A cursor over the whole encoded input. It never reads past the end, and it
// keeps the first error of the decode.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> input) : rest_(input) {}

  size_t remaining() const { return rest_.size(); }
  std::span<const uint8_t> rest() const { return rest_; }

  // Takes n bytes from the front, or fails with ShortInput and takes nothing.
  [[nodiscard]] bool take(size_t n, std::span<const uint8_t>& out) {
    if (n > rest_.size()) return fail(DecodeError::short_input());
    out = rest_.first(n);
    rest_ = rest_.subspan(n);
    return true;
  }
  [[nodiscard]] bool get_u8(uint8_t& v) {
    std::span<const uint8_t> b;
    if (!take(1, b)) return false;
    v = b[0];
    return true;
  }
  [[nodiscard]] bool get_u32(uint32_t& v) {
    std::span<const uint8_t> b;
    if (!take(4, b)) return false;
    v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
  }
  [[nodiscard]] bool get_u64(uint64_t& v) {
    uint32_t lo = 0;
    uint32_t hi = 0;
    if (!get_u32(lo) || !get_u32(hi)) return false;
    v = uint64_t{lo} | uint64_t{hi} << 32;
    return true;
  }

  // Records the error of the decode and returns false, for `return r.fail(...)`.
  [[nodiscard]] bool fail(DecodeError error) {
    if (!error_) error_ = std::move(error);
    return false;
  }
  const std::optional<DecodeError>& error() const { return error_; }

 private:
  std::span<const uint8_t> rest_;
  std::optional<DecodeError> error_;
};

// ---------------------------------------------------------------------------
// The codecs

template <typename T>
struct Codec;

// The value that a decode starts from and overwrites; a type without a default
// value names one by specialising this.
template <typename T>
struct Blank {
  static T make() { return T{}; }
};

template <typename T, typename Sink>
void encode(Sink& sink, const T& value) {
  Codec<T>::encode(sink, value);
}

template <typename T>
[[nodiscard]] bool decode(ByteReader& r, T& out) {
  return Codec<T>::decode(r, out);
}

template <typename T>
uint64_t encoded_size(const T& value) {
  SizeCounter counter;
  encode(counter, value);
  return counter.size();
}

// The size pass, one allocation of exactly that size, then the write pass.
template <typename T>
std::vector<uint8_t> encode_to_bytes(const T& value) {
  const uint64_t size = encoded_size(value);
  ByteWriter writer(static_cast<size_t>(size));
  encode(writer, value);
  TW_ASSERT(writer.bytes().size() == size, "writer.bytes().len() == size");
  return std::move(writer).take();
}

template <typename T>
Decoded<T> read_value(ByteReader& r) {
  T value = Blank<T>::make();
  if (!decode(r, value)) return *r.error();
  return value;
}

// The fewest bytes that one T takes in a file: variant 0, empty sequences and
// absent options are the smallest form of every saved type.
template <typename T>
uint64_t min_encoded_size() {
  static const uint64_t size = [] {
    const T smallest = Blank<T>::make();
    return std::max<uint64_t>(1, encoded_size(smallest));
  }();
  return size;
}

// Room to set aside for `count` elements before any of them is read: never
// more than 4096, and never more than the rest of the input can hold.
template <typename T>
size_t reserve_hint(const ByteReader& r, uint64_t count) {
  const uint64_t fit = r.remaining() / min_encoded_size<T>();
  return static_cast<size_t>(std::min<uint64_t>({count, 4096, fit}));
}

// Reads a variant number and checks it against the union's number of variants.
[[nodiscard]] inline bool read_variant_index(ByteReader& r, uint32_t count, uint32_t& index) {
  if (!r.get_u32(index)) return false;
  if (index >= count) return r.fail(DecodeError::bad_variant_index(index, count));
  return true;
}

template <>
struct Codec<uint8_t> {
  static void encode(auto& s, uint8_t v) { s.put_u8(v); }
  static bool decode(ByteReader& r, uint8_t& v) { return r.get_u8(v); }
};

template <>
struct Codec<uint32_t> {
  static void encode(auto& s, uint32_t v) { s.put_u32(v); }
  static bool decode(ByteReader& r, uint32_t& v) { return r.get_u32(v); }
};

template <>
struct Codec<int32_t> {
  static void encode(auto& s, int32_t v) { s.put_u32(static_cast<uint32_t>(v)); }
  static bool decode(ByteReader& r, int32_t& v) {
    uint32_t u = 0;
    if (!r.get_u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
};

template <>
struct Codec<uint64_t> {
  static void encode(auto& s, uint64_t v) { s.put_u64(v); }
  static bool decode(ByteReader& r, uint64_t& v) { return r.get_u64(v); }
};

template <>
struct Codec<bool> {
  static void encode(auto& s, bool v) { s.put_u8(v ? 1 : 0); }
  static bool decode(ByteReader& r, bool& v) {
    uint8_t b = 0;
    if (!r.get_u8(b)) return false;
    if (b > 1) return r.fail(DecodeError::bad_bool(b));
    v = b == 1;
    return true;
  }
};

// A union without payload, kept as an enum: its variant number as 32 bits.
// Each such enum states how many variants it has.
template <typename E>
inline constexpr uint32_t kVariantCount = 0;

template <typename E>
  requires std::is_enum_v<E> && (kVariantCount<E> > 0)
struct Codec<E> {
  static void encode(auto& s, E v) { s.put_u32(static_cast<uint32_t>(v)); }
  static bool decode(ByteReader& r, E& v) {
    uint32_t index = 0;
    if (!read_variant_index(r, kVariantCount<E>, index)) return false;
    v = static_cast<E>(index);
    return true;
  }
};

// A record: its fields in declaration order, back to back. A record's codec
// derives from this and lists the fields once:
//   static auto fields(auto& p) { return std::tie(p.x, p.y); }
template <typename T>
struct RecordCodec {
  static void encode(auto& s, const T& v) {
    std::apply([&](const auto&... f) { (savegame::encode(s, f), ...); }, Codec<T>::fields(v));
  }
  static bool decode(ByteReader& r, T& v) {
    return std::apply([&](auto&... f) { return (savegame::decode(r, f) && ...); }, Codec<T>::fields(v));
  }
};

template <typename T>
struct Codec<std::optional<T>> {
  static void encode(auto& s, const std::optional<T>& v) {
    s.put_u8(v ? 1 : 0);
    if (v) savegame::encode(s, *v);
  }
  static bool decode(ByteReader& r, std::optional<T>& v) {
    uint8_t tag = 0;
    if (!r.get_u8(tag)) return false;
    if (tag == 0) {
      v.reset();
      return true;
    }
    if (tag != 1) return r.fail(DecodeError::bad_option_tag(tag));
    return savegame::decode(r, v.emplace());
  }
};

// A vector or deque: the count, then the elements front to back.
template <typename Seq>
struct SequenceCodec {
  using T = typename Seq::value_type;
  static void encode(auto& s, const Seq& v) {
    s.put_u64(v.size());
    for (const T& e : v) savegame::encode(s, e);
  }
  static bool decode(ByteReader& r, Seq& v) {
    uint64_t count = 0;
    if (!r.get_u64(count)) return false;
    v.clear();
    if constexpr (requires { v.reserve(size_t{}); }) v.reserve(reserve_hint<T>(r, count));
    for (uint64_t i = 0; i < count; ++i) {
      if (!savegame::decode(r, v.emplace_back(Blank<T>::make()))) return false;
    }
    return true;
  }
};

template <typename T>
struct Codec<std::vector<T>> : SequenceCodec<std::vector<T>> {};
template <typename T>
struct Codec<std::deque<T>> : SequenceCodec<std::deque<T>> {};

// A fixed array: its elements in index order, no count.
template <typename T, size_t N>
struct Codec<std::array<T, N>> {
  static void encode(auto& s, const std::array<T, N>& v) {
    if constexpr (std::is_same_v<T, uint32_t>) {
      s.put_u32_array(v);
    } else {
      for (const T& e : v) savegame::encode(s, e);
    }
  }
  static bool decode(ByteReader& r, std::array<T, N>& v) {
    for (T& e : v) {
      if (!savegame::decode(r, e)) return false;
    }
    return true;
  }
};

// A hash map: the count, then key and value of each entry in the map's own
// order. A key that comes twice keeps the later value.
template <typename Map, typename K, typename V>
struct MapCodec {
  static void encode(auto& s, const Map& m) {
    s.put_u64(m.size());
    for (const auto& [k, v] : m) {
      savegame::encode(s, k);
      savegame::encode(s, v);
    }
  }
  static bool decode(ByteReader& r, Map& m) {
    uint64_t count = 0;
    if (!r.get_u64(count)) return false;
    m.clear();
    m.reserve(reserve_hint<std::pair<K, V>>(r, count));
    for (uint64_t i = 0; i < count; ++i) {
      K key = Blank<K>::make();
      if (!savegame::decode(r, key)) return false;
      // Decoding into the slot overwrites every field, so a repeated key ends
      // with the later value, and a large value is never moved.
      if (!savegame::decode(r, m[key])) return false;
    }
    return true;
  }
};
template <typename K, typename V, typename H, typename Eq, typename A>
struct Codec<absl::flat_hash_map<K, V, H, Eq, A>> : MapCodec<absl::flat_hash_map<K, V, H, Eq, A>, K, V> {};
template <typename K, typename V, typename H, typename Eq, typename A>
struct Codec<absl::node_hash_map<K, V, H, Eq, A>> : MapCodec<absl::node_hash_map<K, V, H, Eq, A>, K, V> {};

// The size of a map entry, for reserve_hint.
template <typename K, typename V>
struct Codec<std::pair<K, V>> : RecordCodec<std::pair<K, V>> {
  static auto fields(auto& p) { return std::tie(p.first, p.second); }
};

template <>
struct Codec<std::string> {
  static void encode(auto& s, const std::string& v) {
    s.put_u64(v.size());
    s.put_bytes({reinterpret_cast<const uint8_t*>(v.data()), v.size()});
  }
  static bool decode(ByteReader& r, std::string& v);
};

// A tagged union held as a std::variant: the alternative's index as 32 bits, then its payload.
template <typename... Ts>
struct Codec<std::variant<Ts...>> {
  using Var = std::variant<Ts...>;
  static void encode(auto& s, const Var& v) {
    s.put_u32(static_cast<uint32_t>(v.index()));
    std::visit([&](const auto& alt) { savegame::encode(s, alt); }, v);
  }
  static bool decode(ByteReader& r, Var& v) {
    uint32_t index = 0;
    if (!read_variant_index(r, sizeof...(Ts), index)) return false;
    return decode_alternative(r, v, index, std::index_sequence_for<Ts...>{});
  }

 private:
  template <size_t... I>
  static bool decode_alternative(ByteReader& r, Var& v, uint32_t index, std::index_sequence<I...>) {
    bool ok = false;
    const auto try_one = [&]<size_t K>(std::integral_constant<size_t, K>) {
      if (index != K) return false;
      ok = savegame::decode(r, v.template emplace<K>());
      return true;
    };
    (try_one(std::integral_constant<size_t, I>{}) || ...);
    return ok;
  }
};

// Both a Point and a Rational are a pair of 32-bit signed numbers, first first.
template <typename Sink>
void write_i32_pair_le(Sink& s, int32_t first, int32_t second) {
  s.put_u32(static_cast<uint32_t>(first));
  s.put_u32(static_cast<uint32_t>(second));
}

// ---------------------------------------------------------------------------
// The value types

template <>
struct Codec<Point> {
  static void encode(auto& s, Point p) { write_i32_pair_le(s, p.x, p.y); }
  static bool decode(ByteReader& r, Point& p) { return savegame::decode(r, p.x) && savegame::decode(r, p.y); }
};

template <>
struct Codec<Color> : RecordCodec<Color> {
  static auto fields(auto& c) { return std::tie(c.r, c.g, c.b); }
};

// Stored as held; reduced on reading, so a hand-made 2/4 loads as 1/2.
template <>
struct Codec<Rational> {
  static void encode(auto& s, Rational v) { write_i32_pair_le(s, v.numer(), v.denom()); }
  static bool decode(ByteReader& r, Rational& v);
};

template <>
struct Codec<RangedInt> : RecordCodec<RangedInt> {
  static auto fields(auto& v) { return std::tie(v.value, v.min, v.max); }
};

// Whole seconds held in `nanos` are carried into `secs` on reading.
template <>
struct Codec<Duration> {
  static void encode(auto& s, Duration d) {
    s.put_u64(d.secs);
    s.put_u32(d.nanos);
  }
  static bool decode(ByteReader& r, Duration& d);
};

template <>
struct Codec<Timer> : RecordCodec<Timer> {
  static auto fields(auto& t) { return std::tie(t.total, t.remaining); }
};

// The generator's whole state, `results` and `index` first whatever order the
// class keeps them in. An `index` past the end of `results` means "refill next".
template <>
struct Codec<Isaac32> {
  static void encode(auto& s, const Isaac32& g) {
    savegame::encode(s, g.results);
    s.put_u64(g.index);
    savegame::encode(s, g.mem);
    s.put_u32(g.aa);
    s.put_u32(g.bb);
    s.put_u32(g.cc);
  }
  static bool decode(ByteReader& r, Isaac32& g);
};

// The named operations that the rest of the game uses.
template <typename Sink>
void write_color(Sink& s, Color c) {
  encode(s, c);
}
inline Decoded<Color> read_color(ByteReader& r) { return read_value<Color>(r); }
inline Decoded<Point> read_point_le(ByteReader& r) { return read_value<Point>(r); }
inline Decoded<Timer> read_timer_le(ByteReader& r) { return read_value<Timer>(r); }

}  // namespace tarnwick::savegame
