#pragma once
// The player's character and the test that decides whether it is still alive.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "item.h"
#include "monster.h"
#include "point.h"
#include "ranged_int.h"
#include "text.h"

namespace tarnwick {

// The state of mind with its value inside that state's range. Every state carries
// the same payload, so it is a tag and one value; the tag is the save file's number.
struct Mind {
  enum class Kind : uint32_t {
    Withdrawal = 0,
    Sober = 1,
    High = 2,
  };

  Kind kind = Kind::Sober;
  RangedInt value;

  // Each state's value keeps to its own range.
  static constexpr InclusiveRange kWithdrawalRange{0, 15};
  static constexpr InclusiveRange kSoberRange{0, 20};
  static constexpr InclusiveRange kHighRange{0, 80};
  static constexpr InclusiveRange range_of(Kind kind) {
    switch (kind) {
      case Kind::Withdrawal: return kWithdrawalRange;
      case Kind::Sober: return kSoberRange;
      case Kind::High: return kHighRange;
    }
    return kSoberRange;
  }

  static Mind withdrawal(RangedInt value) { return {Kind::Withdrawal, value}; }
  static Mind sober(RangedInt value) { return {Kind::Sober, value}; }
  static Mind high(RangedInt value) { return {Kind::High, value}; }

  friend bool operator==(const Mind&, const Mind&) = default;
};

// What the player sees beyond its sight radius while High.
enum class Bonus : uint32_t {
  None = 0,
  SeeMonstersAndItems = 1,
  UncoverMap = 2,
};

// Not stored: computed from the player whenever it is needed.
enum class CauseOfDeath : uint32_t {
  Exhausted = 0,
  Overdosed = 1,
  LostWill = 2,
  Defeated = 3,
};

struct Player {
  Mind mind;
  RangedInt will;
  int32_t tolerance = 0;
  RangedInt panic;  // turns of random movement; the whole part counts
  RangedInt stun;   // turns of standing still; the whole part counts
  Point pos;
  std::vector<Item> inventory;  // in the order picked up
  RangedInt anxiety_counter;
  Bonus bonus = Bonus::None;
  std::vector<CompanionBonus> bonuses;
  int32_t current_high_streak = 0;
  int32_t longest_high_streak = 0;
  bool dead = false;
  bool invincible = false;
  std::optional<Monster> perpetrator;
  int32_t base_max_ap = 0;
  int32_t ap = 0;

  // The first deadly condition that holds, in a fixed order; invincibility plays no part.
  std::optional<CauseOfDeath> cause_of_death() const;
  // Every rule that asks whether the player lives asks this.
  bool alive() const { return invincible || !cause_of_death(); }
  int32_t sight_radius() const;
  // Whether one of the accompanying companions gives this bonus.
  bool has_bonus(CompanionBonus wanted) const {
    return std::find(bonuses.begin(), bonuses.end(), wanted) != bonuses.end();
  }

  // The one way food, doses and attacks change the player (effects.cpp).
  void take_effect(const Modifier& modifier);

  friend bool operator==(const Player&, const Player&) = default;
};

void write_debug(std::string& out, Mind::Kind kind);
// "Withdrawal(15 in <0..15>)"
void write_debug(std::string& out, const Mind& mind);
void write_debug(std::string& out, Bonus bonus);
void write_debug(std::string& out, CauseOfDeath cause);
void write_debug(std::string& out, const Player& player);

}  // namespace tarnwick
