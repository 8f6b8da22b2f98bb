#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "text.h"

namespace tarnwick {

// An exact fraction, always in lowest terms with a positive denominator.
class Rational {
 public:
  constexpr Rational() = default;
  constexpr Rational(int32_t whole) : numer_(whole) {}  // NOLINT: a whole number is a fraction
  // Reduces; a zero denominator stops the program with "denominator == 0", and a
  // result that does not fit 32 bits stops it too (the game's sums never get near).
  Rational(int64_t numer, int64_t denom);

  // The same reduction for numbers from outside (a save file): none when the
  // denominator is zero or the reduced fraction does not fit 32 bits.
  static std::optional<Rational> try_make(int64_t numer, int64_t denom);

  constexpr int32_t numer() const { return numer_; }
  constexpr int32_t denom() const { return denom_; }

  // Truncated toward zero: -3/2 gives -1, 29/2 gives 14.
  constexpr int32_t whole_part() const { return numer_ / denom_; }
  float to_float() const { return static_cast<float>(numer_) / static_cast<float>(denom_); }
  constexpr bool is_integer() const { return denom_ == 1; }

  friend Rational operator+(Rational a, Rational b);
  friend Rational operator-(Rational a, Rational b);
  friend Rational operator-(Rational a);
  friend constexpr bool operator==(Rational a, Rational b) = default;
  friend constexpr std::strong_ordering operator<=>(Rational a, Rational b) {
    return int64_t{a.numer_} * b.denom_ <=> int64_t{b.numer_} * a.denom_;
  }

 private:
  int32_t numer_ = 0;
  int32_t denom_ = 1;
};

// "14", "29/2", "-1/2"
void write_debug(std::string& out, Rational r);
void write_display(std::string& out, Rational r);

}  // namespace tarnwick
