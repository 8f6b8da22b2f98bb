#include "rational.h"

#include <numeric>
#include <string_view>

#include "check.h"

namespace tarnwick {

std::optional<Rational> Rational::try_make(int64_t numer, int64_t denom) {
  if (denom == 0) return std::nullopt;
  // INT64_MIN has no positive counterpart; bring such values into range first.
  if (numer == INT64_MIN || denom == INT64_MIN) {
    if (numer % 2 == 0 && denom % 2 == 0) return try_make(numer / 2, denom / 2);
    return std::nullopt;
  }
  int64_t g = std::gcd(numer, denom);
  numer /= g;
  denom /= g;
  if (denom < 0) {
    numer = -numer;
    denom = -denom;
  }
  if (numer < INT32_MIN || numer > INT32_MAX || denom > INT32_MAX) return std::nullopt;
  Rational r;
  r.numer_ = static_cast<int32_t>(numer);
  r.denom_ = static_cast<int32_t>(denom);
  return r;
}

namespace {

// The game's sums never come near 32 bits; one that does is a fault in the game,
// never a value to wrap around.
Rational reduce_or_stop(int64_t numer, int64_t denom, std::string_view what) {
  auto r = Rational::try_make(numer, denom);
  if (!r) panic(what);
  return *r;
}

}  // namespace

Rational::Rational(int64_t numer, int64_t denom) {
  if (denom == 0) panic("denominator == 0");
  *this = reduce_or_stop(numer, denom, "attempt to make a fraction with overflow");
}

// Products of two 32-bit values stay below 2^62 in magnitude, so the 64-bit
// numerators and denominators below cannot overflow before the reduction.
Rational operator+(Rational a, Rational b) {
  return reduce_or_stop(int64_t{a.numer_} * b.denom_ + int64_t{b.numer_} * a.denom_, int64_t{a.denom_} * b.denom_,
                        "attempt to add with overflow");
}

Rational operator-(Rational a, Rational b) {
  return reduce_or_stop(int64_t{a.numer_} * b.denom_ - int64_t{b.numer_} * a.denom_, int64_t{a.denom_} * b.denom_,
                        "attempt to subtract with overflow");
}

Rational operator-(Rational a) {
  return reduce_or_stop(-int64_t{a.numer_}, a.denom_, "attempt to negate with overflow");
}

void write_display(std::string& out, Rational r) {
  if (r.denom() == 1) {
    fmt::format_to(std::back_inserter(out), "{}", r.numer());
  } else {
    fmt::format_to(std::back_inserter(out), "{}/{}", r.numer(), r.denom());
  }
}

void write_debug(std::string& out, Rational r) { write_display(out, r); }

}  // namespace tarnwick
