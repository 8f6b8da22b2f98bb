#pragma once
// The ISAAC generator with 32-bit words, and the unbiased range draws that every
// random choice of the game makes through it.
#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnwick {

class Isaac32 {
 public:
  static constexpr size_t kWords = 256;

  // Seeded from a 64-bit value: key word 0 the low half, word 1 the high half,
  // one initialisation pass. Seed 0 is the reference generator run without a seed.
  explicit Isaac32(uint64_t seed = 0);

  // The reference initialisation over a whole key, with one or two passes.
  static Isaac32 from_key(const std::array<uint32_t, kWords>& key, int passes);

  // Kept inline: the chunk generator makes thousands of draws per chunk.
  uint32_t next_u32() {
    if (index >= kWords) [[unlikely]] {
      refill();
      index = 0;
    }
    return results[index++];
  }
  // Two outputs, the first the low half.
  uint64_t next_u64() {
    const uint64_t low = next_u32();
    return low | (uint64_t{next_u32()} << 32);
  }

  // Uniform in [lo, hi] (inclusive) over a 32-bit range; one output at least.
  // Inline with their caller's loop: the chunk generator makes thousands of them.
  int32_t range_i32(int32_t lo, int32_t hi) {
    if (lo > hi) [[unlikely]] empty_range();
    const auto ulo = static_cast<uint32_t>(lo);
    return static_cast<int32_t>(uniform_u32(ulo, static_cast<uint32_t>(hi) - ulo + 1));
  }
  uint32_t range_u32(uint32_t lo, uint32_t hi) {
    if (lo > hi) [[unlikely]] empty_range();
    return uniform_u32(lo, hi - lo + 1);
  }
  // Uniform in [lo, hi] over a 64-bit range (64-bit outputs).
  uint64_t range_u64(uint64_t lo, uint64_t hi) {
    if (lo > hi) [[unlikely]] empty_range();
    return uniform_u64(lo, hi - lo + 1);
  }
  int64_t range_i64(int64_t lo, int64_t hi) {
    if (lo > hi) [[unlikely]] empty_range();
    const auto ulo = static_cast<uint64_t>(lo);
    return static_cast<int64_t>(uniform_u64(ulo, static_cast<uint64_t>(hi) - ulo + 1));
  }
  // Uniform in [lo, hi); never returns hi.
  float range_f32(float lo, float hi);

  // The whole state, as the save file holds it.
  std::array<uint32_t, kWords> mem{};
  std::array<uint32_t, kWords> results{};
  uint32_t aa = 0;
  uint32_t bb = 0;
  uint32_t cc = 0;
  // Results already used from `results`; 256 or more means the next draw refills.
  // 64 bits wide because the save file stores it so and may hold any value.
  uint64_t index = kWords;

  friend bool operator==(const Isaac32&, const Isaac32&) = default;

 private:
  struct Unseeded {};
  explicit Isaac32(Unseeded) {}
  void init(const std::array<uint32_t, kWords>& key, int passes);
  void refill();
  [[noreturn]] static void empty_range();

  // The n values from lo (wrapping) by Lemire's widening multiply, rejecting the
  // biased low products, those below (2^bits - n) mod n. That threshold is below n,
  // so the division that finds it is only needed for a low product under n.
  // n == 0 stands for the whole type's range: the output itself is the result then,
  // not lo plus the output.
  template <typename U, typename Wide, typename Next>
  static U uniform(U lo, U n, Next next) {
    if (n == 0) return next();
    Wide m = Wide{next()} * n;
    if (static_cast<U>(m) < n) [[unlikely]] {
      const U threshold = static_cast<U>(U{0} - n) % n;
      while (static_cast<U>(m) < threshold) m = Wide{next()} * n;
    }
    return lo + static_cast<U>(m >> (sizeof(U) * 8));
  }
  uint32_t uniform_u32(uint32_t lo, uint32_t n) {
    return uniform<uint32_t, uint64_t>(lo, n, [this] { return next_u32(); });
  }
  uint64_t uniform_u64(uint64_t lo, uint64_t n) {
    __extension__ typedef unsigned __int128 Wide;
    return uniform<uint64_t, Wide>(lo, n, [this] { return next_u64(); });
  }
};

}  // namespace tarnwick
