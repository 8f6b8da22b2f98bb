/*
 * Checks Isaac32 against fixed reference outputs, then its state fields, then the range draws that
 * turn outputs into numbers. Outputs come in blocks of 256; index counts those taken from the
 * current block, and at 256 the next draw makes a new one. Several tests run two generators from
 * one seed, one through a range method and one through raw draws: equal values prove the mapping,
 * and an equal index proves that as many outputs were used. Each draw moves the state on, so the
 * order of calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "rng.h"

namespace tarnwick {
namespace {

// Calls draw count times in order; a generator captured by reference is left that many draws
// further on.
template <typename Draw>
auto draws(int count, Draw draw) {
  std::vector<decltype(draw())> out;
  for (int i = 0; i < count; ++i) out.push_back(draw());
  return out;
}

// Takes the generator by reference, so some tests call it only to move the generator forward and
// drop the result.
std::vector<uint32_t> outputs(Isaac32& rng, int count) {
  return draws(count, [&] { return rng.next_u32(); });
}

// Words not listed stay 0. The list may hold at most kWords words, as std::copy does not check the
// room.
std::array<uint32_t, Isaac32::kWords> key_of(std::initializer_list<uint32_t> words) {
  std::array<uint32_t, Isaac32::kWords> key{};
  std::copy(words.begin(), words.end(), key.begin());
  return key;
}

TEST(Isaac32Test, ReferenceOutputsAfterOneAndTwoPasses) {
  struct Case {
    std::array<uint32_t, Isaac32::kWords> key;
    int passes;
    std::vector<uint32_t> expected;
  };
  // The first and last rows share a key and differ in passes, so a from_key that ignored the count
  // would fail one of them.
  const std::vector<Case> cases = {
      {key_of({}), 1, {0x71D71FD2, 0xB54ADAE7, 0xD4788559, 0xC36129FA, 0x21DC1EA9, 0x3CB879CA, 0xD83B237F, 0xFA3CE5BD,
                       0x8D048509, 0xD82E9489, 0xDB452848, 0xCA20E846, 0x500F972E, 0x0EEFF940, 0x00D6B993, 0xBC12C17F}},
      {key_of({1, 23, 456, 7890, 12345}), 2,
       {2558573138, 873787463, 263499565, 2103644246, 3595684709, 4203127393, 264982119, 2765226902, 2737944514,
        3900253796}},
      {key_of({}), 2, {0x182600F3, 0x300B4A8D, 0x301B6622, 0xB08ACD21, 0x296FD679, 0x995206E9, 0xB3FFA8B5, 0x0FC99C24}},
  };
  for (const Case& c : cases) {
    Isaac32 rng = Isaac32::from_key(c.key, c.passes);
    EXPECT_EQ(outputs(rng, static_cast<int>(c.expected.size())), c.expected) << "passes " << c.passes;
  }
}

TEST(Isaac32Test, SeedZeroIsTheUnseededReferenceGenerator) {
  EXPECT_EQ(Isaac32(0), Isaac32::from_key(key_of({}), 1));
  EXPECT_EQ(Isaac32(), Isaac32(0));
}

TEST(Isaac32Test, SeedingFromSixtyFourBitsPutsTheLowWordFirst) {
  struct Case {
    uint64_t seed;
    std::vector<uint32_t> expected;
  };
  const std::vector<Case> cases = {
      {1, {4039437864, 3530265960, 138260899, 4207965518, 741357497, 1957859163}},
      {0x0123456789ABCDEF, {1557328460, 1414833213, 3640952556, 1097328506, 2178453923, 2353544199}},
      // The chunk at (-32, 0) of world seed 0: 13 × -32 wrapped to 64 bits.
      {0xFFFFFFFFFFFFFE60, {1810315837, 1230971812, 3416043213, 3235414400, 2235140919, 626398073}},
  };
  for (const Case& c : cases) {
    Isaac32 rng(c.seed);
    EXPECT_EQ(outputs(rng, 6), c.expected) << std::hex << c.seed;
    // 0x0123456789ABCDEF becomes the key words 0x89ABCDEF, 0x01234567.
    EXPECT_EQ(Isaac32(c.seed), Isaac32::from_key(key_of({static_cast<uint32_t>(c.seed),
                                                         static_cast<uint32_t>(c.seed >> 32)}),
                                                 1));
  }
}

TEST(Isaac32Test, FreshGeneratorRefillsOnItsFirstDraw) {
  Isaac32 rng(7);
  // Seeding leaves the block marked as used up. The first draw makes a block, which raises cc to
  // 1, and takes one output from it.
  EXPECT_EQ(rng.index, 256u);
  EXPECT_EQ(rng.aa, 0u);
  EXPECT_EQ(rng.bb, 0u);
  EXPECT_EQ(rng.cc, 0u);
  rng.next_u32();
  EXPECT_EQ(rng.index, 1u);
  EXPECT_EQ(rng.cc, 1u);
}

TEST(Isaac32Test, SixtyFourBitOutputSpansTheBlockBoundary) {
  Isaac32 rng(0);
  // This leaves one output in the block, so next_u64 takes its low half, 0x9FC09148, from there
  // and its high half, 0x01A40B7D, from the next block.
  const std::vector<uint32_t> block = outputs(rng, 255);
  EXPECT_EQ(rng.index, 255u);
  EXPECT_EQ(rng.next_u64(), 0x01A40B7D9FC09148u);
  EXPECT_EQ(rng.index, 1u);
  EXPECT_EQ(rng.next_u32(), 0x926EE0EDu);
  // The first block reads forward from results[0].
  EXPECT_EQ(block.front(), 0x71D71FD2u);

  Isaac32 halves(0);
  outputs(halves, 255);
  EXPECT_EQ(outputs(halves, 3), (std::vector<uint32_t>{0x9FC09148, 0x01A40B7D, 0x926EE0ED}));
}

TEST(Isaac32Test, AnyIndexFromTwoHundredFiftySixUpRefillsLikeTwoHundredFiftySix) {
  Isaac32 reference(0x0123456789ABCDEF);
  outputs(reference, 256);
  const Isaac32 at_block_end = reference;
  // 300 draws cross one more refill, so an index not reset properly by the first refill would
  // show.
  const std::vector<uint32_t> expected = outputs(reference, 300);
  // The largest value would wrap to 0 if index were raised before the check, and the old block
  // would be read again.
  for (uint64_t index : {uint64_t{256}, uint64_t{257}, uint64_t{1000}, uint64_t{UINT32_MAX}, uint64_t{UINT64_MAX}}) {
    Isaac32 saved = at_block_end;
    saved.index = index;
    EXPECT_EQ(outputs(saved, 300), expected) << index;
  }
}

TEST(Isaac32Test, RestoredStateContinuesTheSameDraws) {
  Isaac32 original(99);
  outputs(original, 100);
  Isaac32 copy(0);
  copy.mem = original.mem;
  copy.results = original.results;
  copy.aa = original.aa;
  copy.bb = original.bb;
  copy.cc = original.cc;
  copy.index = original.index;
  // From index 100, 600 draws use the 156 outputs left and refill twice, so the copied mem, aa, bb
  // and cc matter as well as results.
  EXPECT_EQ(outputs(copy, 600), outputs(original, 600));
}

TEST(Isaac32RangeTest, ReferenceDrawsFromSeedZero) {
  {
    Isaac32 rng(0);
    EXPECT_EQ(draws(8, [&] { return rng.range_i32(-3, 3); }), (std::vector<int32_t>{0, 1, 2, 2, -3, -2, 2, 3}));
  }
  {
    Isaac32 rng(0);
    // A draw is the high word of output × range size: 0x71D71FD2 × 1000 / 2^32 is 444.69, giving
    // 444.
    EXPECT_EQ(draws(8, [&] { return rng.range_i32(0, 999); }),
              (std::vector<int32_t>{444, 708, 829, 763, 132, 237, 844, 977}));
  }
  {
    Isaac32 rng(0);
    EXPECT_EQ(draws(8, [&] { return rng.range_u64(0, 2); }), (std::vector<uint64_t>{2, 2, 0, 2, 2, 2, 0, 2}));
    // Eight 64-bit draws at two outputs each, with none rejected.
    EXPECT_EQ(rng.index, 16u);
  }
  {
    Isaac32 rng(12345);
    EXPECT_EQ(rng.range_i32(1, 3), 3);
    EXPECT_EQ(draws(4, [&] { return rng.range_i32(0, 10); }), (std::vector<int32_t>{1, 5, 2, 4}));
  }
}

TEST(Isaac32RangeTest, EachKindOfDrawMapsTheSameOutputs) {
  // The same outputs give the same results whatever the signedness of the range.
  Isaac32 a(5);
  Isaac32 b(5);
  Isaac32 c(5);
  Isaac32 d(5);
  for (int i = 0; i < 200; ++i) {
    const uint32_t u = a.range_u32(10, 1009);
    // Both ranges hold 1000 values and lie 500 apart. The cast comes before the subtraction, which
    // would wrap in unsigned arithmetic.
    EXPECT_EQ(b.range_i32(-490, 509), static_cast<int32_t>(u) - 500);
    const uint64_t u64 = c.range_u64(10, 1009);
    EXPECT_EQ(d.range_i64(-490, 509), static_cast<int64_t>(u64) - 500);
  }
}

// Returning early when low equals high would shift the draws that follow. A 32-bit draw takes one
// output and a 64-bit draw two, hence 1, 2, 4, 6.
TEST(Isaac32RangeTest, OneValueRangeStillTakesAnOutput) {
  Isaac32 rng(3);
  EXPECT_EQ(rng.range_i32(205, 205), 205);
  EXPECT_EQ(rng.index, 1u);
  EXPECT_EQ(rng.range_u32(7, 7), 7u);
  EXPECT_EQ(rng.index, 2u);
  EXPECT_EQ(rng.range_u64(9, 9), 9u);
  EXPECT_EQ(rng.index, 4u);
  EXPECT_EQ(rng.range_i64(-4, -4), -4);
  EXPECT_EQ(rng.index, 6u);
}

// The size of a whole-type range, high - low + 1, wraps to 0 in its own type, so it cannot be used
// as a multiplier.
TEST(Isaac32RangeTest, WholeTypeRangeReturnsTheOutputItself) {
  Isaac32 draws_from(11);
  Isaac32 raw(11);
  EXPECT_EQ(draws_from.range_u32(0, UINT32_MAX), raw.next_u32());
  EXPECT_EQ(draws_from.range_i32(INT32_MIN, INT32_MAX), static_cast<int32_t>(raw.next_u32()));
  EXPECT_EQ(draws_from.range_u64(0, UINT64_MAX), raw.next_u64());
  EXPECT_EQ(draws_from.range_i64(INT64_MIN, INT64_MAX), static_cast<int64_t>(raw.next_u64()));
  EXPECT_EQ(draws_from, raw);
}

TEST(Isaac32RangeTest, RejectsTheBiasedLowProducts) {
  // n = 2^31 + 1: the threshold (2^32 - n) mod n is 2^31 - 1, so an output x is
  // rejected when the low word of x × n, which is x × (2^31 + 1) mod 2^32, is below it.
  constexpr uint32_t n = 0x80000001u;
  constexpr uint32_t threshold = 0x7FFFFFFFu;
  Isaac32 rng(21);
  Isaac32 raw(21);
  for (int i = 0; i < 64; ++i) {
    uint32_t expected = 0;
    for (;;) {
      const uint64_t m = uint64_t{raw.next_u32()} * n;
      // An output of 1 gives the low word 0x80000001 and is kept, with result 0; an output of 2
      // gives the low word 2 and is rejected.
      if (static_cast<uint32_t>(m) >= threshold) {
        expected = static_cast<uint32_t>(m >> 32);
        break;
      }
    }
    ASSERT_EQ(rng.range_u32(0, n - 1), expected) << i;
    // Equal positions show that both sides rejected equally many outputs.
    ASSERT_EQ(rng.index, raw.index) << i;
  }
  EXPECT_GT(raw.cc * 256 + raw.index, 64u) << "no output was rejected";
}

TEST(Isaac32RangeTest, DrawsCoverTheRangeAndStayInside) {
  Isaac32 rng(17);
  std::array<int, 7> seen{};
  for (int i = 0; i < 7000; ++i) {
    const int32_t v = rng.range_i32(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    ++seen[static_cast<size_t>(v + 3)];
  }
  for (int count : seen) {
    // Each of the seven values is expected 1000 times. The seed is fixed, so the counts are the
    // same on each run.
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

TEST(Isaac32RangeTest, FloatTakesTheTopTwentyThreeBitsOfOneOutput) {
  Isaac32 rng(0);
  Isaac32 raw(0);
  for (int i = 0; i < 100; ++i) {
    const uint32_t x = raw.next_u32();
    // Dropping 9 bits leaves 23, and dividing by 2^23 gives a value from 0 up to but not including
    // 1, with no rounding.
    const float u = static_cast<float>(x >> 9) / 8388608.0f;
    ASSERT_EQ(rng.range_f32(0.0f, 6.2831855f), u * 6.2831855f);
    ASSERT_EQ(rng.index, raw.index);
  }
  EXPECT_FLOAT_EQ(Isaac32(0).range_f32(-1.0f, 1.0f), -1.0f + static_cast<float>(0x71D71FD2u >> 9) / 4194304.0f);
}

TEST(Isaac32RangeTest, FloatNeverReturnsTheHighBound) {
  // A narrow range just below a large bound, where lo + u × (hi - lo) would round up.
  const float lo = 16777216.0f;
  // Floats here lie 2 apart, so hi is lo + 4 and only lo and lo + 2 are allowed. With u = 0.9 the
  // plain formula gives 16777219.6, which rounds to hi.
  const float hi = std::nextafter(std::nextafter(lo, 1e9f), 1e9f);
  Isaac32 rng(1);
  for (int i = 0; i < 2000; ++i) {
    const float v = rng.range_f32(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
  }
}

TEST(Isaac32RangeDeathTest, EmptyRangesStop) {
  Isaac32 rng(0);
  EXPECT_DEATH(rng.range_i32(4, 3), "assertion failed: low <= high");
  EXPECT_DEATH(rng.range_u64(1, 0), "assertion failed: low <= high");
  // The float range leaves out its high bound, so equal bounds are empty here, while the integer
  // draws accept them.
  EXPECT_DEATH(rng.range_f32(1.0f, 1.0f), "assertion failed: low < high");
}

}  // namespace
}  // namespace tarnwick
