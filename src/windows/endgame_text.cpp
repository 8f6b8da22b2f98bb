/*
 * Turns the player's final condition and the game's counters into the strings of the end screen.
 * endgame_text fills one EndgameText, taking the cause from endgame_cause_line and the tip from
 * endgame_tip, which draws from whatever pool endgame_tip_pool picks. EndgameText::items then
 * arranges those strings as flow rows that point back into the object.
 */
#include "windows/endgame_text.h"

#include <fmt/format.h>

#include "log.h"
#include "state.h"
#include "windows/endgame_tips.h"

namespace tarnwick {

std::string endgame_cause_line(const Player& player) {
  const std::optional<CauseOfDeath> cause = player.cause_of_death();
  if (!cause) return {};
  // A cause that names its monster falls back to the bare cause without one: an
  // invincible player can win with its Will spent, and a hand-made save can hold
  // anything.
  const auto with_monster = [&](std::string_view bare, std::string_view joiner) {
    // The joiner goes together with the monster, so the line reads "Exhausted" and not "Exhausted
    // because of".
    if (!player.perpetrator) return std::string(bare);
    const MonsterKind kind = player.perpetrator->kind;
    return fmt::format("{} {} {} ({})", bare, joiner, end_screen_name(kind), glyph(kind));
  };
  switch (*cause) {
    case CauseOfDeath::Overdosed:
      return "Overdosed";
    case CauseOfDeath::Exhausted:
      return with_monster("Exhausted", "because of");
    case CauseOfDeath::LostWill:
      return with_monster("Lost all Will", "due to");
    case CauseOfDeath::Defeated:
      return with_monster("Defeated", "by");
  }
  return {};
}

// The order of the tests decides ties: with Withdrawal and Will both at their minimum, the player
// gets a withdrawal tip, not a Will tip.
std::span<const std::string_view> endgame_tip_pool(const Player& player) {
  const Mind& mind = player.mind;
  if (mind.kind == Mind::Kind::High && mind.value.is_max()) return endgame_tips::kOverdose;
  if (mind.kind == Mind::Kind::Withdrawal && mind.value.is_min()) {
    return player.perpetrator ? endgame_tips::kHunger : endgame_tips::kFood;
  }
  // Spent Will without a perpetrator falls through to the general pool.
  if (player.will.is_min() && player.perpetrator) return endgame_tips::kWill;
  return endgame_tips::kGeneral;
}

std::string_view endgame_tip(const Player& player, Isaac32 rng) {
  // No pool is empty, so size() - 1 below cannot wrap around.
  const std::span<const std::string_view> pool = endgame_tip_pool(player);
  // A pool of one still makes its draw.
  return pool[rng.range_u64(0, pool.size() - 1)];
}

EndgameText endgame_text(const State& state) {
  const Player& player = state.player;
  EndgameText text;
  if (state.outcome == Outcome::Won) {
    // A mismatch is only logged; the screen is still built from the state as it stands.
    if (!player.alive()) TW_WARN(endgame, "The player appears to be dead on victory screen.");
    if (player.cause_of_death()) TW_WARN(endgame, "The player has active cause of dead on victory screen.");
    text.header = endgame_tips::kWonHeader;
  } else {
    text.header = endgame_tips::kLostHeader;
  }
  text.cause = endgame_cause_line(player);
  text.turns = fmt::format("Turns: {}", state.turn);
  text.streak = fmt::format("Longest High streak: {} turns", player.longest_high_streak);
  size_t doses = 0;
  // Whatever is not Food counts as a dose: one Food and two StrongDose items give 2.
  for (const Item& item : player.inventory) doses += item.kind != ItemKind::Food ? 1 : 0;
  text.doses = doses > 0 ? fmt::format("Carrying {} doses", doses) : std::string(endgame_tips::kNoDosesLine);
  text.tip = fmt::format("Tip: {}", endgame_tip(player, state.rng));
  return text;
}

// The items hold views, so this object has to outlive them and stay unchanged while they are in
// use.
std::array<TextItem, 11> EndgameText::items() const {
  using namespace text_item;
  return {
      Centered{header}, Centered{cause}, EmptySpace{2}, Centered{turns}, Empty{}, Centered{streak},
      Empty{},          Centered{doses}, EmptySpace{2}, Paragraph{tip},  EmptySpace{2},
  };
}

}  // namespace tarnwick
