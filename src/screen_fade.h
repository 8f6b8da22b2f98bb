#pragma once
// The fade that ends a lost game: out to a colour, a pause, and back in.
#include <cstdint>
#include <string>

#include "color.h"
#include "timer.h"

namespace tarnwick {

// Saved as its number; "no fade" is an absent fade, not a fifth phase.
enum class FadePhase : uint32_t {
  FadeOut = 0,
  Wait = 1,
  FadeIn = 2,
  Done = 3,
};
inline constexpr uint32_t kFadePhaseCount = 4;

void write_debug(std::string& out, FadePhase phase);

struct ScreenFade {
  Color color;
  // The lengths of the three phases.
  Duration fade_out;
  Duration wait;
  Duration fade_in;
  // Counts down the current phase.
  Timer timer;
  FadePhase phase = FadePhase::FadeOut;

  friend bool operator==(const ScreenFade&, const ScreenFade&) = default;
};

void write_debug(std::string& out, const ScreenFade& fade);

}  // namespace tarnwick
