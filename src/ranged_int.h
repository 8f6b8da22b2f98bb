#pragma once
#include <cstdint>
#include <string>

#include "rational.h"
#include "text.h"

namespace tarnwick {

// An unnamed pair of bounds, low first ("range.0" and "range.1" in assertions).
struct InclusiveRange {
  int32_t low = 0;
  int32_t high = 0;
  friend constexpr bool operator==(InclusiveRange, InclusiveRange) = default;
};

// "InclusiveRange(80, 120)"
void write_debug(std::string& out, InclusiveRange r);

// A number held inside whole bounds; every change clamps.
struct RangedInt {
  Rational value;
  Rational min;
  Rational max;

  static RangedInt make(int32_t value, InclusiveRange range);

  // A new value moved by n and clamped; callers store it in place of the old one.
  RangedInt add(Rational n) const;

  int32_t to_int() const { return value.whole_part(); }
  bool is_min() const { return value == min; }
  bool is_max() const { return value == max; }
  float percent() const;

  friend bool operator==(const RangedInt&, const RangedInt&) = default;
};

// "29/2 in <0..15>"; the debug text is the same.
void write_display(std::string& out, const RangedInt& r);
void write_debug(std::string& out, const RangedInt& r);

}  // namespace tarnwick
