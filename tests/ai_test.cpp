#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai.h"
#include "log_capture.h"
#include "new_game.h"
#include "pathfinding.h"
#include "support/literal_pattern.h"

namespace tarnwick {
namespace {

using test_support::LogCapture;
using testing_support::literally;

// A world of hand-made chunks of open ground from (-64, -64) to (127, 63): what a
// test puts in is all there is. The player stands at the origin, so the simulation
// area reaches from (-30, -30) to (30, 30) and the chunks at x 64 to 127 lie
// outside it.
struct Scene {
  Scene() : world(World::make(7, 1024)) {
    for (int32_t y = -64; y < 64; y += 32) {
      for (int32_t x = -64; x < 128; x += 32) {
        Chunk chunk;
        chunk.position = ChunkPosition{{x, y}};
        chunk.level = Level::make({32, 32});
        world.chunks.emplace(chunk.position, std::move(chunk));
      }
    }
    player.mind = Mind::sober(RangedInt::make(10, {0, 20}));
    player.will = RangedInt::make(3, {0, 6});
    player.panic = RangedInt::make(0, {0, 10});
    player.stun = RangedInt::make(0, {0, 10});
    player.anxiety_counter = RangedInt::make(0, {0, 7});
    player.base_max_ap = 1;
    player.ap = 0;
  }

  // A monster of the kind with its action points refilled, as at the start of a turn.
  Monster& put(MonsterKind kind, Point pos) {
    Isaac32 kind_rng(99);
    Monster m = Monster::make(kind, pos, kind_rng);
    m.ap = RangedInt::make(m.ap.max.whole_part(), {0, m.ap.max.whole_part()});
    world.chunk_mut(pos)->add_monster(m);
    return *world.monster_on_pos(pos);
  }
  Monster& at(Point pos) {
    Monster* m = world.monster_on_pos(pos);
    if (!m) ADD_FAILURE() << "no monster at " << debug_text(pos);
    return *m;
  }
  void tree(Point pos) { world.cell_mut(pos)->tile = Tile{TileKind::Tree, {52, 101, 36}}; }
  void box_in(Point pos) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) tree(pos + Point{dx, dy});
      }
    }
  }

  void run() { process_monsters(world, player, area(), rng); }
  Rectangle area() const { return Rectangle::center(player.pos, {30, 30}); }

  World world;
  Player player;
  Isaac32 rng{1234};
};

class AiTest : public ::testing::Test, public Scene {};

}  // namespace

void PrintTo(const AIState& state, std::ostream* os) { *os << debug_text(state); }
void PrintTo(Point p, std::ostream* os) { *os << debug_text(p); }
void PrintTo(const Monster& m, std::ostream* os) { *os << debug_text(m); }

