#pragma once
#include <compare>
#include <cstdint>
#include <string>

#include "text.h"

namespace tarnwick {

// A span of time: whole seconds and the nanoseconds below one second.
struct Duration {
  uint64_t secs = 0;
  uint32_t nanos = 0;

  static constexpr uint32_t kNanosPerSec = 1'000'000'000;

  static constexpr Duration from_millis(uint64_t ms) {
    return {ms / 1000, static_cast<uint32_t>((ms % 1000) * 1'000'000)};
  }
  static constexpr Duration from_micros(uint64_t us) {
    return {us / 1'000'000, static_cast<uint32_t>((us % 1'000'000) * 1000)};
  }
  static constexpr Duration from_nanos(uint64_t ns) {
    return {ns / kNanosPerSec, static_cast<uint32_t>(ns % kNanosPerSec)};
  }
  static constexpr Duration from_secs(uint64_t s) { return {s, 0}; }

  constexpr uint64_t as_millis() const { return secs * 1000 + nanos / 1'000'000; }
  constexpr bool is_zero() const { return secs == 0 && nanos == 0; }

  friend constexpr Duration operator+(Duration a, Duration b) {
    uint64_t n = uint64_t{a.nanos} + b.nanos;
    return {a.secs + b.secs + n / kNanosPerSec, static_cast<uint32_t>(n % kNanosPerSec)};
  }
  // No caller subtracts a longer span from a shorter one; this one floors at zero.
  friend constexpr Duration operator-(Duration a, Duration b) {
    if (a <= b) return {};
    if (a.nanos >= b.nanos) return {a.secs - b.secs, a.nanos - b.nanos};
    return {a.secs - b.secs - 1, a.nanos + kNanosPerSec - b.nanos};
  }
  constexpr Duration& operator+=(Duration o) { return *this = *this + o; }
  friend constexpr bool operator==(Duration, Duration) = default;
  friend constexpr auto operator<=>(Duration, Duration) = default;
};

// "83.4s", "2.5ms", "900ns", "1.5µs"
void write_display(std::string& out, Duration d);
void write_debug(std::string& out, Duration d);

struct Timer {
  Duration total;
  Duration remaining;

  static constexpr Timer make(Duration d) { return {d, d}; }
  // A timer of that length that has already run for the given fraction.
  static Timer new_elapsed(Duration d, float elapsed_percent);

  constexpr void update(Duration dt) { remaining = dt > remaining ? Duration{} : remaining - dt; }
  constexpr bool finished() const { return remaining.is_zero(); }
  // 1 - remaining / total in whole milliseconds; not clamped.
  float percentage_elapsed() const {
    return 1.0f - static_cast<float>(remaining.as_millis()) / static_cast<float>(total.as_millis());
  }

  friend constexpr bool operator==(const Timer&, const Timer&) = default;
};

void write_debug(std::string& out, const Timer& t);

}  // namespace tarnwick
