/*
 * Pins the save format's byte encoding from both sides: values are encoded and compared with hex
 * text, and hand-written bytes are decoded to a value or to an exact error. Nearly all tests go
 * through bytes_of and decode_bytes, which wrap a single write or a single read; tests about the
 * reader's position, reserved memory or writer growth use ByteReader and ByteWriter directly. The
 * expected bytes are spelled out by hand and not derived from the encoder, so a change made to
 * writer and reader together still fails here. The last tests cover the random generator, whose
 * saved state must continue the same sequence of draws.
 */
#include "savegame/encoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "savegame/hex.h"

namespace tarnwick::savegame {

enum class Three : uint8_t { A, B, C };
// The specialization has to stand in the named namespace, before the unnamed one opens, since it
// cannot be declared in a namespace that does not enclose the primary template. The count is an
// exclusive bound: indices 0 to 2 decode and 3 is refused.
template <>
inline constexpr uint32_t kVariantCount<Three> = 3;

namespace {

using testing::hex;
using testing::to_hex;

// Reads one value from the front and says nothing of bytes left over, so a test that cares about
// the rest must hold its own reader and ask remaining().
template <typename T>
Decoded<T> decode_bytes(const std::vector<uint8_t>& bytes) {
  ByteReader r(bytes);
  return read_value<T>(r);
}

// The deduced type of the argument chooses the encoding, so callers spell out widths: uint8_t{1}
// takes one byte where a plain 1 would be an int.
template <typename T>
std::vector<uint8_t> bytes_of(const T& value) {
  return encode_to_bytes(value);
}

// Each value's bytes, and the size pass agrees with the writer for each.
TEST(EncodingTest, BytesOfEachKindOfValue) {
  // The value is hidden behind two functions so that cases of unrelated types fit into one array.
  struct Case {
    std::string name;
    std::function<std::vector<uint8_t>()> encode;
    std::function<uint64_t()> size;
    std::string expected;
  };
  // Both lambdas hold their own copy of the value, because the parameter is gone by the time the
  // loop calls them.
  auto make = [](std::string name, auto value, std::string expected) {
    return Case{name, [value] { return bytes_of(value); }, [value] { return encoded_size(value); }, expected};
  };
  // Numbers are little-endian, so -2 is fe ff ff ff. Option tags take one byte, variant indices
  // four and counts eight; a fixed array has no count. The ranged int is three fractions of eight
  // bytes each, value, minimum and maximum: 15/1, 0/1, 15/1.
  const Case cases[] = {
      make("u8", uint8_t{0xab}, "ab"),
      make("u32", uint32_t{0x01020304}, "04 03 02 01"),
      make("i32 negative", int32_t{-2}, "fe ff ff ff"),
      make("u64", uint64_t{0x0102030405060708}, "08 07 06 05 04 03 02 01"),
      make("false", false, "00"),
      make("true", true, "01"),
      make("absent", std::optional<uint32_t>{}, "00"),
      make("present", std::optional<uint32_t>{7}, "01 07 00 00 00"),
      make("variant without payload", Three::C, "02 00 00 00"),
      make("std::variant", std::variant<uint8_t, uint32_t>{uint32_t{9}}, "01 00 00 00 09 00 00 00"),
      make("vector", std::vector<uint8_t>{1, 2}, "02 00 00 00 00 00 00 00 01 02"),
      make("deque", std::deque<int32_t>{-1}, "01 00 00 00 00 00 00 00 ff ff ff ff"),
      make("empty vector", std::vector<Point>{}, "00 00 00 00 00 00 00 00"),
      make("text", std::string("OK"), "02 00 00 00 00 00 00 00 4f 4b"),
      make("fixed array", std::array<uint8_t, 3>{1, 2, 3}, "01 02 03"),
      make("point", Point{1, -1}, "01 00 00 00 ff ff ff ff"),
      make("color", Color{208, 70, 72}, "d0 46 48"),
      make("rational", Rational(-1, 2), "ff ff ff ff 02 00 00 00"),
      make("ranged int", RangedInt::make(15, {0, 15}), "0f 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 0f 00 00 00 01 00 00 00"),
      make("duration", Duration{3, 500}, "03 00 00 00 00 00 00 00 f4 01 00 00"),
      make("timer", Timer{{1, 0}, {0, 1}}, "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"),
  };
  for (const Case& c : cases) {
    const auto bytes = c.encode();
    EXPECT_EQ(to_hex(bytes), to_hex(hex(c.expected))) << c.name;
    EXPECT_EQ(c.size(), bytes.size()) << c.name;
  }
}

// Bytes are compared exactly for a single entry only, since the iteration order of a flat_hash_map
// is not fixed. The map of 100 is checked by its size, 8 for the count and 4 + 1 for each entry,
// which makes 508, and by reading it back.
TEST(EncodingTest, MapIsCountThenKeyValuePairs) {
  absl::flat_hash_map<uint32_t, uint8_t> map{{5, 1}};
  EXPECT_EQ(to_hex(bytes_of(map)), "01 00 00 00 00 00 00 00 05 00 00 00 01");
  absl::flat_hash_map<uint32_t, uint8_t> big;
  for (uint32_t i = 0; i < 100; ++i) big[i] = static_cast<uint8_t>(i);
  const auto bytes = bytes_of(big);
  EXPECT_EQ(bytes.size(), 8u + 100 * 5);
  auto back = decode_bytes<decltype(big)>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), big);
}