namespace {

int64_t chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Refills every monster as the end of a turn does, so that a test can run a second turn.
void refill(World& world) {
  for (auto& [key, chunk] : world.chunks) {
    for (Monster& m : chunk.monsters) {
      if (m.dead) continue;
      m.ap = RangedInt::make(m.ap.max.whole_part(), {m.ap.min.whole_part(), m.ap.max.whole_part()});
      m.trail.reset();
    }
  }
}

TEST_F(AiTest, FewerActionPointsActFirstThenByXThenByY) {
  // Far from the player and boxed in by trees, so nobody moves and the order shows
  // in the log alone.
  for (Point p : {Point{3, 19}, Point{2, 20}, Point{-10, 25}, Point{2, 21}}) box_in(p);
  put(MonsterKind::Depression, {-10, 25});  // two action points
  put(MonsterKind::Anxiety, {3, 19});
  put(MonsterKind::Anxiety, {2, 21});
  put(MonsterKind::Anxiety, {2, 20});
  {
    LogCapture log;
    run();
    EXPECT_EQ(log.messages_starting_with("Processing monster"),
              (std::vector<std::string>{"Processing monster Point{x: 2, y: 20}, Anxiety",
                                        "Processing monster Point{x: 2, y: 21}, Anxiety",
                                        "Processing monster Point{x: 3, y: 19}, Anxiety",
                                        "Processing monster Point{x: -10, y: 25}, Depression"}));
  }
  EXPECT_EQ(at({-10, 25}).ap.to_int(), 1);
  EXPECT_EQ(at({3, 19}).ap.to_int(), 0);
  // Only the Depression has a point left: it acts again in the next call, alone,
  // and a monster that stays where it is with a point left marks its trail there.
  EXPECT_EQ(at({-10, 25}).trail, (Point{-10, 25}));
  EXPECT_EQ(at({3, 19}).trail, std::nullopt);
  LogCapture again;
  run();
  EXPECT_EQ(again.messages_starting_with("Processing monster"),
            (std::vector<std::string>{"Processing monster Point{x: -10, y: 25}, Depression"}));
  EXPECT_NE(world.monster_on_pos({-10, 25}), nullptr);
}

TEST_F(AiTest, TwoMonstersWithOnePointActByXFirst) {
  player.pos = {2, 9};  // the two are within reach and attack: each one's log shows
  put(MonsterKind::Anxiety, {3, 9});
  put(MonsterKind::Anxiety, {2, 10});
  LogCapture log;
  run();
  EXPECT_EQ(log.messages_starting_with("Processing monster"),
            (std::vector<std::string>{"Processing monster Point{x: 2, y: 10}, Anxiety",
                                      "Processing monster Point{x: 3, y: 9}, Anxiety"}));
  EXPECT_EQ(log.messages_starting_with("Monster Action"),
            (std::vector<std::string>{
                "Monster Action: Attack(Point{x: 2, y: 9}, Attribute { will: -1, state_of_mind: 0 })",
                "Monster Action: Attack(Point{x: 2, y: 9}, Attribute { will: -1, state_of_mind: 0 })"}));
  EXPECT_EQ(player.will.to_int(), 1);
}

TEST_F(AiTest, APlayerWhoIsNotAliveStopsTheCallBeforeAnything) {
  put(MonsterKind::Anxiety, {1, 0});
  player.dead = true;
  const Isaac32 before = rng;
  {
    LogCapture log;
    run();
    EXPECT_TRUE(log.records().empty());
  }
  EXPECT_EQ(rng, before);
  EXPECT_EQ(at({1, 0}).ap.to_int(), 1);
  EXPECT_EQ(player.will.to_int(), 3);
  // Invincible, the same player counts as alive and is attacked.
  player.invincible = true;
  run();
  EXPECT_EQ(player.will.to_int(), 2);
}

TEST_F(AiTest, OnlyMonstersInsideTheAreaWithAWholeActionPointAreListed) {
  Monster& spent = put(MonsterKind::Anxiety, {2, 0});
  spent.ap = RangedInt::make(0, {0, 1});
  Monster& half = put(MonsterKind::Depression, {-2, 0});
  half.ap = RangedInt{Rational(1, 2), Rational(0), Rational(2)};
  put(MonsterKind::Anxiety, {31, 0});   // one cell outside the area
  put(MonsterKind::Anxiety, {30, 30});  // the area's corner is inside
  for (Point p : {Point{31, 0}, Point{30, 30}}) box_in(p);
  LogCapture log;
  run();
  EXPECT_EQ(log.messages_starting_with("Processing monster"),
            (std::vector<std::string>{"Processing monster Point{x: 30, y: 30}, Anxiety"}));
  EXPECT_EQ(at({31, 0}).ap.to_int(), 1);
  EXPECT_EQ(player.will.to_int(), 3);
}

struct ChaseCase {
  Point monster;
  AIState before;
  bool attacks;
  int64_t distance_after;
};

TEST(AiChase, ALoneAttackerAttacksWhenAdjacentAndChasesWithinFive) {
  const ChaseCase cases[] = {
      {{1, 0}, AIState::Idle{}, true, 1},     {{-1, 1}, AIState::Chasing{}, true, 1},
      {{2, 0}, AIState::Idle{}, false, 1},    {{0, -5}, AIState::Idle{}, false, 4},
      {{5, 3}, AIState::Chasing{}, false, 4}, {{-4, -5}, AIState::Idle{}, false, 4},
  };
  for (const ChaseCase& c : cases) {
    SCOPED_TRACE(debug_text(c.monster));
    Scene s;
    s.put(MonsterKind::Anxiety, c.monster).ai_state = c.before;
    const Isaac32 before = s.rng;
    s.run();
    EXPECT_EQ(s.rng, before);  // neither chasing nor attacking draws
    EXPECT_EQ(s.player.will.to_int(), c.attacks ? 2 : 3);
    const Monster* m = nullptr;
    for (const Monster& candidate : s.world.chunk_mut(c.monster)->monsters) {
      if (!candidate.dead) m = &candidate;
    }
    ASSERT_NE(m, nullptr);
    if (c.attacks) {
      EXPECT_EQ(m->position, c.monster);
    }
    EXPECT_EQ(chebyshev(m->position, s.player.pos), c.distance_after);
    EXPECT_EQ(m->ai_state, AIState::Chasing{});
    EXPECT_EQ(m->ap.to_int(), 0);
    EXPECT_EQ(m->trail, std::nullopt);  // no point left after the move
  }
}

TEST_F(AiTest, AChaserBeyondFiveWandersAndBecomesIdle) {
  {
    Scene s;
    s.put(MonsterKind::Anxiety, {6, 0}).ai_state = AIState::Chasing{};
    const Isaac32 before = s.rng;
    s.run();
    EXPECT_NE(s.rng, before);
    EXPECT_EQ(s.world.chunk({0, 0})->monsters.back().ai_state, AIState::Idle{});
  }
  // Far enough that no wandering brings it within five of the player.
  const Point start{20, 0};
  put(MonsterKind::Anxiety, start).ai_state = AIState::Chasing{};
  Isaac32 expected = rng;
  const std::optional<Point> spot =
      world.random_position_in_range(expected, start, 2, 8, Blocker::WALL | Blocker::MONSTER, player.pos);
  ASSERT_TRUE(spot);
  const std::vector<Point> way = find_path(start, *spot, world, Blocker::WALL | Blocker::MONSTER, player.pos);
  ASSERT_GE(way.size(), 2u);
  run();
  EXPECT_EQ(rng, expected);
  Monster& m = at(way.back());
  EXPECT_EQ(m.ai_state, AIState::Idle{});
  EXPECT_EQ(player.will.to_int(), 3);
  // The rest of the way is kept, next step first and the goal last.
  EXPECT_EQ(m.path, std::vector<Point>(way.rbegin() + 1, way.rend()));
  EXPECT_EQ(m.path.back(), *spot);

  // The next turn walks the stored way without a draw or a search...
  refill(world);
  const Point next = m.path.front();
  const Isaac32 before = rng;
  run();
  EXPECT_EQ(rng, before);
  EXPECT_EQ(at(next).path.back(), *spot);

  // ...until its next cell is blocked: then a fresh search to the same goal.
  refill(world);
  const Point blocked = at(next).path.front();
  tree(blocked);
  const std::vector<Point> detour = find_path(next, *spot, world, Blocker::WALL | Blocker::MONSTER, player.pos);
  ASSERT_FALSE(detour.empty());
  run();
  EXPECT_EQ(rng, before);
  EXPECT_NE(world.monster_on_pos(detour.back()), nullptr);
  EXPECT_EQ(at(detour.back()).path.back(), *spot);
}

struct AttackCase {
  MonsterKind kind;
  bool invincible;
  bool dies;
};

TEST(AiAttack, EachKindHitsWithItsOwnEffect) {
  const AttackCase cases[] = {
      {MonsterKind::Anxiety, false, false},    {MonsterKind::Depression, false, false},
      {MonsterKind::Hunger, false, false},     {MonsterKind::Shadows, false, true},
      {MonsterKind::Voices, false, true},      {MonsterKind::Shadows, true, false},
      {MonsterKind::Voices, true, false},
  };
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(debug_text(c.kind));
    Scene s;
    s.player.mind = Mind::sober(RangedInt::make(18, {0, 20}));
    Monster& m = s.put(c.kind, {1, 1});
    m.invincible = c.invincible;
    s.run();
    const Player& p = s.player;
    switch (c.kind) {
      case MonsterKind::Anxiety:
        EXPECT_EQ(p.will.to_int(), 2);
        break;
      case MonsterKind::Depression:
        EXPECT_TRUE(p.dead);
        break;
      case MonsterKind::Hunger:
        // What is left of the -20 once Sober reaches 0 goes on in Withdrawal.
        EXPECT_EQ(p.mind, Mind::withdrawal(RangedInt::make(13, {0, 15})));
        break;
      case MonsterKind::Shadows:
        EXPECT_EQ(p.panic.to_int(), 4);
        break;
      case MonsterKind::Voices:
        EXPECT_EQ(p.stun.to_int(), 4);
        break;
      case MonsterKind::Npc:
        break;
    }
    const Chunk& chunk = *s.world.chunk({1, 1});
    EXPECT_EQ(chunk.monsters[0].dead, c.dies);
    EXPECT_EQ(s.world.monster_on_pos({1, 1}) == nullptr, c.dies);
    EXPECT_EQ(p.perpetrator.has_value(), c.kind == MonsterKind::Depression);
  }
}

