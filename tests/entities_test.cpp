/*
 * Checks the rules and the printed forms of the player, monsters, items, commands and map records
 * without running a game. Small builders supply a player or a monster with known values; the tests
 * then change single fields and compare the derived results, such as cause of death or sight
 * radius, or the whole debug text. Further tests pin the order of enumerators and variant
 * alternatives, and equality by value.
 */
#include <gtest/gtest.h>

#include "command.h"
#include "item.h"
#include "level.h"
#include "monster.h"
#include "player.h"
#include "world.h"

namespace tarnwick {
namespace {

// Both bounds are allowed values; the tests below rely on that to put a value exactly at 0 or at
// its top.
RangedInt ranged(int32_t value, int32_t low, int32_t high) { return RangedInt::make(value, {low, high}); }

// A player well inside every range: nothing deadly holds.
Player healthy_player() {
  Player p;
  // The middle of the range, so neither end of the mind can decide a test that changes something
  // else.
  p.mind = Mind::sober(ranged(10, 0, 20));
  p.will = ranged(2, 0, 5);
  return p;
}

// The mind is judged first, then Will at 0, then the dead flag. Each mind has at most one deadly
// end: Withdrawal dies at 0, High at its top, and Sober at neither.
TEST(PlayerTest, CauseOfDeathTakesTheFirstDeadlyCondition) {
  struct Case {
    const char* name;
    Mind mind;
    int32_t will;
    bool dead;
    std::optional<CauseOfDeath> cause;
  };
  // The rows named "before" meet several conditions at once. Withdrawal at 0 with Will 0 and the
  // dead flag set still reports Exhausted, which fixes the order of the checks.
  const Case cases[] = {
      {"healthy", Mind::sober(ranged(10, 0, 20)), 2, false, std::nullopt},
      {"sober at zero lives", Mind::sober(ranged(0, 0, 20)), 2, false, std::nullopt},
      {"sober at its top lives", Mind::sober(ranged(20, 0, 20)), 2, false, std::nullopt},
      {"withdrawal at zero", Mind::withdrawal(ranged(0, 0, 15)), 2, false, CauseOfDeath::Exhausted},
      {"withdrawal at its top lives", Mind::withdrawal(ranged(15, 0, 15)), 2, false, std::nullopt},
      {"high at its top", Mind::high(ranged(80, 0, 80)), 2, false, CauseOfDeath::Overdosed},
      {"high at zero lives", Mind::high(ranged(0, 0, 80)), 2, false, std::nullopt},
      {"exhaustion before lost Will", Mind::withdrawal(ranged(0, 0, 15)), 0, true, CauseOfDeath::Exhausted},
      {"overdose before lost Will", Mind::high(ranged(80, 0, 80)), 0, true, CauseOfDeath::Overdosed},
      {"lost Will before defeat", Mind::sober(ranged(5, 0, 20)), 0, true, CauseOfDeath::LostWill},
      {"defeated", Mind::sober(ranged(5, 0, 20)), 2, true, CauseOfDeath::Defeated},
  };
  for (const Case& c : cases) {
    Player p = healthy_player();
    p.mind = c.mind;
    p.will = ranged(c.will, 0, 5);
    p.dead = c.dead;
    EXPECT_EQ(p.cause_of_death(), c.cause) << c.name;
    EXPECT_EQ(p.alive(), !c.cause.has_value()) << c.name;
    // Invincibility changes alive() but not the cause, so a living player can still report a cause
    // of death. Code that wants to know whether the game goes on cannot use the cause alone.
    p.invincible = true;
    EXPECT_EQ(p.cause_of_death(), c.cause) << c.name << " (invincible)";
    EXPECT_TRUE(p.alive()) << c.name << " (invincible)";
  }
}

TEST(PlayerTest, ValuesAreComparedExactly) {
  // Half a point above the bottom is not the bottom.
  Player p = healthy_player();
  // 1 - 1/2 leaves 1/2, whose whole part is already 0. A death check on to_int() would kill the
  // player here, half a point too early.
  p.mind = Mind::withdrawal(ranged(1, 0, 15).add(Rational(-1, 2)));
  EXPECT_EQ(p.mind.value.to_int(), 0);
  EXPECT_TRUE(p.alive());
  // The second half point brings the value to exactly 0, and now the cause appears.
  p.mind = Mind::withdrawal(p.mind.value.add(Rational(-1, 2)));
  EXPECT_EQ(p.cause_of_death(), CauseOfDeath::Exhausted);
}

TEST(PlayerTest, SightRadiusFollowsTheMind) {
  struct Case {
    Mind mind;
    int32_t radius;
  };
  // High and Withdrawal gain one tile of sight from half their top, rounded down: 40 of 80 and 7
  // of 15. Sober sees 6 tiles at both ends of its range.
  const Case cases[] = {
      {Mind::sober(ranged(0, 0, 20)), 6},        {Mind::sober(ranged(20, 0, 20)), 6},
      {Mind::high(ranged(0, 0, 80)), 7},         {Mind::high(ranged(39, 0, 80)), 7},
      {Mind::high(ranged(40, 0, 80)), 8},        {Mind::high(ranged(80, 0, 80)), 8},
      {Mind::withdrawal(ranged(0, 0, 15)), 4},   {Mind::withdrawal(ranged(6, 0, 15)), 4},
      {Mind::withdrawal(ranged(7, 0, 15)), 5},   {Mind::withdrawal(ranged(15, 0, 15)), 5},
      // The whole part decides: 79/2 is still below 40.
      {Mind::high(ranged(40, 0, 80).add(Rational(-1, 2))), 7},
  };
  for (const Case& c : cases) {
    Player p = healthy_player();
    p.mind = c.mind;
    EXPECT_EQ(p.sight_radius(), c.radius) << debug_text(c.mind);
  }
}

TEST(EntityTextTest, VariantsAndRecords) {
  EXPECT_EQ(debug_text(Mind::withdrawal(ranged(15, 0, 15))), "Withdrawal(15 in <0..15>)");
  // Values print as exact fractions: 80 - 1/2 is shown as 159/2, while whole values have no
  // denominator.
  EXPECT_EQ(debug_text(Mind::high(ranged(80, 0, 80).add(Rational(-1, 2)))), "High(159/2 in <0..80>)");
  // The form follows the alternative: a bare name without data, parentheses around unnamed values,
  // braces around named fields.
  EXPECT_EQ(debug_text(Action{Action::Attack{{3, 4}, Modifier::Death{}}}), "Attack(Point{x: 3, y: 4}, Death)");
  EXPECT_EQ(debug_text(Action{Action::Move{{-1, 2}}}), "Move(Point{x: -1, y: 2})");
  EXPECT_EQ(debug_text(Action{Action::Use{ItemKind::CardinalDose}}), "Use(CardinalDose)");
  EXPECT_EQ(debug_text(Item{ItemKind::Dose, Modifier::Intoxication{70, 1}, 2}),
            "Item { kind: Dose, modifier: Intoxication { state_of_mind: 70, tolerance_increase: 1 }, irresistible: 2 }");
  EXPECT_EQ(debug_text(Modifier{Modifier::Attribute{-1, 10}}), "Attribute { will: -1, state_of_mind: 10 }");
  EXPECT_EQ(debug_text(Modifier{Modifier::Panic{3}}), "Panic(3)");
  EXPECT_EQ(debug_text(Modifier{Modifier::Stun{3}}), "Stun(3)");
  EXPECT_EQ(debug_text(AIState{AIState::CheckingOut{{5, -6}}}), "CheckingOut(Point{x: 5, y: -6})");
  EXPECT_EQ(debug_text(AIState{}), "Idle");
  EXPECT_EQ(debug_text(AIState{AIState::NoOp{}}), "NoOp");
  // The nested braces build a ChunkPosition around a Point, and the text shows both layers.
  EXPECT_EQ(debug_text(MonsterId{{{0, 32}}, 5}),
            "MonsterId { chunk_position: ChunkPosition { position: Point{x: 0, y: 32} }, monster_index: 5 }");
  EXPECT_EQ(debug_text(LevelPosition{{1, 2}}), "LevelPosition { pos: Point{x: 1, y: 2} }");
  EXPECT_EQ(fmt::format("{:?} {:?} {:?}", Command::UseDose, Command::SW, CauseOfDeath::LostWill),
            "UseDose SW LostWill");
  EXPECT_EQ(fmt::format("{:?}", Bonus::SeeMonstersAndItems), "SeeMonstersAndItems");
}

TEST(EntityTextTest, BlockerNamesItsFlagsInOrder) {
  // The flags print in the fixed order WALL, MONSTER, PLAYER, whatever the order in which they
  // were combined.
  EXPECT_EQ(debug_text(Blocker::PLAYER | Blocker::WALL | Blocker::MONSTER), "WALL | MONSTER | PLAYER");
  EXPECT_EQ(debug_text(Blocker::PLAYER | Blocker::WALL), "WALL | PLAYER");
  EXPECT_EQ(debug_text(Blocker{}), "(empty)");
  // Bits outside the three flags are kept but not printed.
  EXPECT_EQ(debug_text(Blocker{8}), "(empty)");
  // Bit 2 is MONSTER; the unnamed bit 8 next to it leaves no mark in the text.
  EXPECT_EQ(debug_text(Blocker{8 | 2}), "MONSTER");
}

TEST(EntityTextTest, CompanionBonusLabels) {
  // "{}" gives the label in words and "{:?}" the name of the enumerator, so the two can differ
  // widely: "Doubled Will Increase" against DoubleWillGrowth.
  EXPECT_EQ(fmt::format("{}", CompanionBonus::DoubleWillGrowth), "Doubled Will Increase");
  EXPECT_EQ(fmt::format("{}", CompanionBonus::HalveExhaustion), "Slow Exhaustion Rate");
  EXPECT_EQ(fmt::format("{}", CompanionBonus::ExtraActionPoint), "Extra Action Point");
  EXPECT_EQ(fmt::format("{}", CompanionBonus::Victory), "Victory");
  EXPECT_EQ(fmt::format("{:?}", CompanionBonus::ExtraActionPoint), "ExtraActionPoint");
}

// Fills the optional fields, the path and the blockers, so that the printed text shows their
// non-empty forms. Two tests compare against kSampleNpcText, which has to change together with the
// values set here.
Monster sample_npc() {
  Monster m;
  m.kind = MonsterKind::Npc;
  m.position = {33, -2};
  m.invincible = true;
  m.behavior = Behavior::Friendly;
  m.ai_state = AIState::CheckingOut{{1, 2}};
  m.blockers = Blocker::WALL | Blocker::MONSTER | Blocker::PLAYER;
  m.path = {{34, -2}, {35, -3}};
  m.trail = Point{32, -2};
  m.color = {208, 70, 72};
  m.companion_bonus = CompanionBonus::Victory;
  m.ap = ranged(1, 0, 1);
  return m;
}

// Fields that sample_npc leaves alone, such as dead and accompanying_player, appear here with
// their default false.
constexpr const char* kSampleNpcText =
    "Monster { kind: Npc, position: Point{x: 33, y: -2}, dead: false, die_after_attack: false, invincible: true, "
    "behavior: Friendly, ai_state: CheckingOut(Point{x: 1, y: 2}), blockers: WALL | MONSTER | PLAYER, "
    "path: [Point{x: 34, y: -2}, Point{x: 35, y: -3}], trail: Some(Point{x: 32, y: -2}), "
    "color: Color { r: 208, g: 70, b: 72 }, companion_bonus: Some(Victory), accompanying_player: false, "
    "ap: 1 in <0..1> }";

TEST(EntityTextTest, MonsterPrintsEveryField) {
  EXPECT_EQ(debug_text(sample_npc()), kSampleNpcText);
  // The counterpart with little set: an empty path prints as [], missing options as None, and no
  // blockers as (empty).
  Monster hunger;
  hunger.kind = MonsterKind::Hunger;
  hunger.behavior = Behavior::PackAttacker;
  hunger.ap = ranged(0, 0, 1);
  EXPECT_EQ(debug_text(hunger),
            "Monster { kind: Hunger, position: Point{x: 0, y: 0}, dead: false, die_after_attack: false, "
            "invincible: false, behavior: PackAttacker, ai_state: Idle, blockers: (empty), path: [], trail: None, "
            "color: Color { r: 0, g: 0, b: 0 }, companion_bonus: None, accompanying_player: false, "
            "ap: 0 in <0..1> }");
}

TEST(EntityTextTest, PlayerPrintsEveryField) {
  Player p = healthy_player();
  p.tolerance = 4;
  p.panic = ranged(0, 0, 3);
  p.stun = ranged(2, 0, 3);
  p.pos = {-7, 8};
  p.inventory = {Item{ItemKind::Food, Modifier::Attribute{0, 10}, 0}};
  p.anxiety_counter = ranged(1, 0, 3);
  p.bonus = Bonus::UncoverMap;
  p.bonuses = {CompanionBonus::HalveExhaustion};
  p.current_high_streak = 3;
  p.longest_high_streak = 9;
  // The monster is printed in full inside Some(...), so a change to the monster's text also
  // changes the player's.
  p.perpetrator = sample_npc();
  p.base_max_ap = 1;
  p.ap = 1;
  // The std::string is needed for the + that follows, since two character pointers cannot be
  // added.
  EXPECT_EQ(debug_text(p), std::string("Player { mind: Sober(10 in <0..20>), will: 2 in <0..5>, tolerance: 4, "
                                       "panic: 0 in <0..3>, stun: 2 in <0..3>, pos: Point{x: -7, y: 8}, "
                                       "inventory: [Item { kind: Food, modifier: Attribute { will: 0, "
                                       "state_of_mind: 10 }, irresistible: 0 }], anxiety_counter: 1 in <0..3>, "
                                       "bonus: UncoverMap, bonuses: [HalveExhaustion], current_high_streak: 3, "
                                       "longest_high_streak: 9, dead: false, invincible: false, perpetrator: Some(") +
                               kSampleNpcText + "), base_max_ap: 1, ap: 1 }");
}

TEST(EntityTest, GlyphsNamesAndCommands) {
  std::string monster_glyphs;
  std::string names;
  // Walks the enumerators by number, so the joined strings pin their order as well as the glyphs
  // and names. Inserting a kind or swapping two breaks the comparison.
  for (uint32_t k = 0; k < kMonsterKindCount; ++k) {
    monster_glyphs += glyph(static_cast<MonsterKind>(k));
    names += end_screen_name(static_cast<MonsterKind>(k));
    names += ' ';
  }
  // The fourth and fifth glyphs, S and v, belong to Shadows and Voices, as the names in the same
  // order show.
  EXPECT_EQ(monster_glyphs, "aDhSv@");
  EXPECT_EQ(names, "Anxiety Depression Hunger Shadows Voices NPC ");

  std::string item_glyphs;
  for (uint32_t k = 0; k < kItemKindCount; ++k) {
    auto kind = static_cast<ItemKind>(k);
    item_glyphs += glyph(kind);
    // use_command and used_item undo each other for all item kinds, and a command that uses an
    // item has no move offset.
    EXPECT_EQ(used_item(use_command(kind)), kind);
    EXPECT_FALSE(move_offset(use_command(kind)));
  }
  EXPECT_EQ(item_glyphs, "%i+xI");
  EXPECT_EQ(use_command(ItemKind::StrongDose), Command::UseStrongDose);
  EXPECT_EQ(use_command(ItemKind::Food), Command::UseFood);

  // y grows downwards, so north is -1. The diagonals are the sums of their two directions: NE =
  // (0, -1) + (1, 0) = (1, -1).
  const std::pair<Command, Point> moves[] = {
      {Command::N, {0, -1}},  {Command::E, {1, 0}},   {Command::S, {0, 1}},  {Command::W, {-1, 0}},
      {Command::NE, {1, -1}}, {Command::NW, {-1, -1}}, {Command::SE, {1, 1}}, {Command::SW, {-1, 1}},
  };
  for (auto [command, offset] : moves) {
    EXPECT_EQ(move_offset(command), offset) << debug_text(command);
    EXPECT_FALSE(used_item(command)) << debug_text(command);
  }
}

TEST(EntityTest, VariantTagsAreTheSaveFileNumbers) {
  // index() counts the alternatives from 0, so Stun is the fifth of Modifier. A new alternative
  // placed before one of these would shift its number, and data stored with the old numbers would
  // be read as something else.
  EXPECT_EQ(Modifier{Modifier::Stun{1}}.value.index(), 4u);
  EXPECT_EQ(Modifier{Modifier::Intoxication{}}.value.index(), 2u);
  EXPECT_EQ(AIState{AIState::CheckingOut{}}.value.index(), 2u);
  EXPECT_EQ(AIState{AIState::NoOp{}}.value.index(), 3u);
  EXPECT_EQ(Action{Action::Use{}}.value.index(), 2u);
}

TEST(EntityTest, MapRecordsCompareAsWholeValues) {
  Level a;
  // 2 x 1 tiles, hence the two cells on the next line.
  a.dimensions = {2, 1};
  a.cells.resize(2);
  Level b = a;
  EXPECT_EQ(a, b);
  // The brackets insert the entry, and its presence alone makes the levels differ, although the
  // stored index is 0.
  b.monster_map[LevelPosition{{1, 0}}] = 0;
  EXPECT_NE(a, b);
  // Copies again to drop the monster entry; otherwise the next inequality would hold without the
  // item.
  b = a;
  b.cells[1].items.push_back(Item{});
  EXPECT_NE(a, b);
  World w;
  EXPECT_EQ(w, World{});
}

}  // namespace
}  // namespace tarnwick
