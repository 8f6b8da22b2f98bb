/*
 * Checks how effects change the player. take_effect applies a Modifier to the mind, will,
 * tolerance, bonus and counters, while use_dose does this for a dose item and also leaves an
 * explosion in the caller's pointer. The mind is in one of three states, each with its own range
 * and an exact rational value, so many rows look at what happens at the end of a range. Tables
 * pair a starting state with the expected result and build a new player for each row, so no row
 * depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects.h"
#include "player.h"

namespace tarnwick {
namespace {

// These three helpers fix the range of each state: 0 to 15 for withdrawal, 0 to 20 for sober and 0
// to 80 for high. Starting and expected values share them, so a row only has to give the value.
Mind withdrawal(Rational v) { return Mind::withdrawal({v, 0, 15}); }
Mind sober(Rational v) { return Mind::sober({v, 0, 20}); }
Mind high(Rational v) { return Mind::high({v, 0, 80}); }

// Will starts at 2 out of 6, so a loss of one shows up without being hidden by the lower bound.
// Panic and stun start at 0, so what an effect adds can be read off directly.
Player player_with(Mind mind, int32_t tolerance = 0) {
  Player p;
  p.mind = mind;
  p.will = RangedInt::make(2, {0, 6});
  p.tolerance = tolerance;
  p.panic = RangedInt::make(0, {0, 10});
  p.stun = RangedInt::make(0, {0, 10});
  p.anxiety_counter = RangedInt::make(0, {0, 7});
  return p;
}

// The first number of an Attribute changes will and the second changes the mind.
const Modifier kFood = Modifier::Attribute{0, 10};
const Modifier kHungerHit = Modifier::Attribute{0, -20};
const Modifier kAnxietyHit = Modifier::Attribute{-1, 0};

struct MindCase {
  const char* name;
  Mind before;
  Modifier modifier;
  Mind after;
};

// A change that crosses a bound carries what is left of it past the bound.
TEST(TakeEffectTest, MindTransitions) {
  // Withdrawal 10 plus 10 is 20, which is 5 past the bound of 15, hence Sober 5. Downwards, Sober
  // 18 minus 20 is 2 below zero, hence Withdrawal 15 - 2 = 13. Landing exactly on a bound does not
  // change the state. A crossing drops the fraction first, so 29/2 counts as 14 and gives Sober 9,
  // but a change within the state keeps it.
  const MindCase cases[] = {
      {"food at Withdrawal 10", withdrawal(10), kFood, sober(5)},
      {"food at Withdrawal 14", withdrawal(14), kFood, sober(9)},
      {"food at Withdrawal 29/2 uses the whole value", withdrawal(Rational(29, 2)), kFood, sober(9)},
      {"food at Withdrawal 5 reaches the bound exactly", withdrawal(5), kFood, withdrawal(15)},
      {"food at Withdrawal 15 goes to Sober 10", withdrawal(15), kFood, sober(10)},
      {"hunger at Sober 18", sober(18), kHungerHit, withdrawal(13)},
      {"hunger at Sober 3", sober(3), kHungerHit, withdrawal(0)},
      {"hunger at Sober 20 reaches the bound exactly", sober(20), kHungerHit, sober(0)},
      {"three down at Sober 3 stays Sober", sober(3), Modifier::Attribute{0, -3}, sober(0)},
      {"five up at Withdrawal 10 stays Withdrawal", withdrawal(10), Modifier::Attribute{0, 5}, withdrawal(15)},
      {"food at Sober 15 clamps", sober(15), kFood, sober(20)},
      {"food at Sober 1/2 keeps the fraction", sober(Rational(1, 2)), kFood, sober(Rational(21, 2))},
      {"food while High changes nothing", high(50), kFood, high(50)},
      {"hunger while High lowers it", high(50), kHungerHit, high(30)},
      {"hunger while High 10 clamps at 0", high(10), kHungerHit, high(0)},
  };
  for (const MindCase& c : cases) {
    Player p = player_with(c.before);
    p.take_effect(c.modifier);
    EXPECT_EQ(p.mind, c.after) << c.name << ": got " << debug_text(p.mind);
    // The first number of the modifier is 0 in every row, so will must stay where it started.
    EXPECT_EQ(p.will, RangedInt::make(2, {0, 6})) << c.name;
  }
}

TEST(TakeEffectTest, AnxietyHitTakesWillInEveryState) {
  for (Mind mind : {withdrawal(7), sober(7), high(7)}) {
    Player p = player_with(mind);
    p.take_effect(kAnxietyHit);
    EXPECT_EQ(p.will, RangedInt::make(1, {0, 6}));
    // A mind change of 0 must leave both the state and the value alone.
    EXPECT_EQ(p.mind, mind);
  }
}

struct DoseCase {
  const char* name;
  Mind before;
  int32_t tolerance;
  int32_t strength;
  Mind after;
  Bonus bonus;
};

TEST(TakeEffectTest, Intoxication) {
  // The gain is strength minus tolerance, but at least 15: strength 20 at tolerance 10 gives 15. A
  // player who is not high yet starts from 0, so Sober 7 with 65 becomes High 65; one who is high
  // adds the gain, so 63 + 15 = 78. The bonus depends on the value reached: 78 shows monsters and
  // items, 79 uncovers the map, and 80 gives nothing.
  const DoseCase cases[] = {
      {"sober, 65 at tolerance 0", sober(7), 0, 65, high(65), Bonus::None},
      {"withdrawal at its end, 65", withdrawal(0), 0, 65, high(65), Bonus::None},
      {"strength never below 15", sober(7), 10, 20, high(15), Bonus::None},
      {"strong dose lands on 80", withdrawal(15), 0, 205, high(80), Bonus::None},
      {"second dose overdoses", high(70), 60, 70, high(80), Bonus::None},
      {"High 63 plus 15 sees monsters", high(63), 60, 70, high(78), Bonus::SeeMonstersAndItems},
      {"High 64 plus 15 uncovers the map", high(64), 60, 70, high(79), Bonus::UncoverMap},
      {"sober onto 79", sober(1), 1, 80, high(79), Bonus::UncoverMap},
  };
  for (const DoseCase& c : cases) {
    Player p = player_with(c.before, c.tolerance);
    p.take_effect(Modifier::Intoxication{c.strength, 3});
    EXPECT_EQ(p.mind, c.after) << c.name << ": got " << debug_text(p.mind);
    EXPECT_EQ(p.bonus, c.bonus) << c.name;
    // The 3 is the tolerance increase carried by the dose. It counts only for later doses: 65 at
    // tolerance 0 still gives the full 65.
    EXPECT_EQ(p.tolerance, c.tolerance + 3) << c.name;
  }
}

TEST(TakeEffectTest, BonusIsNeverReset) {
  Player p = player_with(high(64));
  p.take_effect(Modifier::Intoxication{15, 1});
  ASSERT_EQ(p.bonus, Bonus::UncoverMap);
  p.take_effect(kHungerHit);  // High 59: no rule touches the bonus
  EXPECT_EQ(p.bonus, Bonus::UncoverMap);
  // Tolerance has grown to 1 by now, but the minimum gain still makes this dose worth 15.
  p.take_effect(Modifier::Intoxication{15, 1});  // 74
  p.take_effect(Modifier::Intoxication{15, 1});  // 80, an overdose
  EXPECT_EQ(p.mind, high(80));
  EXPECT_EQ(p.bonus, Bonus::UncoverMap);
}

TEST(TakeEffectTest, DeathPanicAndStun) {
  Player p = player_with(high(79));
  p.take_effect(Modifier::Death{});
  EXPECT_TRUE(p.dead);
  EXPECT_EQ(p.bonus, Bonus::UncoverMap);

  p.panic = RangedInt::make(8, {0, 10});
  // 8 + 4 would be 12, so panic stops at its upper bound of 10. The player is already marked dead
  // here, and the counters still change.
  p.take_effect(Modifier::Panic{4});
  EXPECT_EQ(p.panic, RangedInt::make(10, {0, 10}));
  p.take_effect(Modifier::Stun{4});
  EXPECT_EQ(p.stun, RangedInt::make(4, {0, 10}));
}

struct BlastCase {
  ItemKind kind;
  int32_t strength;
  int32_t max_radius;
  int32_t steps;
  uint64_t millis;
  // True for the two kinds whose blast must not be a SquareExplosion.
  bool cross;
};

TEST(UseDoseTest, BlastFollowsTheItemsOwnStrength) {
  // The larger blast starts above strength 100: 100 gives radius 4, 101 gives 6. Growing from
  // radius 2 to 4 passes through 3 sizes and from 2 to 6 through 5, at 100 milliseconds each.
  const BlastCase cases[] = {
      {ItemKind::Dose, 70, 4, 3, 300, false},
      {ItemKind::Dose, 100, 4, 3, 300, false},
      {ItemKind::Dose, 101, 6, 5, 500, false},
      {ItemKind::StrongDose, 205, 6, 5, 500, false},
      {ItemKind::CardinalDose, 130, 6, 5, 500, true},
      {ItemKind::DiagonalDose, 90, 4, 3, 300, true},
  };
  for (const BlastCase& c : cases) {
    // A high tolerance changes the high, not the blast.
    Player p = player_with(sober(5), 90);
    // A position away from the origin, with unequal coordinates of different sign, shows whether
    // the blast is really centred on the player.
    p.pos = {7, -3};
    std::unique_ptr<AreaAnimation> explosion;
    use_dose(p, explosion, Item{c.kind, Modifier::Intoxication{c.strength, 2}, 2});
    // Tolerance 90 reduces 130 to 40, while 101 falls to the minimum of 15 and 205 stops at 80.
    // The radius below must still follow the full strength.
    EXPECT_EQ(p.mind, high(std::clamp(c.strength - 90, 15, 80)));
    EXPECT_EQ(p.tolerance, 92);
    // The cast gives null both for an empty pointer and for another kind of animation, so one
    // check covers both.
    const auto* blast = dynamic_cast<const Explosion*>(explosion.get());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->center, (Point{7, -3}));
    EXPECT_EQ(blast->max_radius, c.max_radius) << c.strength;
    EXPECT_EQ(blast->steps, c.steps);
    EXPECT_EQ(blast->radius, 2);
    EXPECT_EQ(blast->initial_radius, 2);
    EXPECT_EQ(blast->timer, Timer::make(Duration::from_millis(c.millis)));
    EXPECT_EQ(blast->color, (Color{109, 194, 202}));
    EXPECT_EQ(dynamic_cast<const SquareExplosion*>(blast) == nullptr, c.cross);
    if (c.kind == ItemKind::CardinalDose) {
      const auto* cross = dynamic_cast<const CardinalExplosion*>(blast);
      ASSERT_NE(cross, nullptr);
      EXPECT_EQ(cross->secondary_color, (Color{208, 70, 72}));
    }
    if (c.kind == ItemKind::DiagonalDose) {
      EXPECT_NE(dynamic_cast<const DiagonalExplosion*>(blast), nullptr);
    }
  }
}

TEST(UseDoseTest, ReplacesARunningBlast) {
  Player p = player_with(sober(5));
  std::unique_ptr<AreaAnimation> explosion = food_blast({0, 0});
  // Half of a dose blast's 300 milliseconds have passed, so a timer carried over to the new blast
  // would show in the last check.
  explosion->update(Duration::from_millis(150));
  p.pos = {3, 3};
  use_dose(p, explosion, Item{ItemKind::Dose, Modifier::Intoxication{70, 1}, 2});
  const auto* blast = dynamic_cast<const Explosion*>(explosion.get());
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->center, (Point{3, 3}));
  EXPECT_FALSE(blast->finished());
  EXPECT_EQ(blast->timer.remaining, Duration::from_millis(300));
}

// Food carries an Attribute and no Intoxication, so use_dose must stop on its assertion. The death
// test expects the process to end there, which is why it runs the statement in a child process.
TEST(UseDoseDeathTest, OnlyDosesAreUsedAsDoses) {
  Player p = player_with(sober(5));
  std::unique_ptr<AreaAnimation> explosion;
  EXPECT_DEATH(use_dose(p, explosion, Item{ItemKind::Food, Modifier::Attribute{0, 10}, 0}),
               "assertion failed: a dose item intoxicates");
}

}  // namespace
}  // namespace tarnwick