TEST_F(AiTest, TheKillingBlowRecordsTheAttackerAsItWasAndEndsTheCall) {
  Monster& depression = put(MonsterKind::Depression, {-1, 0});
  depression.ap = RangedInt::make(1, {0, 2});
  const Monster before = depression;
  put(MonsterKind::Anxiety, {1, 1});  // later in the list
  run();
  ASSERT_TRUE(player.perpetrator);
  EXPECT_EQ(*player.perpetrator, before);
  EXPECT_EQ(player.perpetrator->ai_state, AIState::Idle{});
  EXPECT_EQ(at({-1, 0}).ai_state, AIState::Chasing{});
  EXPECT_EQ(at({-1, 0}).ap.to_int(), 0);
  EXPECT_EQ(at({1, 1}).ap.to_int(), 1);  // it never acted
  EXPECT_EQ(player.will.to_int(), 3);
  EXPECT_EQ(player.cause_of_death(), CauseOfDeath::Defeated);
}

TEST_F(AiTest, ADepressionClosesInAndStrikesWithItsTwoPointsInOneTurn) {
  put(MonsterKind::Depression, {3, 0});
  run();
  Monster* m = world.monster_on_pos({2, 0}) ? world.monster_on_pos({2, 0}) : nullptr;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->trail, (Point{2, 0}));  // a point left after the move
  EXPECT_FALSE(player.dead);
  run();
  ASSERT_NE(world.monster_on_pos({1, 0}), nullptr);
  EXPECT_FALSE(player.dead);
  refill(world);
  run();
  EXPECT_TRUE(player.dead);
  ASSERT_TRUE(player.perpetrator);
  EXPECT_EQ(player.perpetrator->kind, MonsterKind::Depression);
  EXPECT_EQ(player.perpetrator->position, (Point{1, 0}));
}

