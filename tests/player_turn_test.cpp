/*
 * Runs process_player one step at a time and checks what the step leaves in the player, the world,
 * the command queue, the replay text and the log records. The fixture holds one State; step() adds
 * commands to its queue and makes a single call for the area around the player. A step takes at
 * most one command, and an action that counts costs an action point, so tests that act again set
 * ap back to 1 first. Tests with several cases put a new game in s, which also replaces the replay
 * log that writes to the fixture's string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation.h"
#include "log_capture.h"
#include "player_turn.h"
#include "simulation_area.h"
#include "turn_fixture.h"

namespace tarnwick {
namespace {

using test_support::LogCapture;
using testing::high;
using testing::kDose;
using testing::kFood;
using testing::kStrongDose;
using testing::place_monster;
using testing::plant_trees;
using testing::put_item;
using testing::sober;

// Keeps what the replay log is given.
class MemorySink final : public ByteSink {
 public:
  // The string is borrowed, not owned, so it has to outlive every write made through the log.
  explicit MemorySink(std::string* out) : out_(out) {}
  WriteResult write(std::string_view bytes) override {
    out_->append(bytes);
    // Reports the whole input as written and no error, so the log has nothing to retry.
    return {bytes.size(), {}};
  }
  std::error_code flush() override { return {}; }

 private:
  std::string* out_;
};

class PlayerTurnTest : public ::testing::Test {
 protected:
  // The sink is attached in the constructor's body, when the replay member it points to has been
  // constructed.
  PlayerTurnTest() : s(testing::open_game()) { s.replay_log = ReplayLog(std::make_unique<MemorySink>(&replay)); }

  // Commands are added behind those still queued, so one that an earlier step refused is the first
  // to be taken later. The area is worked out from the position before the move.
  void step(std::initializer_list<Command> commands = {}) {
    s.commands.insert(s.commands.end(), commands.begin(), commands.end());
    process_player(s, simulation_area(s.player.pos, s.map_size));
  }
  // Will sets how far a dose glows: the cases below have a plain Dose at radius 4 - Will, so Will
  // 5 gives -1, Will 4 gives 0 and Will 1 gives 3. A dose acts when its distance is below that
  // radius.
  void set_will(int32_t w) { s.player.will = RangedInt::make(w, {0, 6}); }

  State s;
  std::string replay;
};

TEST_F(PlayerTurnTest, StepMovesAndSpendsAPoint) {
  step({Command::E, Command::S});
  EXPECT_EQ(s.player.pos, (Point{1, 0}));
  EXPECT_EQ(s.player.ap, 0);
  // Two commands were queued, but one call takes just the first; S waits for the next step.
  EXPECT_EQ(s.commands, std::deque<Command>{Command::S});
  EXPECT_EQ(replay, "\"E\"\n");
  // Sight 6 around the new cell: a distance of 6 is not below it.
  EXPECT_TRUE(s.world.cell({6, 0})->explored);
  EXPECT_FALSE(s.world.cell({7, 0})->explored);
  EXPECT_TRUE(s.world.cell({-4, 0})->explored);
  EXPECT_FALSE(s.world.cell({-5, 0})->explored);
  // Sight is measured in a straight line: (5, 4) is 4 across and 4 down from the player, about
  // 5.66, while (5, 5) is about 6.40. Measured along the longer axis, both would be below 6.
  EXPECT_TRUE(s.world.cell({5, 4})->explored);
  EXPECT_FALSE(s.world.cell({5, 5})->explored);
}

TEST_F(PlayerTurnTest, MovingIntoATreeCostsNothingAndConsumesTheCommand) {
  plant_trees(s.world, {{0, -1}});
  step({Command::N});
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  EXPECT_EQ(s.player.ap, 1);
  EXPECT_TRUE(s.commands.empty());
  // The command is logged when it is taken, even though the move came to nothing.
  EXPECT_EQ(replay, "\"N\"\n");
}

TEST_F(PlayerTurnTest, EmptyQueueAndGuardsTakeNothing) {
  step();
  EXPECT_EQ(s.player.ap, 1);
  EXPECT_TRUE(s.world.cell({0, 5})->explored) << "exploring runs without a command";

  s.player.dead = true;
  LogCapture log;
  step({Command::N});
  EXPECT_EQ(s.commands, std::deque<Command>{Command::N});
  EXPECT_EQ(log.records(),
            std::vector<std::string>{"debug tarnwick::game: Proccessing player action, but the player is dead."});
  EXPECT_EQ(replay, "");

  s.player.dead = false;
  s.player.ap = 0;
  LogCapture log2;
  step();
  // This is the N queued while the player was dead: neither guard takes a command off the queue.
  EXPECT_EQ(s.commands, std::deque<Command>{Command::N});
  EXPECT_EQ(log2.records(),
            std::vector<std::string>{"debug tarnwick::game: Proccessing player action, but the player has no AP: 0"});
}

// Every way of losing stops the step, not only the dead flag; an invincible
// player steps on whatever the cause.
TEST_F(PlayerTurnTest, EveryCauseOfDeathStopsTheStepUnlessInvincible) {
  struct Case {
    std::string name;
    // Puts the player into one losing state; the other causes leave the dead flag as it was.
    std::function<void(Player&)> lose;
    bool invincible;
  };
  const Case cases[] = {
      {"exhausted", [](Player& p) { p.mind = testing::withdrawal(0); }, false},
      {"overdosed", [](Player& p) { p.mind = high(80); }, false},
      {"lost will", [](Player& p) { p.will = RangedInt::make(0, {0, 6}); }, false},
      {"defeated", [](Player& p) { p.dead = true; }, false},
      {"exhausted but invincible", [](Player& p) { p.mind = testing::withdrawal(0); }, true},
      {"overdosed but invincible", [](Player& p) { p.mind = high(80); }, true},
  };
  for (const Case& c : cases) {
    // A new game for each case, since an invincible player's step changes the position and the
    // queue.
    s = testing::open_game();
    c.lose(s.player);
    s.player.invincible = c.invincible;
    LogCapture log;
    step({Command::E});
    if (c.invincible) {
      EXPECT_EQ(s.player.pos, (Point{1, 0})) << c.name;
      EXPECT_TRUE(s.commands.empty()) << c.name;
    } else {
      EXPECT_EQ(s.player.pos, (Point{0, 0})) << c.name;
      EXPECT_EQ(s.player.ap, 1) << c.name;
      EXPECT_EQ(s.commands, std::deque<Command>{Command::E}) << c.name;
      // Every cause gives the same record, even where the dead flag itself is not set.
      EXPECT_EQ(log.records(),
                std::vector<std::string>{"debug tarnwick::game: Proccessing player action, but the player is dead."})
          << c.name;
    }
  }
}

TEST_F(PlayerTurnTest, StunnedStandsStillAndKeepsTheFood) {
  s.player.inventory = {kFood};
  s.player.stun = RangedInt::make(2, {0, 10});
  // The command is taken and logged and the point is spent, but its effect is dropped: no food is
  // eaten and no blast starts.
  step({Command::UseFood});
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  EXPECT_EQ(s.player.ap, 0);
  EXPECT_EQ(s.player.inventory, std::vector<Item>{kFood});
  EXPECT_EQ(replay, "\"UseFood\"\n");
  EXPECT_FALSE(s.explosion);
}

TEST_F(PlayerTurnTest, PanicWithTreesAllAroundStaysPut) {
  plant_trees(s.world, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}});
  s.player.panic = RangedInt::make(3, {0, 10});
  // Comparing the whole generator state shows that no number was drawn. A needless draw would
  // shift every later random result from the same seed.
  const Isaac32 before = s.rng;
  step({Command::N});
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  EXPECT_EQ(s.player.ap, 0);
  EXPECT_EQ(s.rng, before) << "no neighbour to draw from";
}

TEST_F(PlayerTurnTest, PanicStumblesToARandomOpenNeighbour) {
  // Just (1, 1) is left open, so the draw has one possible result and the test does not depend on
  // the seed. N points at a tree, so the command cannot explain the arrival.
  plant_trees(s.world, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}});
  s.player.panic = RangedInt::make(3, {0, 10});
  step({Command::N});
  EXPECT_EQ(s.player.pos, (Point{1, 1}));
}

TEST_F(PlayerTurnTest, FoodIsEatenWithItsBlast) {
  s.player.mind = testing::withdrawal(10);
  // Two portions are carried to show that one command eats one of them and leaves the dose in
  // front alone.
  s.player.inventory = {kDose, kFood, kFood};
  set_will(5);  // the dose does not glow
  step({Command::UseFood});
  EXPECT_EQ(s.player.mind, sober(5));
  EXPECT_EQ(s.player.inventory, (std::vector<Item>{kDose, kFood}));
  EXPECT_EQ(s.player.ap, 0);
  // The cast gives null for an explosion of any other shape, and the ASSERT then stops the test
  // before the fields are read.
  const auto* blast = dynamic_cast<const SquareExplosion*>(s.explosion.get());
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->radius, 1);
  EXPECT_EQ(blast->max_radius, 2);
  EXPECT_EQ(blast->steps, 2);
  EXPECT_EQ(blast->timer, Timer::make(Duration::from_millis(200)));

  s.player.ap = 1;
  step({Command::UseStrongDose});
  EXPECT_EQ(s.player.ap, 1) << "nothing of that kind carried";
}

TEST_F(PlayerTurnTest, ACarriedDoseThatGlowsIsUsedWhateverTheCommand) {
  set_will(4);
  s.player.inventory = {kFood, kDose};
  step({Command::E});
  EXPECT_EQ(s.player.pos, (Point{1, 0})) << "glow radius 0: it is carried";
  // At Will 3 the radius is 1, and a carried dose is at distance 0, which is below it. At Will 4
  // the radius was 0, so the same dose stayed in the inventory.
  set_will(3);
  // Stun stops a meal but not this: the dose is used all the same, and W is taken and logged
  // without a move.
  s.player.stun = RangedInt::make(2, {0, 10});
  s.player.ap = 1;
  step({Command::W});
  EXPECT_EQ(s.player.pos, (Point{1, 0}));
  EXPECT_EQ(s.player.inventory, std::vector<Item>{kFood});
  EXPECT_EQ(s.player.mind.kind, Mind::Kind::High);
  EXPECT_EQ(s.player.current_high_streak, 1);
  EXPECT_EQ(replay, "\"E\"\n\"W\"\n");
}

struct PullCase {
  const char* name;
  int32_t will;
  std::vector<std::pair<Point, Item>> items;
  Point arrives;  // where the player ends after an N command
};

TEST_F(PlayerTurnTest, GlowPullsTowardsTheNearestDose) {
  // Distance here is the longer axis, so (2, 2) is 2 away. N alone leads to (0, -1), the expected
  // cell where nothing pulls. Where Will is 3, the dose at (1, 1) is at distance 1, not below its
  // radius 1; being the nearest, it settles the matter and the strong dose behind it is not tried.
  const PullCase cases[] = {
      {"distance 2 is not below radius 2", 2, {{{2, 0}, kDose}}, {0, -1}},
      {"one cell away it pulls", 2, {{{1, 0}, kDose}}, {1, 0}},
      {"1, 2, 2: the first is held", 2, {{{0, -1}, kDose}, {{-2, 1}, kDose}, {{2, 2}, kDose}}, {0, -1}},
      {"2, 1, 1: the last is held", 2, {{{0, -2}, kDose}, {{-1, 1}, kDose}, {{1, 1}, kDose}}, {1, 1}},
      {"the nearest does not reach, so nothing does", 3, {{{1, 1}, kDose}, {{2, 0}, kStrongDose}}, {0, -1}},
      {"a strong dose four cells off pulls at Will 2", 2, {{{0, 3}, kStrongDose}}, {0, 1}},
      {"food never pulls", 1, {{{1, 0}, kFood}}, {0, -1}},
  };
  for (const PullCase& c : cases) {
    State fresh = testing::open_game();
    s = std::move(fresh);
    set_will(c.will);
    for (const auto& [p, item] : c.items) put_item(s.world, p, item);
    step({Command::N});
    EXPECT_EQ(s.player.pos, c.arrives) << c.name;
  }
}

TEST_F(PlayerTurnTest, PullAroundATreeFollowsThePath) {
  set_will(1);  // a dose glows 3
  put_item(s.world, {2, 0}, kDose);
  // The trees leave (1, -1) as the one first step of a two-step path to the dose. S alone would
  // have led to (0, 1), so the arrival shows that the pull decided.
  plant_trees(s.world, {{1, 0}, {1, 1}});
  step({Command::S});
  EXPECT_EQ(s.player.pos, (Point{1, -1}));
}

TEST_F(PlayerTurnTest, PickingUpTakesTheLastItemFirst) {
  set_will(2);
  s.player.pos = {5, 5};
  put_item(s.world, {4, 5}, kFood);
  put_item(s.world, {4, 5}, kDose);  // glow 2, one cell away: it pulls anyway
  // One step and one point cover the move, emptying the cell and using the dose on top, whose
  // blast is checked below. The food under it is carried, not eaten.
  step({Command::W});
  EXPECT_EQ(s.player.pos, (Point{4, 5}));
  EXPECT_EQ(s.player.inventory, std::vector<Item>{kFood});
  EXPECT_EQ(s.player.mind.kind, Mind::Kind::High);
  EXPECT_EQ(s.player.ap, 0);
  EXPECT_TRUE(s.world.cell({4, 5})->items.empty());
  EXPECT_TRUE(s.explosion);

  State fresh = testing::open_game();
  s = std::move(fresh);
  set_will(5);  // glow -1: carried
  put_item(s.world, {1, 0}, kDose);
  step({Command::E});
  EXPECT_EQ(s.player.inventory, std::vector<Item>{kDose});
  // The dose is carried without being used, so the mind is not High.
  EXPECT_EQ(s.player.mind, sober(10));
}

// Items that do not glow are picked up from the top of the pile down, so the
// inventory holds them in the reverse of the cell's order, after what was carried.
TEST_F(PlayerTurnTest, PickedUpItemsJoinTheInventoryTopFirst) {
  // Same kind as kDose but with another modifier, so the comparisons can tell the two apart and
  // show their order.
  const Item weak_dose{ItemKind::Dose, Modifier::Intoxication{30, 1}, 1};
  struct Case {
    std::string name;
    std::vector<Item> carried;
    std::vector<Item> cell;
    std::vector<Item> inventory;
  };
  const Case cases[] = {
      {"food under a dose", {}, {kFood, kDose}, {kDose, kFood}},
      {"two doses", {}, {kDose, weak_dose}, {weak_dose, kDose}},
      {"three kinds", {}, {testing::kCardinalDose, kFood, kDose}, {kDose, kFood, testing::kCardinalDose}},
      {"after what was carried", {kFood}, {kDose, weak_dose}, {kFood, weak_dose, kDose}},
  };
  for (const Case& c : cases) {
    s = testing::open_game();
    set_will(5);  // no glow reaches: a Dose -1, a CardinalDose 0
    s.player.inventory = c.carried;
    // The last item put down lies on top, so each list reads from the bottom of the pile up.
    for (const Item& item : c.cell) put_item(s.world, {1, 0}, item);
    step({Command::E});
    EXPECT_EQ(s.player.pos, (Point{1, 0})) << c.name;
    EXPECT_EQ(s.player.inventory, c.inventory) << c.name;
    EXPECT_TRUE(s.world.cell({1, 0})->items.empty()) << c.name;
  }

  // UseDose takes the first Dose carried: the one that lay on top.
  s = testing::open_game();
  set_will(5);
  put_item(s.world, {1, 0}, kDose);
  put_item(s.world, {1, 0}, weak_dose);
  step({Command::E});
  // Picking up took a step that spent the point, so using the dose needs a new one.
  s.player.ap = 1;
  step({Command::UseDose});
  // weak_dose was put down last, so it was picked up first and stood first in the inventory; it is
  // the one used.
  EXPECT_EQ(s.player.inventory, std::vector<Item>{kDose});
}

TEST_F(PlayerTurnTest, BumpingAnAnxietyCountsTowardsWill) {
  // One below the maximum: the companion doubles the increment to 2, and 6 + 2 stops at 7.
  // Reaching the maximum raises Will and starts the counter again from 0.
  s.player.anxiety_counter = RangedInt::make(6, {0, 7});
  Monster& npc = place_monster(s.world, MonsterKind::Npc, {-3, -3});
  npc.companion_bonus = CompanionBonus::DoubleWillGrowth;
  npc.accompanying_player = true;
  place_monster(s.world, MonsterKind::Anxiety, {1, 0});
  LogCapture log;
  step({Command::E});
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
  EXPECT_EQ(s.player.ap, 0);
  EXPECT_EQ(s.player.will, RangedInt::make(3, {0, 6}));
  EXPECT_EQ(s.player.anxiety_counter, RangedInt::make(0, {0, 7}));
  EXPECT_EQ(s.world.monster_on_pos({1, 0}), nullptr);
  // A killed monster stays in its chunk's list, marked dead, and lookups by position no longer
  // find it. It is the last entry because it was placed last.
  EXPECT_TRUE(s.world.chunk({1, 0})->monsters.back().dead);
  EXPECT_EQ(log.records(), (std::vector<std::string>{
                               "info tarnwick::game: Bumped into anxiety! Current anxiety counter: 6 in <0..7>",
                               "info tarnwick::game: Anxiety increment: 2",
                               "info tarnwick::game: New anxiety counter: 7 in <0..7>",
                               "info tarnwick::game: Increasing player's will",
                           }));
}

TEST_F(PlayerTurnTest, BumpingAnNpcMakesItTheOneCompanion) {
  Monster& old_friend = place_monster(s.world, MonsterKind::Npc, {-4, 4});
  old_friend.companion_bonus = CompanionBonus::HalveExhaustion;
  old_friend.accompanying_player = true;
  Monster& npc = place_monster(s.world, MonsterKind::Npc, {0, 1});
  npc.companion_bonus = CompanionBonus::ExtraActionPoint;
  // A precondition: a bump kills a monster that is not invincible, and this one must live to
  // become the companion.
  ASSERT_TRUE(npc.invincible);

  step({Command::S});
  EXPECT_EQ(s.player.bonuses, std::vector<CompanionBonus>{CompanionBonus::HalveExhaustion}) << "as of the start";
  EXPECT_EQ(s.player.ap, 0);
  EXPECT_TRUE(s.world.monster_on_pos({0, 1})->accompanying_player);
  EXPECT_FALSE(s.world.monster_on_pos({-4, 4})->accompanying_player);

  s.player.ap = 1;
  // Bonuses are collected at the start of a step, so it takes one more step, even without a
  // command, for the new companion's bonus to replace the old one.
  step();
  EXPECT_EQ(s.player.bonuses, std::vector<CompanionBonus>{CompanionBonus::ExtraActionPoint});

  // While High the companions leave and a bump only costs the point.
  s.player.mind = high(40);
  LogCapture log;
  // The point set above is still there, as the step before had no command to spend it on.
  step({Command::S});
  EXPECT_TRUE(s.player.bonuses.empty());
  EXPECT_FALSE(s.world.monster_on_pos({0, 1})->accompanying_player);
  EXPECT_EQ(s.player.ap, 0);
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_NE(log.records()[0].find("will not accompany an intoxicated player."), std::string::npos);
}

TEST_F(PlayerTurnTest, BumpingKillsUnlessInvincible) {
  place_monster(s.world, MonsterKind::Depression, {1, 1});
  step({Command::SE});
  EXPECT_EQ(s.world.monster_on_pos({1, 1}), nullptr);
  // The bump takes the place of the move: the cell is now free, but the player has not entered it.
  EXPECT_EQ(s.player.pos, (Point{0, 0}));
}

TEST_F(PlayerTurnTest, HighStreakCountsStepsThatSpendAPoint) {
  s.player.mind = high(60);
  // Starts above zero so that the streak of 3 has to overtake an earlier record.
  s.player.longest_high_streak = 1;
  for (int i = 0; i < 3; ++i) {
    s.player.ap = 1;
    step({Command::E});
  }
  EXPECT_EQ(s.player.current_high_streak, 3);
  EXPECT_EQ(s.player.longest_high_streak, 3);
  plant_trees(s.world, {{4, 0}});
  s.player.ap = 1;
  step({Command::E});  // into the tree: no point, no change
  EXPECT_EQ(s.player.current_high_streak, 3);
  s.player.mind = sober(10);
  // The point left over from the tree pays for this step. Being sober ends the current streak but
  // leaves the record.
  step({Command::S});
  EXPECT_EQ(s.player.current_high_streak, 0);
  EXPECT_EQ(s.player.longest_high_streak, 3);
}

TEST_F(PlayerTurnTest, VictoryCompanionWinsAtTheNextStep) {
  set_will(6);
  // With Will at its maximum, a step without a command is enough to place the NPC, and it leaves
  // the point for the bump below.
  step();
  ASSERT_TRUE(s.victory_npc.has_value());
  // The id is a chunk position and an index into that chunk's monsters, so the NPC is looked up
  // through both.
  const Monster& npc = s.world.chunk(s.victory_npc->chunk_position.position)->monsters[s.victory_npc->monster_index];
  // Walk the player next to it, then bump it.
  const Point next_to = npc.position - Point{1, 0};
  s.player.pos = next_to;
  step({Command::E});
  EXPECT_TRUE(npc.accompanying_player);
  // The bump just makes the NPC a companion; the win is found at the start of the following step.
  EXPECT_EQ(s.outcome, Outcome::NotWon);
  s.player.ap = 1;
  step();
  EXPECT_EQ(s.outcome, Outcome::Won);
  EXPECT_TRUE(s.game_over);
  EXPECT_TRUE(s.reveal_map);
  EXPECT_EQ(s.windows.stack, (std::vector<Window>{Window::game(), Window::endgame()}));
  step();
  EXPECT_EQ(s.windows.stack.size(), 2u) << "the end screen is put up once";
}

TEST_F(PlayerTurnTest, WillAtItsMaximumWhileHighMakesNoNpc) {
  set_will(6);
  s.player.mind = high(30);
  step();
  EXPECT_FALSE(s.victory_npc.has_value());
  s.player.mind = sober(10);
  step();
  ASSERT_TRUE(s.victory_npc.has_value());
  // A copy, so that an id replaced by the next step would show up as a difference.
  const MonsterId first = *s.victory_npc;
  step();
  EXPECT_EQ(s.victory_npc, first) << "no second one";
}

TEST_F(PlayerTurnTest, GivingUpOnTheNpcWinsOnceAndOnlyForTheLiving) {
  // The four runs of trees close a square three cells out from the player, corners included. The
  // step then gives up on the NPC and wins at once, with no companion to bump.
  for (int32_t i = -3; i <= 3; ++i) plant_trees(s.world, {{i, -3}, {i, 3}, {-3, i}, {3, i}});
  set_will(6);
  step();
  EXPECT_EQ(s.outcome, Outcome::Won);
  EXPECT_EQ(s.windows.stack, (std::vector<Window>{Window::game(), Window::endgame()}));

  State fresh = testing::open_game();
  s = std::move(fresh);
  for (int32_t i = -3; i <= 3; ++i) plant_trees(s.world, {{i, -3}, {i, 3}, {-3, i}, {3, i}});
  set_will(6);
  // The same ring and Will as before, so the dead flag alone accounts for the missing win and end
  // screen.
  s.player.dead = true;
  step();
  EXPECT_EQ(s.outcome, Outcome::NotWon);
  EXPECT_EQ(s.windows.stack, std::vector<Window>{Window::game()});
}

}  // namespace
}  // namespace tarnwick
