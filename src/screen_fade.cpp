/*
 * Turns a fade and its phase into debug text, appended to the caller's string.
 */
#include "screen_fade.h"

#include <array>
#include <string_view>

namespace tarnwick {

void write_debug(std::string& out, FadePhase phase) {
  // Indexed by the phase's number, so 2 gives "FadeIn"; the names must keep the enum's order.
  static constexpr std::array<std::string_view, kFadePhaseCount> kNames = {"FadeOut", "Wait", "FadeIn", "Done"};
  out += kNames[static_cast<uint32_t>(phase)];
}

void write_debug(std::string& out, const ScreenFade& fade) {
  RecordText(out, "ScreenFade")
      .field("color", fade.color)
      .field("fade_out", fade.fade_out)
      .field("wait", fade.wait)
      .field("fade_in", fade.fade_in)
      .field("timer", fade.timer)
      .field("phase", fade.phase)
      .finish();
}

}  // namespace tarnwick