TEST_F(AiTest, AHungerNearThePlayerCallsThePackWithinFifteenCellsOnEachAxis) {
  // A smaller area, so that pack members outside it can be reached by the call.
  const Rectangle small{{-10, -10}, {10, 10}};
  put(MonsterKind::Hunger, {3, 0});                                  // the caller, 3 from the player
  put(MonsterKind::Hunger, {18, 15});                                // corner of its square: called
  put(MonsterKind::Hunger, {-12, -15});                              // the other corner: called
  put(MonsterKind::Hunger, {19, 0});                                 // 16 away: not called
  put(MonsterKind::Hunger, {3, 16});                                 // 16 away: not called
  put(MonsterKind::Hunger, {-2, 0}).ai_state = AIState::Chasing{};  // in the area, acts before the caller
  put(MonsterKind::Anxiety, {8, 8});                                 // no pack member
  Monster& gone = put(MonsterKind::Hunger, {5, 5});
  world.remove_monster(gone.position);                               // dead: stays as it was
  for (Point p : {Point{18, 15}, Point{-12, -15}, Point{19, 0}, Point{3, 16}}) box_in(p);
  process_monsters(world, player, small, rng);

  const AIState called = AIState::CheckingOut{player.pos};
  EXPECT_EQ(at({18, 15}).ai_state, called);
  EXPECT_EQ(at({-12, -15}).ai_state, called);
  EXPECT_EQ(at({19, 0}).ai_state, AIState::Idle{});
  EXPECT_EQ(at({3, 16}).ai_state, AIState::Idle{});
  EXPECT_EQ(world.chunk({5, 5})->monsters.back().ai_state, AIState::Idle{});
  EXPECT_EQ(world.chunk({8, 8})->monsters[4].kind, MonsterKind::Anxiety);
  EXPECT_EQ(world.chunk({8, 8})->monsters[4].ai_state, AIState::Idle{});
  // The one that had acted chasing is called too; the caller chases.
  const Monster* early = world.monster_on_pos({-1, 0});
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->ai_state, called);
  const Monster* caller = world.monster_on_pos({2, 0});
  ASSERT_NE(caller, nullptr);
  EXPECT_EQ(caller->ai_state, AIState::Chasing{});
  // Outside the area nobody acted.
  EXPECT_EQ(at({18, 15}).ap.to_int(), 1);
}

