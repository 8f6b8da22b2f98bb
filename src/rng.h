#pragma once
// The ISAAC generator with 32-bit words, and the unbiased range draws that every
// random choice of the game makes through it.
#include <array>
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

  uint32_t next_u32();
  // Two outputs, the first the low half.
  uint64_t next_u64();

  // Uniform in [lo, hi] (inclusive) over a 32-bit range; one output at least.
  int32_t range_i32(int32_t lo, int32_t hi);
  uint32_t range_u32(uint32_t lo, uint32_t hi);
  // Uniform in [lo, hi] over a 64-bit range (64-bit outputs).
  uint64_t range_u64(uint64_t lo, uint64_t hi);
  int64_t range_i64(int64_t lo, int64_t hi);
  // Uniform in [lo, hi); never returns hi.
  float range_f32(float lo, float hi);

  // The whole state, as the save file holds it.
  std::array<uint32_t, kWords> mem{};
  std::array<uint32_t, kWords> results{};
  uint32_t aa = 0;
  uint32_t bb = 0;
  uint32_t cc = 0;
  // Results already used from `results`; 256 or more means the next draw refills.
  uint32_t index = kWords;

  friend bool operator==(const Isaac32&, const Isaac32&) = default;

 private:
  struct Unseeded {};
  explicit Isaac32(Unseeded) {}
  void init(int passes);
  void refill();
};

}  // namespace tarnwick
