#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>

#include "animation.h"
#include "engine/engine.h"
#include "engine/text_layout.h"
#include "render.h"
#include "state.h"
#include "support/screen_text.h"

namespace tarnwick {
namespace {

using drawcall::Fill;
using testing_support::text_at_tile;
using testing_support::texts_on_row;

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
// The foreground of plain floor, and also the grey of a dead player and of an NPC seen while High.
constexpr Color kEmptyTile{117, 113, 97};
// The background of cells that are known but out of sight; the side panel is filled with the same
// colour.
constexpr Color kRemembered{41, 39, 41};
constexpr Color kGlow{48, 52, 109};
constexpr Color kDose{109, 194, 202};

// The origin is the top left world position of a 32 x 32 square, so origins have to be multiples
// of 32 for chunks to meet without gaps.
Chunk blank_chunk(Point origin) {
  return Chunk{ChunkPosition{origin}, Isaac32{}, Level::make({32, 32}), {}};
}

// The three helpers carry the ranges 0..20, 0..15 and 0..80. The bar and the sight radius depend
// on the top as well as on the value.
Mind sober(int32_t v) { return Mind::sober(RangedInt::make(v, {0, 20})); }
Mind withdrawal(int32_t v) { return Mind::withdrawal(RangedInt::make(v, {0, 15})); }
Mind high(int32_t v) { return Mind::high(RangedInt::make(v, {0, 80})); }

// The modifier is a fixed filler; the drawing tests vary the kind and the irresistible value.
Item item_of(ItemKind kind, int32_t irresistible) { return Item{kind, Modifier::Death{}, irresistible}; }

// An open field of blank chunks around the origin with the camera on the player.
State open_field() {
  State s;
  s.world_size = {kWorldSide, kWorldSide};
  s.world = World::make(7, kWorldSide);
  // 30 map columns plus the 17 of the panel make the 47 of the display.
  s.map_size = {30, 30};
  s.panel_width = 17;
  s.display_size = {47, 30};
  s.windows.push(Window::game());
  // Sixteen chunks cover -64 to 63 on both axes. With the camera at the origin the view spans -15
  // to 14, well inside that area.
  for (int32_t y : {-64, -32, 0, 32}) {
    for (int32_t x : {-64, -32, 0, 32}) s.world.chunks.emplace(ChunkPosition{{x, y}}, blank_chunk({x, y}));
  }
  Player& p = s.player;
  p.mind = sober(10);
  // Will 2 matters to the glow tests: with irresistible 4 it gives a reach of 3.
  p.will = RangedInt::make(2, {0, 6});
  p.panic = RangedInt::make(0, {0, 10});
  p.stun = RangedInt::make(0, {0, 10});
  p.anxiety_counter = RangedInt::make(0, {0, 7});
  return s;
}

Monster monster_at(MonsterKind kind, Point pos, Color color) {
  Monster m;
  m.kind = kind;
  m.position = pos;
  m.color = color;
  m.ap = RangedInt::make(1, {0, 1});
  return m;
}

class GameViewTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so changes to the state do not carry over.
  State state = open_field();
  Metrics metrics;
  Display display{{47, 30}, {15, 15}};