TEST_F(AiTest, ACalledPackMemberWalksToThePointAndWaitsThereUntilThePlayerComes) {
  const Point target{20, 10};
  Monster& m = put(MonsterKind::Hunger, {10, 10});
  m.ai_state = AIState::CheckingOut{target};
  const Isaac32 before = rng;
  run();
  EXPECT_EQ(rng, before);
  Monster* moved = world.monster_on_pos({11, 10});
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->ai_state, AIState::CheckingOut{target});
  for (int turn = 0; turn < 12; ++turn) {
    refill(world);
    run();
  }
  ASSERT_NE(world.monster_on_pos(target), nullptr);
  EXPECT_EQ(at(target).ai_state, AIState::CheckingOut{target});
  EXPECT_EQ(rng, before);
  // The player comes within five: the pack member chases.
  player.pos = {15, 10};
  refill(world);
  run();
  ASSERT_NE(world.monster_on_pos({19, 10}), nullptr);
  EXPECT_EQ(at({19, 10}).ai_state, AIState::Chasing{});
}

TEST_F(AiTest, ANoOpOrImmobileMonsterStaysEvenBesideThePlayer) {
  put(MonsterKind::Anxiety, {1, 0}).ai_state = AIState::NoOp{};
  Monster& still = put(MonsterKind::Hunger, {0, 1});
  still.behavior = Behavior::Immobile;
  still.ai_state = AIState::CheckingOut{{9, 9}};
  const Isaac32 before = rng;
  run();
  EXPECT_EQ(rng, before);
  EXPECT_EQ(player.will.to_int(), 3);
  EXPECT_EQ(player.mind.value.to_int(), 10);
  EXPECT_EQ(at({1, 0}).ai_state, AIState::NoOp{});
  EXPECT_EQ(at({0, 1}).ai_state, (AIState::CheckingOut{{9, 9}}));
  EXPECT_EQ(at({1, 0}).ap.to_int(), 0);
}

struct FriendlyCase {
  const char* name;
  Point npc;
  Mind::Kind mind;
  int32_t base_max_ap;
  AIState state;
  bool waits;
  int32_t max_ap_after;
};

TEST(AiFriendly, ALoneNpcWaitsNearASoberPlayerAndWandersOtherwise) {
  const FriendlyCase cases[] = {
      {"two diagonal steps while sober", {2, 2}, Mind::Kind::Sober, 1, AIState::Idle{}, true, 1},
      {"exactly three cells", {3, 0}, Mind::Kind::Withdrawal, 1, AIState::Idle{}, true, 1},
      {"root of ten is beyond three", {3, 1}, Mind::Kind::Sober, 1, AIState::Idle{}, false, 1},
      {"beside a High player", {1, 0}, Mind::Kind::High, 1, AIState::Idle{}, false, 2},
      {"takes the player's action points", {2, 2}, Mind::Kind::Sober, 3, AIState::Idle{}, true, 3},
      {"the Victory NPC never changes", {3, 1}, Mind::Kind::High, 3, AIState::NoOp{}, true, 1},
  };
  for (const FriendlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.player.mind = {c.mind, RangedInt::make(10, {0, 20})};
    s.player.base_max_ap = c.base_max_ap;
    Monster& npc = s.put(MonsterKind::Npc, c.npc);
    npc.ai_state = c.state;
    const Isaac32 before = s.rng;
    s.run();
    EXPECT_EQ(s.rng == before, c.waits);
    const Monster* m = nullptr;
    for (const auto& [key, chunk] : s.world.chunks) {
      for (const Monster& candidate : chunk.monsters) {
        if (!candidate.dead) m = &candidate;
      }
    }
    ASSERT_NE(m, nullptr);
    if (c.waits) {
      EXPECT_EQ(m->position, c.npc);
    }
    EXPECT_EQ(m->ap.max, Rational(c.max_ap_after));
    EXPECT_EQ(m->ai_state, c.state);
    EXPECT_FALSE(s.player.dead);
  }
}