// A loaded map can thus be smaller than its stored count. Reading has to assign to the key; a
// plain insert would keep the first value, 1.
TEST(EncodingTest, MapKeyThatComesTwiceKeepsTheLaterValue) {
  auto back = decode_bytes<absl::flat_hash_map<uint32_t, uint8_t>>(
      hex("02 00 00 00 00 00 00 00, 05 00 00 00 01, 05 00 00 00 02"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value().size(), 1u);
  EXPECT_EQ(back.value().at(5), 2);
}

// Values that read back other than as written: fractions are reduced and
// nanoseconds past a second are carried.
TEST(EncodingTest, ReadingNormalisesFractionsAndDurations) {
  struct Case {
    int32_t numer, denom;
    int32_t want_numer, want_denom;
  };
  // The sign ends up in the numerator and zero becomes 0/1. The INT32_MIN rows guard the order of
  // work: -4/INT32_MIN divides by 4 to -1/-2^29 and then becomes 1/2^29, while negating INT32_MIN
  // itself in 32 bits would overflow.
  const Case cases[] = {
      {2, 4, 1, 2},
      {3, -6, -1, 2},
      {0, -5, 0, 1},
      {6, 4, 3, 2},
      {INT32_MIN, 2, INT32_MIN / 2, 1},
      {-4, INT32_MIN, 1, 1 << 29},
      {INT32_MIN, INT32_MIN, 1, 1},
  };
  for (const Case& c : cases) {
    ByteWriter w;
    // The raw pair is written without building a Rational, so any reduction seen below was done by
    // the reading.
    write_i32_pair_le(w, c.numer, c.denom);
    auto back = decode_bytes<Rational>(w.bytes());
    ASSERT_TRUE(back) << c.numer << "/" << c.denom;
    EXPECT_EQ(back.value().numer(), c.want_numer) << c.numer << "/" << c.denom;
    EXPECT_EQ(back.value().denom(), c.want_denom) << c.numer << "/" << c.denom;
  }

  auto d = decode_bytes<Duration>(hex("01 00 00 00 00 00 00 00, 00 2f 68 59"));  // 1 s + 1,500,000,000 ns
  ASSERT_TRUE(d);
  EXPECT_EQ(d.value(), (Duration{2, 500'000'000}));
  // No carry is needed here, so the largest second count still fits. One nanosecond more is the
  // overflow case in DecodeErrors.
  auto edge = decode_bytes<Duration>(hex("ff ff ff ff ff ff ff ff, ff c9 9a 3b"));  // max s + 999,999,999 ns
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge.value(), (Duration{UINT64_MAX, 999'999'999}));
}

TEST(EncodingTest, ValuesRoundTrip) {
  // Element 0 stays absent while element 1 is present but empty; the two must not merge on the way
  // back. The last text has UTF-8 sequences of two, three and four bytes.
  std::vector<std::optional<std::string>> texts(4);
  texts[1] = "";
  texts[2] = "plain";
  texts[3] = "Grüße ✓ 𝄞";
  auto back = decode_bytes<decltype(texts)>(bytes_of(texts));
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), texts);

  std::variant<Point, RangedInt, Timer> v = RangedInt::make(3, {-5, 5});
  auto vb = decode_bytes<decltype(v)>(bytes_of(v));
  ASSERT_TRUE(vb);
  EXPECT_EQ(vb.value(), v);
}

