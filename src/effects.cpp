// The one way in which food, doses and attacks change the player, and dose use.
#include "effects.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "check.h"
#include "count.h"
#include "log.h"
#include "player.h"

namespace tarnwick {
namespace {

// However high the tolerance, a dose still counts for at least this much.
constexpr int32_t kMinimumDoseStrength = 15;

int32_t clamp_to_i32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A change that crosses a bound goes on in the new state with what is left of it
// once the bound is reached: c - (bound - v).
void change_mind(Mind& mind, int32_t change) {
  // Widened to 64 bits so that the sums and differences below cannot overflow for extreme changes.
  const int64_t c = change;
  switch (mind.kind) {
    case Mind::Kind::Sober: {
      const int64_t v = mind.value.to_int();
      const int64_t lo = mind.value.min.whole_part();
      if (v + c < lo) {
        // With lo 0, a value of 3 and a change of -10, three points bring the mind to the bound
        // and -7 is left, which is added to withdrawal's starting 15 to give 8.
        mind = Mind::withdrawal(RangedInt::make(15, Mind::kWithdrawalRange).add(clamp_to_i32(c - (lo - v))));
      } else {
        mind.value = mind.value.add(change);
      }
      break;
    }
    case Mind::Kind::Withdrawal: {
      const int64_t v = mind.value.to_int();
      const int64_t hi = mind.value.max.whole_part();
      if (v + c > hi) {
        // The mirror case: from 12 with hi 15, a change of 10 spends 3 on reaching the bound and
        // enters Sober at 7. Landing exactly on hi stays in Withdrawal.
        mind = Mind::sober(RangedInt::make(0, Mind::kSoberRange).add(clamp_to_i32(c - (hi - v))));
      } else {
        mind.value = mind.value.add(change);
      }
      break;
    }
    case Mind::Kind::High:
      // Nothing but a dose raises a High; food and hits can only bring it down.
      mind.value = mind.value.add(std::min(change, 0));
      break;
  }
}

void intoxicate(Player& player, const Modifier::Intoxication& dose) {
  const int32_t strength =
      clamp_to_i32(std::max<int64_t>(int64_t{dose.state_of_mind} - player.tolerance, kMinimumDoseStrength));
  if (player.mind.kind == Mind::Kind::High) {
    player.mind.value = player.mind.value.add(strength);
  } else {
    player.mind = Mind::high(RangedInt::make(std::min(strength, Mind::kHighRange.high), Mind::kHighRange));
  }
  player.tolerance = add_to_count(player.tolerance, dose.tolerance_increase);
}

constexpr int32_t kLargeBlastStrength = 100;

}  // namespace

void Player::take_effect(const Modifier& modifier) {
  Player& player = *this;
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, Modifier::Death>) {
          player.dead = true;
        } else if constexpr (std::is_same_v<M, Modifier::Panic>) {
          player.panic = player.panic.add(m.turns);
        } else if constexpr (std::is_same_v<M, Modifier::Stun>) {
          player.stun = player.stun.add(m.turns);
        } else if constexpr (std::is_same_v<M, Modifier::Attribute>) {
          player.will = player.will.add(m.will);
          change_mind(player.mind, m.state_of_mind);
        } else {
          intoxicate(player, m);
        }
      },
      modifier.value);

  // Close to an overdose the player starts to see beyond its sight.
  if (player.mind.kind == Mind::Kind::High) {
    // Only the two exact values count: with hi at 100, 99 uncovers the map and 98 shows monsters
    // and items, while 100 sets neither. A bonus set earlier is not cleared here.
    const int32_t v = player.mind.value.to_int();
    const int32_t hi = player.mind.value.max.whole_part();
    if (v == hi - 1) {
      player.bonus = Bonus::UncoverMap;
    } else if (v == hi - 2) {
      player.bonus = Bonus::SeeMonstersAndItems;
    }
  }
}

void use_dose(Player& player, std::unique_ptr<AreaAnimation>& explosion, const Item& item) {
  TW_DEBUG(game, "Using dose");
  const auto* dose = std::get_if<Modifier::Intoxication>(&item.modifier.value);
  // This must come before dose is dereferenced below; it also keeps food out of the default case
  // of the switch.
  TW_ASSERT(dose != nullptr && item.kind != ItemKind::Food, "a dose item intoxicates");
  player.take_effect(item.modifier);

  // The blast follows the item's own strength, whatever the tolerance.
  const bool large = dose->state_of_mind > kLargeBlastStrength;
  // A strength of 100 still gives the small blast, radius 4 in 300 ms; 101 gives radius 6 in 500
  // ms. The steps match the number of radii from 2 up to the maximum, both included, so a changed
  // radius needs a changed step count.
  const int32_t max_radius = large ? 6 : 4;
  const int32_t steps = large ? 5 : 3;
  const Duration duration = Duration::from_millis(static_cast<uint64_t>(steps) * 100);
  const Point center = player.pos;
  constexpr int32_t initial_radius = 2;
  switch (item.kind) {
    case ItemKind::CardinalDose:
      explosion = std::make_unique<CardinalExplosion>(center, initial_radius, max_radius, steps, duration,
                                                      kExplosionColor, kExplosionLineColor);
      break;
    case ItemKind::DiagonalDose:
      explosion = std::make_unique<DiagonalExplosion>(center, initial_radius, max_radius, steps, duration,
                                                      kExplosionColor, kExplosionLineColor);
      break;
    default:
      explosion =
          std::make_unique<SquareExplosion>(center, initial_radius, max_radius, steps, duration, kExplosionColor);
      break;
  }
}

// Radius 1 to 2 in two steps of 100 ms. The caller owns the result and decides what happens to a
// blast already running.
std::unique_ptr<AreaAnimation> food_blast(Point center) {
  return std::make_unique<SquareExplosion>(center, 1, 2, 2, Duration::from_millis(200), kExplosionColor);
}

}  // namespace tarnwick