TEST_F(AiTest, ACompanionHeadsForARandomSpotNearThePlayer) {
  Monster& npc = put(MonsterKind::Npc, {6, 6});
  npc.accompanying_player = true;
  Isaac32 expected = rng;
  const Blocker blockers = npc.blockers;
  const std::optional<Point> spot = world.random_position_in_range(expected, player.pos, 1, 3, blockers, player.pos);
  ASSERT_TRUE(spot);
  EXPECT_GE(std::abs(spot->x), 2);
  EXPECT_GE(std::abs(spot->y), 2);
  const std::vector<Point> way = find_path({6, 6}, *spot, world, blockers, player.pos);
  ASSERT_FALSE(way.empty());
  run();
  EXPECT_EQ(rng, expected);
  EXPECT_TRUE(at(way.back()).accompanying_player);
  EXPECT_EQ(at(way.back()).ai_state, AIState::Idle{});
}

// A companion far off heads for a spot two or three cells from the player on
// both axes, either side: over many draws every such offset turns up, and no
// other. It takes one step, and its stored path ends at the spot.
TEST(AiCompanion, TheSpotLiesTwoOrThreeCellsOffThePlayerOnBothAxes) {
  std::set<int32_t> xs;
  std::set<int32_t> ys;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Scene s;
    s.rng = Isaac32(seed);
    Monster& npc = s.put(MonsterKind::Npc, {12, 12});
    npc.accompanying_player = true;
    s.run();
    const Monster* m = nullptr;
    for (const auto& [key, chunk] : s.world.chunks) {
      for (const Monster& candidate : chunk.monsters) {
        if (!candidate.dead) m = &candidate;
      }
    }
    ASSERT_NE(m, nullptr);
    // Ten draws that all miss the corner blocks send it for the player's own
    // cell, which it may not enter: it stays.
    if (m->position == Point{12, 12}) continue;
    ASSERT_EQ(chebyshev(m->position, {12, 12}), 1) << "seed " << seed;
    ASSERT_FALSE(m->path.empty()) << "seed " << seed;
    const Point spot = m->path.back() - s.player.pos;
    xs.insert(spot.x);
    ys.insert(spot.y);
  }
  EXPECT_EQ(xs, (std::set<int32_t>{-3, -2, 2, 3}));
  EXPECT_EQ(ys, (std::set<int32_t>{-3, -2, 2, 3}));
}

TEST_F(AiTest, ACompanionWithNoFreeSpotNearThePlayerHeadsForThePlayerItself) {
  // Every cell two or three steps from the player on both axes is a tree.
  for (int32_t y = -3; y <= 3; ++y) {
    for (int32_t x = -3; x <= 3; ++x) {
      if (std::abs(x) >= 2 && std::abs(y) >= 2) tree({x, y});
    }
  }
  Monster& npc = put(MonsterKind::Npc, {1, 0});
  npc.accompanying_player = true;
  LogCapture log;
  run();
  // The player's own cell is closed to an NPC: it cannot get there and stays.
  EXPECT_EQ(log.messages_starting_with("Monster Action"),
            (std::vector<std::string>{"Monster Action: Move(Point{x: 0, y: 0})"}));
  EXPECT_NE(world.monster_on_pos({1, 0}), nullptr);
}

TEST_F(AiTest, AWandererWhoseSpotsAllFailTakesARandomNeighbourOrStays) {
  const Point home{10, 10};
  for (int32_t y = -8; y <= 8; ++y) {
    for (int32_t x = -8; x <= 8; ++x) {
      if (x != 0 || y != 0) tree(home + Point{x, y});
    }
  }
  put(MonsterKind::Anxiety, home);
  Isaac32 expected = rng;
  for (int i = 0; i < 20; ++i) expected.next_u32();
  run();
  EXPECT_EQ(rng, expected);  // ten failed tries of two draws, and no neighbour draw
  EXPECT_NE(world.monster_on_pos(home), nullptr);

  // One free neighbour: it is taken, with one more (64-bit) draw.
  world.cell_mut(home + Point{1, -1})->tile = Tile{};
  refill(world);
  for (int i = 0; i < 20; ++i) expected.next_u32();
  expected.next_u64();
  run();
  EXPECT_EQ(rng, expected);
  EXPECT_NE(world.monster_on_pos(home + Point{1, -1}), nullptr);
}