// Every error of the reader, with what it carries.
TEST(EncodingTest, DecodeErrors) {
  using Check = std::function<std::optional<DecodeError>(const std::vector<uint8_t>&)>;
  // The type_identity argument lets T be deduced in the call. A result of nullopt means that the
  // bytes decoded, which is what the case one below the variant count expects.
  auto as = []<typename T>(std::type_identity<T>) -> Check {
    return [](const std::vector<uint8_t>& bytes) -> std::optional<DecodeError> {
      auto d = decode_bytes<T>(bytes);
      if (d) return std::nullopt;
      return d.error();
    };
  };
  auto variant_error = [](uint32_t i, uint32_t n) { return DecodeError::bad_variant_index(i, n); };
  struct Case {
    std::string name;
    Check check;
    std::string bytes;
    std::optional<DecodeError> expected;
  };
  // A length that is itself cut off is short input, while a whole length with too few bytes behind
  // it is short text. The UTF-8 errors carry the count of valid bytes and the length of the bad
  // sequence: 41 f0 9f 98 28 has one good byte, then three that begin a character and break at 28,
  // so (1, 3). A sequence cut by the end of the text has no length. The oversized fraction is
  // INT32_MIN/-1, which is 2^31 and one too large for an int32_t.
  const Case cases[] = {
      {"empty input", as(std::type_identity<uint8_t>{}), "", DecodeError::short_input()},
      {"u32 from 3 bytes", as(std::type_identity<uint32_t>{}), "01 02 03", DecodeError::short_input()},
      {"u64 from 7 bytes", as(std::type_identity<uint64_t>{}), "01 02 03 04 05 06 07", DecodeError::short_input()},
      {"bool 2", as(std::type_identity<bool>{}), "02", DecodeError::bad_bool(2)},
      {"bool ff", as(std::type_identity<bool>{}), "ff", DecodeError::bad_bool(255)},
      {"option tag 2", as(std::type_identity<std::optional<uint8_t>>{}), "02 00", DecodeError::bad_option_tag(2)},
      {"option without its value", as(std::type_identity<std::optional<uint32_t>>{}), "01 00",
       DecodeError::short_input()},
      {"variant = count", as(std::type_identity<Three>{}), "03 00 00 00", variant_error(3, 3)},
      {"variant one below count", as(std::type_identity<Three>{}), "02 00 00 00", std::nullopt},
      {"variant huge", as(std::type_identity<Three>{}), "ff ff ff ff", variant_error(UINT32_MAX, 3)},
      {"std::variant = count", as(std::type_identity<std::variant<uint8_t, bool>>{}), "02 00 00 00",
       variant_error(2, 2)},
      {"variant from 3 bytes", as(std::type_identity<Three>{}), "00 00 00", DecodeError::short_input()},
      {"text past the end", as(std::type_identity<std::string>{}), "05 00 00 00 00 00 00 00 61 62 63",
       DecodeError::short_text()},
      {"text of huge length", as(std::type_identity<std::string>{}), "ff ff ff ff ff ff ff ff 61",
       DecodeError::short_text()},
      {"text length cut", as(std::type_identity<std::string>{}), "05 00 00", DecodeError::short_input()},
      {"text with a bad byte", as(std::type_identity<std::string>{}), "03 00 00 00 00 00 00 00 61 62 ff",
       DecodeError::bad_utf8(2, 1)},
      {"text ending inside a sequence", as(std::type_identity<std::string>{}), "03 00 00 00 00 00 00 00 61 e2 82",
       DecodeError::bad_utf8(1, std::nullopt)},
      {"overlong form", as(std::type_identity<std::string>{}), "02 00 00 00 00 00 00 00 c0 80",
       DecodeError::bad_utf8(0, 1)},
      {"surrogate", as(std::type_identity<std::string>{}), "03 00 00 00 00 00 00 00 ed a0 80",
       DecodeError::bad_utf8(0, 1)},
      {"above U+10FFFF", as(std::type_identity<std::string>{}), "04 00 00 00 00 00 00 00 f4 90 80 80",
       DecodeError::bad_utf8(0, 1)},
      {"broken four-byte form", as(std::type_identity<std::string>{}), "05 00 00 00 00 00 00 00 41 f0 9f 98 28",
       DecodeError::bad_utf8(1, 3)},
      {"denominator 0", as(std::type_identity<Rational>{}), "01 00 00 00 00 00 00 00", DecodeError::zero_denominator()},
      {"fraction too large once reduced", as(std::type_identity<Rational>{}), "00 00 00 80 ff ff ff ff",
       DecodeError::rational_overflow()},
      {"ranged int with max denominator 0", as(std::type_identity<RangedInt>{}),
       "01 00 00 00 01 00 00 00, 00 00 00 00 01 00 00 00, 05 00 00 00 00 00 00 00", DecodeError::zero_denominator()},
      {"duration overflow", as(std::type_identity<Duration>{}), "ff ff ff ff ff ff ff ff 00 ca 9a 3b",
       DecodeError::duration_overflow()},
      {"vector of huge count", as(std::type_identity<std::vector<uint32_t>>{}),
       "ff ff ff ff ff ff ff ff 01 00 00 00 02 00", DecodeError::short_input()},
      {"vector whose element fails", as(std::type_identity<std::vector<std::optional<uint8_t>>>{}),
       "02 00 00 00 00 00 00 00 00 07", DecodeError::bad_option_tag(7)},
      {"map of huge count", as(std::type_identity<absl::flat_hash_map<uint32_t, uint32_t>>{}),
       "ff ff ff ff ff ff ff ff 01 00 00 00", DecodeError::short_input()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.check(hex(c.bytes)), c.expected) << c.name;
  }
}

