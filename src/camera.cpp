#include "camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "log.h"

namespace tarnwick {
namespace {

constexpr float kTileSizePx = 21.0f;
constexpr Duration kPanTime = Duration::from_millis(400);
constexpr int32_t kControlsHintEdge = 10;

constexpr Color kExhaustedFade{0, 0, 0};
constexpr Color kOverdosedFade{255, 255, 255};
constexpr Color kLostFade{208, 70, 72};

}  // namespace

Color fade_color(CauseOfDeath cause) {
  switch (cause) {
    case CauseOfDeath::Exhausted: return kExhaustedFade;
    case CauseOfDeath::Overdosed: return kOverdosedFade;
    case CauseOfDeath::LostWill:
    case CauseOfDeath::Defeated: return kLostFade;
  }
  return kLostFade;
}

void update_pan(State& state, Duration dt) {
  state.pan_timer.update(dt);
  // An idle camera takes this branch too, so view_position is reset to pan_to each frame; a view
  // moved without also setting pan_to would jump back.
  if (state.pan_timer.finished()) {
    state.view_position = state.pan_to;
    state.pan_offset_px = Point::zero();
    return;
  }
  const float p = state.pan_timer.percentage_elapsed();
  // The sine over a quarter turn starts fast and slows towards the target. view_position stays at
  // pan_from meanwhile: panning from x 10 to 14, the offset at half time is -4 * 0.707 * 21, cut
  // to -59 pixels.
  const float a = p < 0.0f ? 0.0f : std::min(1.0f, p) * std::numbers::pi_v<float> / 2.0f;
  const float s = static_cast<float>(std::sin(static_cast<double>(a)));
  const auto offset = [s](int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<float>(from - to) * s * kTileSizePx);
  };
  state.pan_offset_px = {offset(state.pan_from.x, state.pan_to.x), offset(state.pan_from.y, state.pan_to.y)};
}

void check_game_over(State& state, bool alive_at_start) {
  const Player& player = state.player;
  // Requiring a player alive at the frame's start keeps later frames from restarting the fade.
  if (!alive_at_start || player.invincible || player.alive()) return;
  const std::optional<CauseOfDeath> cause = player.cause_of_death();
  // The same darkening the map view gives a player in withdrawal, so the fade
  // starts from what is already on the screen.
  const float f =
      player.mind.kind == Mind::Kind::Withdrawal ? player.mind.value.percent() * 0.5f + 0.45f : 1.0f;
  state.game_over = true;
  state.endgame_after_fade = true;
  state.screen_fade = ScreenFade{
      .color = fade_color(cause.value_or(CauseOfDeath::Defeated)),
      .fade_out = Duration::from_millis(2500),
      .wait = Duration::from_millis(200),
      .fade_in = Duration::from_millis(300),
      .timer = Timer::new_elapsed(Duration::from_millis(2500), 1.0f - f),
      .phase = FadePhase::FadeOut,
  };
  TW_DEBUG(game, "Game real time: {:?}", state.clock);
}

void update_camera(State& state) {
  // Only a hand-made file starts a game with the camera this far off; a step away
  // from there must not leave a game that no longer loads back.
  const auto too_far = [&](Point p) {
    return std::max(std::abs(int64_t{p.x} - state.player.pos.x), std::abs(int64_t{p.y} - state.player.pos.y)) >
           kFarthestView;
  };
  if (too_far(state.view_position) || too_far(state.pan_from) || too_far(state.pan_to)) {
    state.view_position = state.pan_from = state.pan_to = state.player.pos;
    state.pan_timer.remaining = Duration{};
    state.pan_offset_px = Point::zero();
  }
  const Point half = {state.map_size.x / 2, state.map_size.y / 2};
  const Point screen = half - state.view_position + state.player.pos;
  if (state.pan_timer.finished()) {
    const int32_t m = state.player.sight_radius();
    const bool inside = m <= screen.x && screen.x < state.map_size.x - m && m <= screen.y &&
                        screen.y < state.map_size.y - m;
    if (!inside) {
      state.pan_timer = Timer::make(kPanTime);
      state.pan_from = state.view_position;
      state.pan_to = state.player.pos;
    }
  }
  if (screen.x < kControlsHintEdge || screen.y < kControlsHintEdge ||
      state.map_size.x - screen.x < kControlsHintEdge || state.map_size.y - screen.y < kControlsHintEdge) {
    state.show_controls = false;
  }
}

}  // namespace tarnwick