TEST_F(AiTest, AMoveIntoTheNextChunkLeavesADeadEntryAndTheMonsterActsOnLater) {
  player.pos = {35, 0};
  put(MonsterKind::Anxiety, {31, 0});
  run();
  const Chunk& first = *world.chunk({0, 0});
  ASSERT_EQ(first.monsters.size(), 1u);
  EXPECT_TRUE(first.monsters[0].dead);
  EXPECT_EQ(world.monster_on_pos({31, 0}), nullptr);
  const Chunk& second = *world.chunk({32, 0});
  ASSERT_EQ(second.monsters.size(), 1u);
  EXPECT_EQ(second.monsters[0].position, (Point{32, 0}));
  EXPECT_EQ(second.monsters[0].ai_state, AIState::Chasing{});
  for (int turn = 0; turn < 3; ++turn) {
    refill(world);
    run();
  }
  EXPECT_EQ(player.will.to_int(), 2);
  EXPECT_EQ(at({34, 0}).kind, MonsterKind::Anxiety);
}

TEST_F(AiTest, BrokenInvariantsStopWithTheirMessages) {
  EXPECT_DEATH(process_monsters(world, player, Rectangle{{0, 0}, {0, 2}}, rng),
               literally("assertion failed: monster_count_estimate > 0"));
  // The level's map names a dead entry for a cell where a living monster stands.
  put(MonsterKind::Anxiety, {4, 4});
  Chunk& chunk = *world.chunk_mut({4, 4});
  Monster ghost = chunk.monsters.back();
  ghost.dead = true;
  chunk.monsters.push_back(ghost);
  chunk.level.monster_map[LevelPosition{{4, 4}}] = chunk.monsters.size() - 1;
  EXPECT_DEATH(run(), literally(debug_text(ghost) + " is dead, cannot run actions on it."));
  chunk.level.monster_map[LevelPosition{{4, 4}}] = chunk.monsters.size() - 2;
  Monster& npc = put(MonsterKind::Npc, {-4, -4});
  player.base_max_ap = 0;  // no room left for the point it is about to spend
  (void)npc;
  EXPECT_DEATH(run(), literally("assertion failed: count <= ap"));
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The level's map and the monster vectors agree: every living monster is mapped
// under its own cell, and every mapped index names a living monster standing there.
void expect_consistent(const World& world) {
  for (const auto& [key, chunk] : world.chunks) {
    size_t living = 0;
    for (size_t i = 0; i < chunk.monsters.size(); ++i) {
      const Monster& m = chunk.monsters[i];
      if (m.dead) continue;
      ++living;
      auto it = chunk.level.monster_map.find(LevelPosition{m.position - chunk.position.position});
      ASSERT_NE(it, chunk.level.monster_map.end()) << debug_text(m);
      ASSERT_EQ(it->second, i);
    }
    ASSERT_EQ(living, chunk.level.monster_map.size());
  }
}

// Thousands of turns of a generated game around an invincible player who walks at
// random: every monster of the area acts until none has a point left, then the
// turn ends as the turn cycle ends it.
TEST(AiSoak, ThousandsOfTurnsKeepTheMapConsistent) {
  State state = new_game_with_seed(20261221, {1073741824, 1073741824}, 30, 17, {47, 30}, false, ReplayLog(), true);
  Isaac32 walker(3);
  int64_t attacks_survived = 0;
  for (int turn = 0; turn < 2000; ++turn) {
    const Rectangle area = Rectangle::center(state.player.pos, state.map_size);
    const Point step = state.player.pos + Point{walker.range_i32(-1, 1), walker.range_i32(-1, 1)};
    if (state.world.walkable(step, Blocker::WALL | Blocker::MONSTER, state.player.pos)) state.player.pos = step;
    const RangedInt will_before = state.player.will;
    for (int call = 0; call < 3; ++call) process_monsters(state.world, state.player, area, state.rng);
    attacks_survived += state.player.will != will_before;
    for (auto& [key, chunk] : state.world.chunks) {
      for (const Monster& m : chunk.monsters) {
        if (!m.dead && area.contains(m.position)) {
          ASSERT_EQ(m.ap.to_int(), 0) << debug_text(m);
        }
      }
    }
    refill(state.world);
    for (Point p : area.points()) state.world.ensure_chunk(p);
    ASSERT_NO_FATAL_FAILURE(expect_consistent(state.world));
  }
  EXPECT_GT(attacks_survived, 0);
}

}  // namespace
}  // namespace tarnwick
