/*
 * Works out from the player's current values what has killed it and how far it sees, and writes
 * the player and its enums as debug text. Neither answer is stored, so a change to mind, will or
 * the dead flag shows in the next call. The enum writers look their names up by the enum's number.
 */
#include "player.h"

#include <array>
#include <string_view>

namespace tarnwick {

namespace {

// The order must follow the enumerators' numbers, which index these tables; at() throws for a
// number past the end.
constexpr std::array<std::string_view, 3> kMindNames = {"Withdrawal", "Sober", "High"};
constexpr std::array<std::string_view, 3> kBonusNames = {"None", "SeeMonstersAndItems", "UncoverMap"};
constexpr std::array<std::string_view, 4> kCauseNames = {"Exhausted", "Overdosed", "LostWill", "Defeated"};

}  // namespace

// When several conditions hold, the first one tested is reported: High at its maximum with will at
// its minimum gives Overdosed. A Sober mind is deadly at neither end.
std::optional<CauseOfDeath> Player::cause_of_death() const {
  if (mind.kind == Mind::Kind::Withdrawal && mind.value.is_min()) return CauseOfDeath::Exhausted;
  if (mind.kind == Mind::Kind::High && mind.value.is_max()) return CauseOfDeath::Overdosed;
  if (will.is_min()) return CauseOfDeath::LostWill;
  if (dead) return CauseOfDeath::Defeated;
  return std::nullopt;
}

int32_t Player::sight_radius() const {
  const RangedInt& v = mind.value;
  // For High, 80 / 2 = 40, so 40 gives radius 8 and 39 gives 7. For Withdrawal, 15 / 2 = 7, so 7
  // gives 5 and 6 gives 4.
  int32_t half = (v.max.whole_part() - v.min.whole_part()) / 2;
  bool upper_half = v.to_int() >= half;
  switch (mind.kind) {
    case Mind::Kind::Sober:
      return 6;
    case Mind::Kind::High:
      return upper_half ? 8 : 7;
    case Mind::Kind::Withdrawal:
      return upper_half ? 5 : 4;
  }
  return 6;
}

void write_debug(std::string& out, Mind::Kind kind) { out += kMindNames.at(static_cast<size_t>(kind)); }

void write_debug(std::string& out, const Mind& mind) { write_tuple_debug(out, kMindNames.at(static_cast<size_t>(mind.kind)), mind.value); }

void write_debug(std::string& out, Bonus bonus) { out += kBonusNames.at(static_cast<size_t>(bonus)); }

void write_debug(std::string& out, CauseOfDeath cause) { out += kCauseNames.at(static_cast<size_t>(cause)); }

void write_debug(std::string& out, const Player& p) {
  RecordText(out, "Player")
      .field("mind", p.mind)
      .field("will", p.will)
      .field("tolerance", p.tolerance)
      .field("panic", p.panic)
      .field("stun", p.stun)
      .field("pos", p.pos)
      .field("inventory", p.inventory)
      .field("anxiety_counter", p.anxiety_counter)
      .field("bonus", p.bonus)
      .field("bonuses", p.bonuses)
      .field("current_high_streak", p.current_high_streak)
      .field("longest_high_streak", p.longest_high_streak)
      .field("dead", p.dead)
      .field("invincible", p.invincible)
      .field("perpetrator", p.perpetrator)
      .field("base_max_ap", p.base_max_ap)
      .field("ap", p.ap)
      .finish();
}

}  // namespace tarnwick
