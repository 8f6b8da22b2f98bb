/*
 * Passes a new game to the back end by moving one owning pointer into a RunningState and out
 * again, beside the out-of-line pieces of State.
 */
#include "state.h"

#include <array>
#include <string_view>

#include "animation.h"
#include "check.h"

namespace tarnwick {

void write_debug(std::string& out, Outcome outcome) {
  static constexpr std::array<std::string_view, kOutcomeCount> kNames = {"NotWon", "Won"};
  // The enum value is the index, so Won (1) gives "Won"; kNames must keep the enum's order.
  out += kNames[static_cast<uint32_t>(outcome)];
}

static_assert(std::tuple_size_v<decltype(std::declval<const State&>().saved_fields())> == State::kSavedFieldCount);

// state.h only forward-declares AreaAnimation, and destroying the unique_ptr to it needs the full
// type.
State::State() = default;
State::~State() = default;
State::State(State&&) noexcept = default;
State& State::operator=(State&&) noexcept = default;

RunningState RunningState::new_game(std::unique_ptr<State> state) {
  TW_ASSERT(state != nullptr, "state != nullptr");
  return RunningState(Kind::NewGame, std::move(state));
}

std::unique_ptr<State> RunningState::take_state() {
  TW_ASSERT(kind_ == Kind::NewGame && state_ != nullptr, "kind == RunningState::NewGame");
  // Leaves state_ null while kind_ stays NewGame, so a second call fails the assertion.
  return std::move(state_);
}

}  // namespace tarnwick
