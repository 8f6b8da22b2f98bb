#pragma once
// The end screen's text: how the game ended, a few numbers about it, and a tip
// chosen from a pool that fits the way it was lost.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "player.h"
#include "rng.h"
#include "text_flow.h"

namespace tarnwick {

struct State;

// "Overdosed", "Exhausted because of Hunger (h)", ...; empty when nothing deadly holds.
std::string endgame_cause_line(const Player& player);

// The pool follows the player's state, not the outcome.
std::span<const std::string_view> endgame_tip_pool(const Player& player);

// Takes the generator by value: the draw comes from a copy, so the game's own
// generator never moves and the screen shows the same tip in every frame.
std::string_view endgame_tip(const Player& player, Isaac32 rng);

// The lines of one frame's end screen; the flow items borrow from it.
struct EndgameText {
  std::string_view header;
  std::string cause;
  std::string turns;
  std::string streak;
  std::string doses;
  std::string tip;

  // The eleven rows of the end screen's flow, borrowing these strings.
  std::array<TextItem, 11> items() const;
};

EndgameText endgame_text(const State& state);

}  // namespace tarnwick
