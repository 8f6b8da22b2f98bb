// Text forms of the small value types.
#include "check.h"
#include "color.h"
#include "point.h"
#include "timer.h"

namespace tarnwick {

void write_debug(std::string& out, Point p) { fmt::format_to(std::back_inserter(out), "Point{{x: {}, y: {}}}", p.x, p.y); }

void write_display(std::string& out, Point p) { fmt::format_to(std::back_inserter(out), "({}, {})", p.x, p.y); }

void write_debug(std::string& out, Color c) {
  RecordText(out, "Color").field("r", c.r).field("g", c.g).field("b", c.b).finish();
}

void write_debug(std::string& out, ColorAlpha c) {
  RecordText(out, "ColorAlpha").field("rgb", c.rgb).field("alpha", c.alpha).finish();
}

namespace {

// The value in units of `unit_nanos`, with the fraction's trailing zeros dropped.
void write_in_unit(std::string& out, uint64_t secs, uint32_t nanos, uint64_t unit_nanos, std::string_view suffix) {
  // Whole units and the remainder in nanoseconds; seconds may be large, so split.
  uint64_t whole;
  uint64_t rest;
  if (unit_nanos == Duration::kNanosPerSec) {
    whole = secs;
    rest = nanos;
  } else {
    whole = nanos / unit_nanos;  // below one second here
    rest = nanos % unit_nanos;
  }
  fmt::format_to(std::back_inserter(out), "{}", whole);
  if (rest != 0) {
    int digits = 0;
    for (uint64_t u = unit_nanos; u > 1; u /= 10) ++digits;
    std::string frac = fmt::format("{:0{}}", rest, digits);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += '.';
    out += frac;
  }
  out += suffix;
}

}  // namespace

void write_display(std::string& out, Duration d) {
  if (d.secs > 0) {
    write_in_unit(out, d.secs, d.nanos, Duration::kNanosPerSec, "s");
  } else if (d.nanos >= 1'000'000) {
    write_in_unit(out, 0, d.nanos, 1'000'000, "ms");
  } else if (d.nanos >= 1'000) {
    write_in_unit(out, 0, d.nanos, 1'000, "\u00b5s");
  } else {
    fmt::format_to(std::back_inserter(out), "{}ns", d.nanos);
  }
}

void write_debug(std::string& out, Duration d) { write_display(out, d); }

void write_debug(std::string& out, const Timer& t) {
  RecordText(out, "Timer").field("total", t.total).field("remaining", t.remaining).finish();
}

Timer Timer::new_elapsed(Duration d, float elapsed_percent) {
  TW_ASSERT(elapsed_percent >= 0.0f, "elapsed_percent >= 0.0");
  TW_ASSERT(elapsed_percent <= 1.0f, "elapsed_percent <= 1.0");
  const float current_ms = (1.0f - elapsed_percent) * static_cast<float>(d.as_millis());
  TW_ASSERT(current_ms >= 0.0f, "current_ms >= 0.0");
  // Single precision can round a long span's milliseconds up; a timer never holds
  // more than its total.
  const Duration remaining = Duration::from_millis(static_cast<uint64_t>(current_ms));
  return {d, remaining > d ? d : remaining};
}

}  // namespace tarnwick