// The message of a short input is the bare text, and only the display form puts "short input: "
// before it. The variant error reads the same in both.
TEST(EncodingTest, ErrorTexts) {
  EXPECT_EQ(DecodeError::short_input().message, "failed to fill whole buffer");
  EXPECT_EQ(DecodeError::short_text().message, "");
  EXPECT_EQ(DecodeError::bad_variant_index(66, 66).message,
            "invalid value: integer `66`, expected variant index 0 <= i < 66");
  EXPECT_EQ(fmt::format("{:?}", DecodeError::short_input()), "ShortInput(\"failed to fill whole buffer\")");
  EXPECT_EQ(fmt::format("{:?}", DecodeError::bad_bool(2)), "BadBool(2)");
  EXPECT_EQ(fmt::format("{:?}", DecodeError::bad_utf8(3, std::nullopt)),
            "BadUtf8 { valid_up_to: 3, error_len: None }");
  EXPECT_EQ(fmt::format("{}", DecodeError::short_input()), "short input: failed to fill whole buffer");
  EXPECT_EQ(fmt::format("{}", DecodeError::bad_utf8(2, 1)), "invalid utf-8 sequence of 1 bytes from index 2");
  EXPECT_EQ(fmt::format("{}", DecodeError::bad_variant_index(5, 5)),
            "invalid value: integer `5`, expected variant index 0 <= i < 5");
}

// A damaged count reserves no more than 4096 elements, and no more than the
// rest of the input could hold.
TEST(EncodingTest, HugeCountsReserveLittle) {
  // A RangedInt takes 24 bytes, so the 240 bytes could hold ten. The zero denominator makes the
  // very first element fail, so the capacity left behind shows the reservation alone and no later
  // growth.
  std::vector<uint8_t> bytes = hex("ff ff ff ff ff ff ff ff");
  bytes.resize(bytes.size() + 240, 0);  // room for ten RangedInts, all with denominator 0

  std::vector<RangedInt> ranged;
  ByteReader r1(bytes);
  EXPECT_FALSE(decode(r1, ranged));
  EXPECT_LE(ranged.capacity(), 10u);

  std::vector<uint8_t> big = hex("ff ff ff ff ff ff ff ff");
  // Room for 41,666 elements, well past the cap, so here the fixed limit decides and not the
  // input's length.
  big.resize(big.size() + 1'000'000, 0);
  std::vector<RangedInt> many;
  ByteReader r2(big);
  EXPECT_FALSE(decode(r2, many));
  EXPECT_EQ(many.capacity(), 4096u);

  std::vector<Rational> small_reserve;
  const auto one_byte = hex("ff ff ff ff ff ff ff ff 01");
  ByteReader r3(one_byte);
  EXPECT_FALSE(decode(r3, small_reserve));
  EXPECT_LE(small_reserve.capacity(), 1u);

  // An entry takes 4 + 24 bytes, so 240 bytes hold at most eight. The bound is looser than that
  // because the hash table keeps spare slots.
  absl::flat_hash_map<uint32_t, RangedInt> map;
  ByteReader r4(bytes);
  EXPECT_FALSE(decode(r4, map));
  EXPECT_LE(map.capacity(), 16u);
}