  void render() {
    // Without this, cells and draw calls of an earlier render would remain and hide a cell that is
    // no longer drawn.
    display.clear();
    // The overlay test expects these two numbers back as "dt: 16ms" and "FPS: 60".
    render_game(state, metrics, Duration::from_millis(16), 60, display);
  }
  // The cell that shows the world position, with the camera at (0, 0).
  const DisplayCell& at(Point world) const { return *display.cell(world + Point{15, 15}); }
  // The result is dereferenced at once, so the position has to lie in the prepared chunks. The
  // reference must not be kept across an assignment of a new state.
  Cell& cell(Point world) { return *state.world.cell_mut(world); }
  void add_monster(const Monster& m) { state.world.chunk_mut(m.position)->add_monster(m); }
  // Keeps the order of drawing, which the tests use: the panel comes first, the inspection box
  // last.
  std::vector<Fill> fills() const {
    std::vector<Fill> out;
    for (const Drawcall& c : display.drawcalls()) {
      if (const auto* f = std::get_if<Fill>(&c)) out.push_back(*f);
    }
    return out;
  }
};

// Turns tile corners into pixel corners, both inclusive. Tile 46 starts at pixel 966 and ends at
// 986, hence the + 20 on the lower right.
Rectangle tile_px(const Rectangle& tiles) {
  return {{tiles.top_left.x * 21, tiles.top_left.y * 21},
          {tiles.bottom_right.x * 21 + 20, tiles.bottom_right.y * 21 + 20}};
}

// Floor in full view has a black background; remembered floor has the same glyph and foreground on
// grey.
bool bright(const DisplayCell& c) { return c.glyph == U'.' && c.foreground == kEmptyTile && c.background == kBlack; }
// The foreground is left out, as it makes no difference on a blank cell.
bool undrawn(const DisplayCell& c) { return c.glyph == U' ' && c.background == kBlack; }

TEST_F(GameViewTest, SightRadiusFollowsTheMind) {
  struct Case {
    Mind mind;
    Point offset;
    bool seen;
  };
  // A cell is seen when its straight-line distance is below the radius, not equal to it. At radius
  // 6, (4, 4) lies 5.66 away and shows, (6, 0) does not.
  const Case cases[] = {
      {sober(10), {5, 0}, true},       {sober(10), {6, 0}, false},   {sober(10), {4, 4}, true},  // 5.66
      {sober(10), {0, -5}, true},      {sober(10), {-4, -5}, false},                              // 6.4
      {withdrawal(15), {4, 0}, true},  {withdrawal(15), {5, 0}, false},                           // radius 5
      {withdrawal(6), {3, 0}, true},   {withdrawal(6), {4, 0}, false},                            // radius 4
      {high(50), {7, 0}, true},        {high(50), {8, 0}, false},                                 // radius 8
      {high(30), {6, 0}, true},        {high(30), {7, 0}, false},                                 // radius 7
  };
  // All cases share one state, so drawing must not mark cells as explored. (5, 0) is seen in the
  // first case and has to be blank again at radius 5.
  for (const Case& c : cases) {
    state.player.mind = c.mind;
    render();
    const DisplayCell& shown = at(c.offset);
    if (c.seen) {
      EXPECT_EQ(shown.glyph, U'.') << c.offset.x << "," << c.offset.y;
    } else {
      EXPECT_TRUE(undrawn(shown)) << c.offset.x << "," << c.offset.y;
    }
  }
}

TEST_F(GameViewTest, RememberedCellsAreGreyAndTheUncoveredMapShowsEverything) {
  // Distance 10 is beyond the sober radius of 6, so the cell shows just because it is explored.
  cell({10, 0}).explored = true;
  cell({0, 9}).tile = Tile{TileKind::Tree, {20, 140, 30}};
  cell({0, 9}).explored = true;
  // This flag gives the full colours of a cell in sight at a distance of about 12.
  cell({-12, 3}).always_visible = true;
  render();
  EXPECT_EQ(at({10, 0}), (DisplayCell{U'.', {0, 0}, kEmptyTile, kRemembered}));
  EXPECT_EQ(at({0, 9}), (DisplayCell{U'#', {0, 0}, {20, 140, 30}, kRemembered}));
  EXPECT_TRUE(bright(at({-12, 3})));
  EXPECT_TRUE(undrawn(at({11, 0})));

  // The bonus shows unexplored cells in the remembered colours, not as if they were in sight.
  state.player.bonus = Bonus::UncoverMap;
  render();
  for (Point p : {Point{11, 0}, Point{-14, -14}, Point{14, 14}, Point{-15, 3}}) {
    EXPECT_EQ(at(p), (DisplayCell{U'.', {0, 0}, kEmptyTile, kRemembered})) << p.x << "," << p.y;
  }
}

TEST_F(GameViewTest, GlowSquaresShrinkWithWill) {
  struct Case {
    ItemKind kind;
    int32_t irresistible;
    int32_t will;
    int32_t reach;  // |dx|, |dy| <= reach glow; -1 for no glow
  };
  // For doses the reach is irresistible + 1 - Will: 4 + 1 - 2 = 3 for the strong dose. At 0 the
  // dose's own cell still glows, below 0 nothing does. Food gets no glow although the same sum
  // would give 0.
  const Case cases[] = {
      {ItemKind::Dose, 2, 2, 1},
      {ItemKind::Dose, 2, 3, 0},
      {ItemKind::Dose, 2, 4, -1},
      {ItemKind::StrongDose, 4, 2, 3},
      {ItemKind::CardinalDose, 3, 2, 2},
      {ItemKind::Food, 0, 1, -1},
  };
  // Near the player on purpose: at reach 3 the far corner of the glow is (4, 4), 5.66 away and
  // still in sight.
  const Point dose{1, 1};
  for (const Case& c : cases) {
    // A new field removes the dose of the previous case, whose glow would otherwise mix with this
    // one.
    state = open_field();
    cell(dose).items = {item_of(c.kind, c.irresistible)};
    state.player.will = RangedInt::make(c.will, {0, 6});
    render();
    for (int32_t dy = -5; dy <= 5; ++dy) {
      for (int32_t dx = -5; dx <= 5; ++dx) {
        // With reach -1 this is false even at the centre, as an absolute value is never negative.
        const bool inside = std::abs(dx) <= c.reach && std::abs(dy) <= c.reach;
        EXPECT_EQ(at(dose + Point{dx, dy}).background, inside ? kGlow : kBlack)
            << static_cast<int>(c.kind) << " will " << c.will << " at " << dx << "," << dy;
      }
    }
    EXPECT_EQ(at(dose).glyph, static_cast<char32_t>(glyph(c.kind)));
  }
}

TEST_F(GameViewTest, GlowOnlyWhereThePlayerSeesAndTheDoseCanBeUnseen) {
  // A strong dose just outside sight: its own cell is not drawn, but the part of
  // its glow inside the radius is.
  cell({8, 0}).items = {item_of(ItemKind::StrongDose, 4)};
  // Reach 3 around (8, 0) spans x from 5 to 11. Of the cells checked, (5, 0) and (5, 3) are inside
  // the glow and nearer than 6, the latter at 5.83.
  render();
  EXPECT_TRUE(undrawn(at({8, 0})));
  EXPECT_EQ(at({5, 0}).background, kGlow);
  EXPECT_EQ(at({5, 3}).background, kGlow);
  EXPECT_EQ(at({4, 0}).background, kBlack);  // beyond the glow
  EXPECT_EQ(at({6, 0}).background, kBlack);  // in the glow, out of sight
}

TEST_F(GameViewTest, ItemsShowWhereTheCellIsKnownLastOneOnTop) {
  cell({2, 0}).items = {item_of(ItemKind::Food, 0), item_of(ItemKind::Dose, 0)};
  cell({12, 0}).items = {item_of(ItemKind::Food, 0)};
  cell({12, 1}).items = {item_of(ItemKind::Food, 0)};
  cell({12, 1}).explored = true;
  // At Will 6 the sum for irresistible 0 is -5, so no glow changes the backgrounds compared below.
  state.player.will = RangedInt::make(6, {0, 6});
  render();
  EXPECT_EQ(at({2, 0}).glyph, U'i');
  EXPECT_EQ(at({2, 0}).foreground, kDose);
  EXPECT_TRUE(undrawn(at({12, 0})));
  EXPECT_EQ(at({12, 1}), (DisplayCell{U'%', {0, 0}, {133, 76, 48}, kRemembered}));
  // The bonus reveals the item on the unexplored cell but does not make the cell remembered: its
  // background stays black.
  state.player.bonus = Bonus::SeeMonstersAndItems;
  render();
  EXPECT_EQ(at({12, 0}), (DisplayCell{U'%', {0, 0}, {133, 76, 48}, kBlack}));
}

TEST_F(GameViewTest, HighMapCyclesItsColours) {
  state.player.mind = high(30);
  state.clock = Duration::from_millis(12'345);
  cell({1, 2}).tile = Tile{TileKind::Tree, {20, 140, 30}};
  render();
  for (Point p : {Point{0, 1}, Point{1, 2}, Point{-3, 0}}) {
    // The expected colour comes from the same function, so this checks that position, world size
    // and clock are handed over, not what the colours are.
    EXPECT_EQ(at(p).foreground, high_cycle_color(p, state.world_size, state.clock));
  }
  EXPECT_EQ(at({1, 2}).glyph, U'#');
  // A dead player's High no longer colours the map.
  state.player.mind = high(80);
  render();
  EXPECT_EQ(at({1, 2}).foreground, (Color{20, 140, 30}));
}

TEST_F(GameViewTest, MonstersInSightWithNpcGreyWhileHigh) {
  const Color anxiety_color{200, 10, 10};
  const Color npc_color{10, 200, 10};
  add_monster(monster_at(MonsterKind::Anxiety, {3, 0}, anxiety_color));
  add_monster(monster_at(MonsterKind::Npc, {0, 3}, npc_color));
  add_monster(monster_at(MonsterKind::Hunger, {10, 0}, anxiety_color));  // out of sight
  cell({10, 0}).explored = true;
  Monster dead = monster_at(MonsterKind::Depression, {-2, 0}, anxiety_color);
  dead.dead = true;
  // Goes straight into the monster list with its dead flag set; the cell must then look like plain
  // floor.
  state.world.chunk_mut(dead.position)->monsters.push_back(dead);
  render();
  EXPECT_EQ(at({3, 0}).glyph, U'a');
  EXPECT_EQ(at({3, 0}).foreground, anxiety_color);
  EXPECT_EQ(at({0, 3}).glyph, U'@');
  EXPECT_EQ(at({0, 3}).foreground, npc_color);
  EXPECT_EQ(at({10, 0}).glyph, U'.');  // a remembered cell shows no monster
  EXPECT_EQ(at({-2, 0}).glyph, U'.');

  // High 10 sees 7 tiles, so both monsters remain in sight. The NPC turns grey while the Anxiety
  // keeps its colour.
  state.player.mind = high(10);
  render();
  EXPECT_EQ(at({0, 3}).foreground, kEmptyTile);
  EXPECT_EQ(at({3, 0}).foreground, anxiety_color);

  // With the bonus the Hunger appears at distance 10, where the remembered cell alone showed
  // floor.
  state.player.bonus = Bonus::SeeMonstersAndItems;
  render();
  EXPECT_EQ(at({10, 0}).glyph, U'h');
}

// The Victory NPC in its revealed corridor, which the pan to it shows from afar.
TEST_F(GameViewTest, AMonsterOutOfSightOnAnAlwaysVisibleCellIsDrawnInItsColour) {
  const Color npc_color{10, 200, 10};
  add_monster(monster_at(MonsterKind::Npc, {12, -5}, npc_color));
  cell({12, -5}).always_visible = true;
  add_monster(monster_at(MonsterKind::Hunger, {12, -4}, npc_color));  // beside it, out of sight
  render();
  EXPECT_EQ(at({12, -5}).glyph, U'@');
  EXPECT_EQ(at({12, -5}).foreground, npc_color);
  EXPECT_TRUE(undrawn(at({12, -4})));
}

TEST_F(GameViewTest, PlayerAliveAndDead) {
  render();
  EXPECT_EQ(at({0, 0}).glyph, U'@');
  EXPECT_EQ(at({0, 0}).foreground, kWhite);
  state.player.dead = true;
  // A stun that a living player would see listed; for a dead one "Dead" is the sole status line,
  // and row 8 stays empty.
  state.player.stun = RangedInt::make(2, {0, 10});
  render();
  EXPECT_EQ(at({0, 0}).glyph, U'&');
  EXPECT_EQ(at({0, 0}).foreground, kEmptyTile);
  EXPECT_EQ(texts_on_row(display, 6), std::vector<std::string>{});
  EXPECT_EQ(text_at_tile(display, {31, 7}), "Dead");
  EXPECT_EQ(texts_on_row(display, 8), std::vector<std::string>{});
}

TEST_F(GameViewTest, PanOffsetMovesEveryDrawnCell) {
  state.pan_offset_px = {-40, 7};
  add_monster(monster_at(MonsterKind::Voices, {2, 2}, {1, 2, 3}));
  cell({9, 0}).explored = true;
  render();
  // Player, floor, monster and remembered cell all take the offset, so the picture moves as one
  // piece.
  for (Point p : {Point{0, 0}, Point{1, 0}, Point{2, 2}, Point{9, 0}}) EXPECT_EQ(at(p).offset_px, (Point{-40, 7}));
  EXPECT_EQ(at({12, 0}).offset_px, Point::zero());  // not drawn
}

TEST_F(GameViewTest, ExplosionPaintsItsTilesEvenOutOfSight) {
  // A cardinal blast of radius 8 around (1, 0): the 5 x 5 square in the main
  // colour, the lines over it in the secondary one, far beyond the sight radius.
  auto blast = std::make_unique<CardinalExplosion>(Point{1, 0}, 8, 8, 1, Duration::from_millis(300),
                                                   Color{1, 2, 3}, Color{4, 5, 6});
  // The state takes ownership of the blast.
  state.explosion = std::move(blast);
  render();
  // (0, 1) lies in the square but on neither line through (1, 0). (1, 1) is in both, and there the
  // line's colour wins.
  EXPECT_EQ(at({0, 1}).background, (Color{1, 2, 3}));
  EXPECT_EQ(at({1, 1}).background, (Color{4, 5, 6}));  // the line's colour wins on the overlap
  EXPECT_EQ(at({9, 0}).background, (Color{4, 5, 6}));
  EXPECT_EQ(at({1, -8}).background, (Color{4, 5, 6}));
  EXPECT_EQ(at({9, 0}).glyph, U' ');  // out of sight: only the background
  // The line ends at 1 + 8 = 9, so the next cell is untouched.
  EXPECT_EQ(at({10, 0}).background, kBlack);
}

TEST_F(GameViewTest, FadeDimsWithdrawalAndShowsTheGameOverFade) {
  struct Case {
    Mind mind;
    bool dead;
    std::optional<ScreenFade> fade;
    ColorAlpha expected;
  };
  const auto fade_of = [](FadePhase phase, uint64_t remaining_ms) {
    ScreenFade f;
    f.color = {208, 70, 72};
    // The first duration is the full length, the second what remains of it, so a fade that has
    // just begun has both equal.
    f.timer = Timer{Duration::from_millis(2500), Duration::from_millis(remaining_ms)};
    f.phase = phase;
    return f;
  };
  // Withdrawal darkens as the value falls, about 8.5 alpha per point, from 13 at 15 to 132 at 1.
  // FadeOut grows with the time passed: half of 2500 ms gives 128. FadeIn shrinks with the time
  // left: 625 of 2500 gives 64. Wait stays at 255 whatever its timer says.
  const Case cases[] = {
      {sober(10), false, std::nullopt, {kBlack, 0}},
      {high(10), false, std::nullopt, {kBlack, 0}},
      {withdrawal(15), false, std::nullopt, {kBlack, 13}},
      {withdrawal(8), false, std::nullopt, {kBlack, 73}},
      {withdrawal(1), false, std::nullopt, {kBlack, 132}},
      // A dead player gets the game-over fade alone.
      {sober(10), true, fade_of(FadePhase::FadeOut, 1250), {{208, 70, 72}, 128}},
      {sober(10), true, fade_of(FadePhase::FadeOut, 2500), {{208, 70, 72}, 0}},
      {sober(10), true, fade_of(FadePhase::Wait, 100), {{208, 70, 72}, 255}},
      {sober(10), true, fade_of(FadePhase::FadeIn, 625), {{208, 70, 72}, 64}},
      {sober(10), true, fade_of(FadePhase::Done, 0), {{208, 70, 72}, 0}},
  };
  for (const Case& c : cases) {
    state.player.mind = c.mind;
    state.player.dead = c.dead;
    state.screen_fade = c.fade;
    render();
    EXPECT_EQ(display.fade(), c.expected) << static_cast<int>(c.mind.kind) << " " << c.mind.value.to_int();
  }
}

TEST_F(GameViewTest, MindBarCells) {
  struct Case {
    Mind mind;
    int32_t filled;
  };
  // The bar has 15 cells, filled by value * 15 / top and rounded down: 10 of 20 gives 7.5 and so
  // 7, 79 of 80 gives 14.
  const Case cases[] = {
      {sober(10), 7}, {sober(20), 15}, {sober(0), 0}, {withdrawal(1), 1}, {high(79), 14}, {withdrawal(15), 15},
  };
  for (const Case& c : cases) {
    state.player.mind = c.mind;
    render();
    std::vector<Fill> bar;
    for (const Fill& f : fills()) {
      // Pixels 21 to 41 are exactly tile row 1, which leaves out the taller panel and hint boxes.
      if (f.rect.top_left.y == 21 && f.rect.bottom_right.y == 41) bar.push_back(f);
    }
    std::vector<Fill> expected;
    // A part without cells is not drawn at all. For 7 filled cells the parts cover columns 31 to
    // 37 and 38 to 45.
    if (c.filled > 0) expected.push_back({{{109, 167, 44}, 255}, tile_px({{31, 1}, {30 + c.filled, 1}})});
    if (c.filled < 15) expected.push_back({{{52, 101, 36}, 255}, tile_px({{31 + c.filled, 1}, {45, 1}})});
    EXPECT_EQ(bar, expected) << c.filled;
  }
}

TEST_F(GameViewTest, PanelLines) {
  Player& p = state.player;
  // The strong dose comes first here but last in the panel, which lists items by their number key
  // and counts equal kinds together.
  p.inventory = {item_of(ItemKind::StrongDose, 4), item_of(ItemKind::Food, 0), item_of(ItemKind::Food, 0)};
  p.bonuses = {CompanionBonus::ExtraActionPoint};
  p.stun = RangedInt::make(2, {0, 10});
  p.panic = RangedInt::make(3, {0, 10});
  p.will = RangedInt::make(4, {0, 6});
  // The distance shown is the larger of the two axes: max(40, 9) = 40, where the straight line
  // would be 41.
  Monster npc = monster_at(MonsterKind::Npc, {-40, 9}, {1, 1, 1});
  state.world.chunk_mut(npc.position)->add_monster(npc);
  // (-40, 9) falls into the chunk that starts at (-64, 0), and the NPC is its first monster, hence
  // index 0.
  state.victory_npc = MonsterId{ChunkPosition{{-64, 0}}, 0};
  // The hint boxes write on rows such as 1 and 13, which are expected to be empty at the end.
  state.show_controls = false;
  render();
  const std::vector<std::pair<int32_t, std::string>> rows = {
      {0, "Sober"},
      {3, "Will: 4"},
      {5, "Inventory:"},
      {6, "[1] Food: 2"},
      {7, "[5] StrongDose: 1"},
      {9, "Distance to Victory NPC: 40"},
      {11, "Active bonus:"},
      {12, "Extra Action Point"},
      {14, "Stunned(2)"},
      {15, "Panicking(3)"},
      {26, "[?] Help"},
      {28, "[Esc] Main Menu"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(text_at_tile(display, {31, row}), text) << row;
  for (int32_t row : {1, 2, 4, 8, 10, 13, 16}) EXPECT_EQ(texts_on_row(display, row), std::vector<std::string>{}) << row;
}

TEST_F(GameViewTest, EmptyInventoryStartsTheStatusLinesOnRowSix) {
  // Without items there is no heading on row 5 and row 6 is a gap, so the first status line stands
  // on row 7.
  state.player.stun = RangedInt::make(1, {0, 10});
  render();
  EXPECT_EQ(texts_on_row(display, 5), std::vector<std::string>{});
  EXPECT_EQ(texts_on_row(display, 6), std::vector<std::string>{});
  EXPECT_EQ(text_at_tile(display, {31, 7}), "Stunned(1)");
}

TEST_F(GameViewTest, PanelCoversTheMapUnderIt) {
  state.player.bonus = Bonus::UncoverMap;
  render();
  // Columns 30 to 46 over the full height. Being the first rectangle, it lies below the mind bar
  // that is drawn later.
  const Fill panel{{{41, 39, 41}, 255}, tile_px({{30, 0}, {46, 29}})};
  ASSERT_FALSE(fills().empty());
  EXPECT_EQ(fills()[0], panel);
}

TEST_F(GameViewTest, HintBoxesWhileControlsAreShown) {
  render();
  std::vector<Rectangle> boxes;
  for (const Fill& f : fills()) {
    // Three tiles high means a difference of 3 * 21 - 1 = 62 between inclusive corners. The colour
    // alone would also match the panel.
    if (f.color == ColorAlpha{{41, 39, 41}, 255} && f.rect.bottom_right.y - f.rect.top_left.y == 62) {
      boxes.push_back(f.rect);
    }
  }
  // In drawing order: top, bottom, left, right, then the four corners. The widths follow the text:
  // "Shift+Right" is 110 pixels and takes six tiles, 23 to 28.
  const std::vector<Rectangle> expected = {
      tile_px({{13, 1}, {15, 3}}),  tile_px({{13, 26}, {15, 28}}), tile_px({{1, 13}, {3, 15}}),
      tile_px({{26, 13}, {28, 15}}), tile_px({{1, 1}, {5, 3}}),    tile_px({{23, 1}, {28, 3}}),
      tile_px({{1, 26}, {5, 28}}),  tile_px({{24, 26}, {28, 28}}),
  };
  EXPECT_EQ(boxes, expected);
  EXPECT_EQ(text_at_tile(display, {23, 1}), "Shift+Right");
  EXPECT_EQ(text_at_tile(display, {24, 28}), "or: N");

  state.show_controls = false;
  render();
  EXPECT_EQ(text_at_tile(display, {13, 1}), "");
  // The bar counts twice because 10 of 20 leaves it partly filled.
  EXPECT_EQ(fills().size(), 3u);  // the panel and the two parts of the mind bar
}

TEST_F(GameViewTest, NoHintBoxesAfterGameOver) {
  // The flag alone hides the hints; the player is still alive and the controls setting is
  // unchanged, so clearing it brings them back.
  state.game_over = true;
  render();
  EXPECT_EQ(text_at_tile(display, {13, 1}), "");
  state.game_over = false;
  render();
  EXPECT_EQ(text_at_tile(display, {13, 1}), "Up");
}

TEST_F(GameViewTest, RightButtonInspectsMonstersAndThePlayer) {
  state.show_controls = false;
  add_monster(monster_at(MonsterKind::Shadows, {2, 0}, {1, 2, 3}));
  // Tile (17, 15) is world position (2, 0), where the monster stands.
  state.mouse.tile_pos = {17, 15};
  render();
  // The number of draw calls without inspection, against which the cases that must add nothing are
  // measured.
  const size_t plain = display.drawcalls().size();
  EXPECT_EQ(text_at_tile(display, {0, 0}), "");

  state.mouse.right_is_down = true;
  state.mouse.tile_pos = {18, 15};  // nothing there
  render();
  EXPECT_EQ(display.drawcalls().size(), plain);

  state.mouse.tile_pos = {17, 15};
  render();
  std::string text;
  // The expected size is worked out from the monster's own debug text, so a new field in that text
  // does not require new numbers here.
  write_debug(text, monster_at(MonsterKind::Shadows, {2, 0}, {1, 2, 3}));
  const auto lines = inspection_lines(text);
  size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  const auto n = static_cast<int32_t>(lines.size());
  // One column per character of the longest line and one row per line; the - 1 is due to inclusive
  // corners.
  EXPECT_EQ(fills().back(), (Fill{{kBlack, 255}, tile_px({{0, 0}, {static_cast<int32_t>(longest) - 1, n - 1}})}));
  EXPECT_EQ(text_at_tile(display, {0, 0}), "Monster {");
  EXPECT_EQ(text_at_tile(display, {0, 1}).substr(0, 15), "  kind: Shadows");

  state.mouse.tile_pos = {15, 15};
  render();
  EXPECT_EQ(text_at_tile(display, {0, 0}), "Player {");

  // Outside the map view nothing is inspected.
  state.mouse.tile_pos = {32, 15};
  // Column 32 belongs to the panel, since the map ends at column 29.
  render();
  EXPECT_EQ(display.drawcalls().size(), plain);
}

// The box is as wide as the longest line of the player's whole text and as high as
// all its lines, as far as the screen shows it; of the text only what reaches the
// screen is written and drawn: 30 rows, and of each the 99 characters whose glyphs
// start left of pixel 987. Carried items, bonuses and the perpetrator's way below or
// right of the screen cost nothing.
TEST_F(GameViewTest, InspectingThePlayerSizesTheBoxFromTheWholeTextAndDrawsWhatReachesTheScreen) {
  struct Case {
    const char* name;
    size_t carried;
    std::vector<CompanionBonus> bonuses;
    std::optional<size_t> way;  // the perpetrator's, when there is one
    int32_t width;
    int32_t height;
  };
  using enum CompanionBonus;
  const Case cases[] = {
      {"nothing carried: 19 lines", 0, {}, std::nullopt, 31, 19},
      {"anxiety_counter's 31 characters on row 29", 3, {}, std::nullopt, 31, 30},
      {"anxiety_counter's 31 characters below the screen", 4, {}, std::nullopt, 31, 30},
      {"far below it", 40'000, {}, std::nullopt, 31, 30},
      {"the perpetrator's position, 32 characters", 4, {}, 0, 32, 30},
      {"bonuses of 47 characters", 4, {HalveExhaustion, ExtraActionPoint}, 0, 47, 30},
      {"48 characters show as 47", 4, {HalveExhaustion, ExtraActionPoint, Victory}, 0, 47, 30},
      {"a way cut at the right edge", 0, {}, 1'000, 47, 30},
      {"all at once", 40'000, {HalveExhaustion, ExtraActionPoint, Victory}, 250'000, 47, 30},
  };
  state.show_controls = false;
  state.mouse.tile_pos = {15, 15};
  for (const Case& c : cases) {
    Player& p = state.player;
    p.inventory.assign(c.carried, kFoodItem);
    p.bonuses = c.bonuses;
    p.perpetrator.reset();
    if (c.way) {
      p.perpetrator = monster_at(MonsterKind::Hunger, {1, 0}, {1, 2, 3});
      for (int32_t i = 0; i < static_cast<int32_t>(*c.way); ++i) p.perpetrator->path.push_back({2 + i, 0});
    }
    std::string text;
    write_debug(text, p);
    const std::vector<std::string> lines = inspection_lines(text);
    state.mouse.right_is_down = false;
    render();
    const size_t plain = display.drawcalls().size();
    state.mouse.right_is_down = true;
    render();
    EXPECT_EQ(fills().back(), (Fill{{kBlack, 255}, tile_px({{0, 0}, {c.width - 1, c.height - 1}})})) << c.name;
    size_t glyphs = 0;
    for (int32_t row = 0; row < 30; ++row) {
      const std::string shown =
          row < std::ssize(lines) ? lines[static_cast<size_t>(row)].substr(0, 99) : std::string();
      EXPECT_EQ(text_at_tile(display, {0, row}), shown) << c.name << " row " << row;
      glyphs += shown.size();
    }
    // The box, then one glyph for every character shown.
    EXPECT_EQ(display.drawcalls().size(), plain + 1 + glyphs) << c.name;
  }
}

// Each row of the box shows its own field of the inspected player, whose fields
// all differ.
TEST_F(GameViewTest, InspectionShowsEveryFieldOfThePlayerInItsRow) {
  Player& p = state.player;
  p.mind = high(33);
  p.will = RangedInt::make(5, {0, 6});
  p.tolerance = 7;
  p.panic = RangedInt::make(8, {0, 10});
  p.stun = RangedInt::make(9, {0, 11});
  p.pos = {3, -2};
  state.view_position = p.pos;
  p.inventory = {Item{ItemKind::StrongDose, Modifier::Intoxication{205, 6}, 4}};
  p.anxiety_counter = RangedInt::make(1, {0, 7});
  p.bonus = Bonus::SeeMonstersAndItems;
  p.bonuses = {CompanionBonus::Victory};
  p.current_high_streak = 11;
  p.longest_high_streak = 12;
  p.dead = true;
  p.invincible = false;
  p.base_max_ap = 13;
  p.ap = 14;
  state.show_controls = false;
  state.mouse.tile_pos = {15, 15};
  state.mouse.right_is_down = true;
  render();
  const std::vector<std::string> rows = {
      "Player {",
      "  mind: High(33 in <0..80>),",
      "  will: 5 in <0..6>,",
      "  tolerance: 7,",
      "  panic: 8 in <0..10>,",
      "  stun: 9 in <0..11>,",
      "  pos: Point{x: 3, y: -2},",
      "  inventory: [Item {",
      "    kind: StrongDose,",
      "    modifier: Intoxication {",
      "      state_of_mind: 205,",
      "      tolerance_increase: 6",
      "    },",
      "    irresistible: 4",
      "  }],",
      "  anxiety_counter: 1 in <0..7>,",
      "  bonus: SeeMonstersAndItems,",
      "  bonuses: [Victory],",
      "  current_high_streak: 11,",
      "  longest_high_streak: 12,",
      "  dead: true,",
      "  invincible: false,",
      "  perpetrator: None,",
      "  base_max_ap: 13,",
      "  ap: 14",
      "}",
  };
  for (size_t row = 0; row < 30; ++row) {
    EXPECT_EQ(text_at_tile(display, {0, static_cast<int32_t>(row)}), row < rows.size() ? rows[row] : "") << row;
  }
}

// The bonus lines run on down the panel; those past its last row, 29, and the
// lines after them, are neither written nor drawn.
TEST_F(GameViewTest, PanelWritesTheBonusLinesThatReachTheScreen) {
  state.show_controls = false;
  state.player.stun = RangedInt::make(1, {0, 10});
  // "Active bonus:" on row 7, the bonuses from row 8, an empty row, "Stunned(1)".
  struct Case {
    size_t bonuses;
    size_t labels;  // bonus lines on the screen
    bool stunned;   // "Stunned(1)" on row 29
  };
  const Case cases[] = {{20, 20, true}, {21, 21, false}, {22, 22, false}, {23, 22, false}, {250'000, 22, false}};
  std::optional<size_t> calls_of_a_full_panel;
  for (const Case& c : cases) {
    state.player.bonuses.assign(c.bonuses, CompanionBonus::ExtraActionPoint);
    render();
    EXPECT_EQ(text_at_tile(display, {31, 7}), "Active bonus:") << c.bonuses;
    size_t labels = 0;
    for (int32_t row = 8; row < 30; ++row) labels += text_at_tile(display, {31, row}) == "Extra Action Point";
    EXPECT_EQ(labels, c.labels) << c.bonuses;
    EXPECT_EQ(text_at_tile(display, {31, 29}) == "Stunned(1)", c.stunned) << c.bonuses;
    for (const Drawcall& call : display.drawcalls()) {
      if (const auto* image = std::get_if<drawcall::Image>(&call)) {
        ASSERT_LT(image->dest_rect.top_left.y, 630) << c.bonuses;
      }
    }
    if (c.labels == 22) {
      if (!calls_of_a_full_panel) calls_of_a_full_panel = display.drawcalls().size();
      EXPECT_EQ(display.drawcalls().size(), *calls_of_a_full_panel) << c.bonuses;
    }
  }
}

TEST_F(GameViewTest, DrawingMakesNoChunkAndDrawsNothingFromTheGenerator) {
  // The camera near the edge of the generated area: half the view has no chunks.
  state.player.pos = {56, 56};
  // The view now spans 41 to 70 on both axes, while the chunks end at 63.
  state.view_position = {56, 56};
  state.player.bonus = Bonus::UncoverMap;
  state.player.mind = high(30);
  state.rng = Isaac32(99);
  // A copy taken before drawing. The High mind and the uncovered map run much of the drawing code,
  // and none of it may advance the generator.
  const Isaac32 before = state.rng;
  const size_t chunks = state.world.chunks.size();
  render();
  EXPECT_EQ(state.world.chunks.size(), chunks);
  EXPECT_EQ(state.rng, before);
  // The helper at() assumes the camera at the origin, so the column is worked out by hand: 63 - 56
  // + 15 = 22.
  EXPECT_EQ(display.cell({22, 15})->background, kRemembered);  // (63, 56): the last generated column
  EXPECT_TRUE(undrawn(*display.cell({23, 15})));                // (64, 56) has no chunk
}

TEST_F(GameViewTest, CheatingShowsItsOverlay) {
  state.cheating = true;
  state.mouse.tile_pos = {3, 4};
  state.mouse.screen_pos = {70, 90};
  // Pairs of update and drawing time, oldest first; the overlay lists them newest first, so 5 and
  // 6 stand on row 12.
  state.stats.frame_stats = {{Duration::from_millis(3), Duration::from_millis(4)},
                             {Duration::from_millis(5), Duration::from_millis(6)}};
  // The list of slowest drawing times stays empty, which the overlay shows as 0 on row 15.
  state.stats.slowest_updates = {Duration::from_millis(9)};
  render();
  const std::vector<std::pair<int32_t, std::string>> rows = {
      {7, "CHEATING"},
      {9, "Mouse px: (70, 90)"},
      {10, "Mouse: (3, 4)"},
      {11, "Time stats:"},
      {12, "upd: 5, dc: 6"},
      {13, "upd: 3, dc: 4"},
      {14, "longest upd: 9"},
      {15, "longest dc: 0"},
      {24, "dt: 16ms"},
      {25, "FPS: 60"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(text_at_tile(display, {31, row}), text) << row;
}

}  // namespace
}  // namespace tarnwick
