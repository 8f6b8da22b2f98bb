/*
 * Keeps a fraction inside a range with whole bounds, and writes it as text. make and add both
 * return a new value that is clamped rather than refused when it falls outside. add compares the
 * exact sum in wider integers first, so that the return to 32 bits cannot overflow.
 */
#include "ranged_int.h"

#include <compare>
#include <limits>

#include "check.h"

namespace tarnwick {

RangedInt RangedInt::make(int32_t value, InclusiveRange range) {
  TW_ASSERT(range.low <= range.high, "range.0 <= range.1");
  int32_t v = value < range.low ? range.low : (value > range.high ? range.high : value);
  return {Rational(v), Rational(range.low), Rational(range.high)};
}

namespace {

// Comparing multiplies a 64-bit number by a 32-bit one, which may not fit 64 bits. __extension__
// keeps pedantic builds quiet about the type.
__extension__ typedef __int128 Wide;

// value + n before it is brought back to 32 bits: a sum near a bound may not fit
// 32 bits as a fraction (the highest value plus one half) and yet clamps to one.
struct ExactSum {
  int64_t numer;
  int64_t denom;  // positive

  // Cross-multiplies, which is right only for positive denominators: 7/2 against 3 compares 7 * 1
  // with 3 * 2.
  std::strong_ordering operator<=>(Rational r) const {
    return Wide{numer} * r.denom() <=> Wide{r.numer()} * denom;
  }
};

// The fraction is not reduced: 1/2 + 1/2 gives 4/4.
ExactSum exact_sum(Rational a, Rational b) {
  return {int64_t{a.numer()} * b.denom() + int64_t{b.numer()} * a.denom(), int64_t{a.denom()} * b.denom()};
}

}  // namespace

RangedInt RangedInt::add(Rational n) const {
  const int32_t low = min.whole_part();
  const int32_t high = max.whole_part();
  const int64_t sum_of_wholes = int64_t{value.whole_part()} + n.whole_part();
  Rational result;
  if (sum_of_wholes < std::numeric_limits<int32_t>::min() || sum_of_wholes > std::numeric_limits<int32_t>::max()) {
    TW_ASSERT(low <= high, "range.0 <= range.1");
    // The whole parts can only leave 32 bits together in one direction, so the sign of n tells
    // which bound was passed.
    result = n > Rational(0) ? Rational(high) : Rational(low);
  } else {
    const ExactSum sum = exact_sum(value, n);
    Rational s;
    if (sum > max) {
      s = max;
    } else if (sum < min) {
      s = min;
    } else {
      s = Rational(sum.numer, sum.denom);
    }
    TW_ASSERT(low <= high, "range.0 <= range.1");
    // Matters when a bound is itself a fraction: with a maximum of 5/2, high is 2, and a sum of
    // 5/2 comes down to 2.
    if (s < Rational(low)) {
      s = Rational(low);
    } else if (s > Rational(high)) {
      s = Rational(high);
    }
    result = s;
  }
  return {result, Rational(low), Rational(high)};
}

float RangedInt::percent() const {
  const float high = static_cast<float>(max.whole_part());
  const float low = static_cast<float>(min.whole_part());
  // Divides by the width of the range: 5 in 0..20 gives 0.25.
  const float result = value.to_float() / (high - low);
  TW_ASSERT(result >= 0.0f, "result >= 0.0");
  TW_ASSERT(result <= 1.0f, "result <= 1.0");
  return result;
}

void write_display(std::string& out, const RangedInt& r) {
  write_display(out, r.value);
  out += " in <";
  write_display(out, r.min);
  out += "..";
  write_display(out, r.max);
  out += '>';
}

void write_debug(std::string& out, const RangedInt& r) { write_display(out, r); }

void write_debug(std::string& out, InclusiveRange r) { write_tuple_debug(out, "InclusiveRange", r.low, r.high); }

}  // namespace tarnwick
