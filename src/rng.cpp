#include "rng.h"

#include <cmath>

#include "check.h"

namespace tarnwick {

namespace {

constexpr uint32_t kGoldenRatio = 0x9e3779b9;

struct MixState {
  uint32_t a, b, c, d, e, f, g, h;

  void mix() {
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
  }

  // Adds eight words of `from`, mixes, and stores the eight words into `to`.
  void absorb(const std::array<uint32_t, Isaac32::kWords>& from, std::array<uint32_t, Isaac32::kWords>& to,
              size_t i) {
    a += from[i]; b += from[i + 1]; c += from[i + 2]; d += from[i + 3];
    e += from[i + 4]; f += from[i + 5]; g += from[i + 6]; h += from[i + 7];
    mix();
    to[i] = a; to[i + 1] = b; to[i + 2] = c; to[i + 3] = d;
    to[i + 4] = e; to[i + 5] = f; to[i + 6] = g; to[i + 7] = h;
  }
};

}  // namespace

Isaac32::Isaac32(uint64_t seed) {
  std::array<uint32_t, kWords> key{};
  key[0] = static_cast<uint32_t>(seed);
  key[1] = static_cast<uint32_t>(seed >> 32);
  init(key, 1);
}

Isaac32 Isaac32::from_key(const std::array<uint32_t, kWords>& key, int passes) {
  Isaac32 rng{Unseeded{}};
  rng.init(key, passes);
  return rng;
}

void Isaac32::init(const std::array<uint32_t, kWords>& key, int passes) {
  TW_ASSERT(passes == 1 || passes == 2, "passes == 1 || passes == 2");
  MixState s{kGoldenRatio, kGoldenRatio, kGoldenRatio, kGoldenRatio,
             kGoldenRatio, kGoldenRatio, kGoldenRatio, kGoldenRatio};
  for (int i = 0; i < 4; ++i) s.mix();
  for (size_t i = 0; i < kWords; i += 8) s.absorb(key, mem, i);
  if (passes == 2) {
    for (size_t i = 0; i < kWords; i += 8) s.absorb(mem, mem, i);
  }
  results.fill(0);
  aa = bb = cc = 0;
  index = kWords;
}

void Isaac32::refill() {
  // The reference hands a block out from its last word down to its first; the block
  // is stored reversed so that reading forward gives that same order.
  uint32_t* const m = mem.data();
  uint32_t* r = results.data() + kWords;
  uint32_t a = aa;
  uint32_t b = bb + ++cc;
  auto step = [&](uint32_t& slot, uint32_t mixed, uint32_t other) {
    const uint32_t x = slot;
    a = mixed + other;
    const uint32_t y = m[(x >> 2) & (kWords - 1)] + a + b;
    slot = y;
    b = m[(y >> 10) & (kWords - 1)] + x;
    *--r = b;
  };
  constexpr size_t kHalf = kWords / 2;
  for (size_t i = 0; i < kWords; i += 4) {
    const size_t o = (i + kHalf) & (kWords - 1);
    step(m[i], a ^ (a << 13), m[o]);
    step(m[i + 1], a ^ (a >> 6), m[o + 1]);
    step(m[i + 2], a ^ (a << 2), m[o + 2]);
    step(m[i + 3], a ^ (a >> 16), m[o + 3]);
  }
  aa = a;
  bb = b;
}

void Isaac32::empty_range() { panic("assertion failed: low <= high"); }

float Isaac32::range_f32(float lo, float hi) {
  TW_ASSERT(lo < hi, "low < high");
  const float u = static_cast<float>(next_u32() >> 9) * 0x1p-23f;
  const float r = lo + u * (hi - lo);
  // Rounding can carry lo + u × (hi - lo) up to hi when the range is narrow next to
  // its bounds; the range is half-open, so such a draw takes the float just below hi.
  return r < hi ? r : std::nextafter(hi, lo);
}

}  // namespace tarnwick