// Each byte is widened before its shift; as a promoted int, a high byte of 0x80 or more would be
// shifted into the sign bit. The caller must make sure that four bytes exist at the offset.
uint32_t word_at(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// The offsets add up as 256 result words (1024 bytes), an index of 8 bytes, 256 memory words up to
// 2056, and three registers of 4 bytes, 2068 in all. The three draws put the index at 3, so it can
// be told from a fresh one.
TEST(EncodingTest, GeneratorLayoutAndRoundTrip) {
  Isaac32 g(0x0123456789ABCDEFull);
  for (int i = 0; i < 3; ++i) g.next_u32();
  g.aa ^= 0x11;  // make the three registers distinguishable
  const auto bytes = encode_to_bytes(g);
  ASSERT_EQ(bytes.size(), 2068u);
  EXPECT_EQ(word_at(bytes, 0), g.results[0]);
  EXPECT_EQ(word_at(bytes, 4 * 255), g.results[255]);
  EXPECT_EQ(word_at(bytes, 1024), 3u);  // index, 64 bits
  EXPECT_EQ(word_at(bytes, 1028), 0u);
  EXPECT_EQ(word_at(bytes, 1032), g.mem[0]);
  EXPECT_EQ(word_at(bytes, 1032 + 4 * 255), g.mem[255]);
  EXPECT_EQ(word_at(bytes, 2056), g.aa);
  EXPECT_EQ(word_at(bytes, 2060), g.bb);
  EXPECT_EQ(word_at(bytes, 2064), g.cc);

  auto back = decode_bytes<Isaac32>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), g);
  Isaac32 loaded = back.value();
  // After the 253 results left, 1000 draws need three refills, so the memory and registers are put
  // to use as well as the stored results.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(loaded.next_u32(), g.next_u32()) << i;
}

// A saved index at or past the end of the results means that the next draw
// refills, whatever the number.
TEST(EncodingTest, GeneratorIndexPastTheEndRefills) {
  Isaac32 g(42);
  g.next_u32();
  Isaac32 exhausted = g;
  exhausted.index = Isaac32::kWords;
  std::vector<uint32_t> want;
  // 300 draws take all 256 words of the first refill and run into the second, so the state after a
  // refill is compared too.
  for (int i = 0; i < 300; ++i) want.push_back(exhausted.next_u32());

  // 2^40 is zero in its low 32 bits: a reader that cut the index to 32 bits would replay old
  // results instead of refilling.
  for (uint64_t index : {uint64_t{256}, uint64_t{257}, uint64_t{300}, uint64_t{1} << 40, UINT64_MAX}) {
    auto bytes = encode_to_bytes(g);
    // Overwrites only the index, which follows the 1024 bytes of results, low byte first.
    for (int k = 0; k < 8; ++k) bytes[1024 + k] = static_cast<uint8_t>(index >> (8 * k));
    auto back = decode_bytes<Isaac32>(bytes);
    ASSERT_TRUE(back) << index;
    EXPECT_EQ(back.value().index, Isaac32::kWords) << index;
    Isaac32 loaded = back.value();
    for (int i = 0; i < 300; ++i) ASSERT_EQ(loaded.next_u32(), want[i]) << index << " draw " << i;
  }
}

TEST(EncodingTest, ReaderStopsAtTheEndAndLeavesTrailingBytes) {
  const auto bytes = hex("01 00 00 00 aa bb");
  ByteReader r(bytes);
  uint32_t v = 0;
  ASSERT_TRUE(decode(r, v));
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(r.remaining(), 2u);
  // Two bytes are left where four are needed, so the read must fail before it moves the position.
  EXPECT_FALSE(decode(r, v));
  EXPECT_EQ(r.remaining(), 2u);  // a failed read takes nothing
}

// The size is 8 for the outer count plus 11, 8 and 13 for the texts, 40 in all. The address is
// taken while the writer is still empty, so a buffer moved by growth would show as a different one
// afterwards.
TEST(EncodingTest, WriterSizedByTheCounterNeverGrows) {
  const std::vector<std::string> value = {"abc", "", "defgh"};
  const uint64_t size = encoded_size(value);
  ByteWriter w(size);
  const auto* before = w.bytes().data();
  encode(w, value);
  EXPECT_EQ(w.bytes().size(), size);
  EXPECT_EQ(w.bytes().data(), before);
}

}  // namespace
}  // namespace tarnwick::savegame
