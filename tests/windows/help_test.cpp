/*
 * Checks the help window in three layers: which text items a page holds, where the layout puts the
 * frame and the page links for a given mouse position, and which draw calls come out of both. The
 * content test walks a table of expected items, the layout test a table of mouse positions, and
 * the drawing tests read the calls back from a Display. Rectangles include both their corners. A
 * tile is 21 pixels and a character 10 pixels wide, which is where the pixel values come from.
 */
#include "windows/help.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "support/screen_text.h"
#include "windows/help_pages.h"

namespace tarnwick {
namespace {

using drawcall::Fill;
using testing_support::drawn_texts;
using testing_support::text_at_tile;

// In tiles. The rectangles and pixel positions expected below are worked out for this size and
// have to change with it.
constexpr Point kDisplay{47, 30};

// In paging order, so neighbours here are one step of next or previous apart. The titles are
// matched by index and need the same order.
constexpr HelpPage kAllPages[] = {HelpPage::Intro,    HelpPage::NumpadControls, HelpPage::ArrowControls,
                                  HelpPage::ViKeys,   HelpPage::HowToPlay,      HelpPage::Legend};

TEST(HelpPageTest, TitlesAndPaging) {
  const char* titles[] = {"Tarnwick", "Controls: numpad", "Controls: arrow keys",
                          "Controls: Vi keys", "How to play", "Legend"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(fmt::format("{}", kAllPages[i]), titles[i]);
  for (size_t i = 0; i + 1 < 6; ++i) {
    EXPECT_EQ(next_help_page(kAllPages[i]), kAllPages[i + 1]);
    EXPECT_EQ(prev_help_page(kAllPages[i + 1]), kAllPages[i]);
  }
  // Paging stops at both ends and doesn't wrap around: the last page is its own next page and the
  // first its own previous one.
  EXPECT_EQ(next_help_page(HelpPage::Legend), HelpPage::Legend);
  EXPECT_EQ(prev_help_page(HelpPage::Intro), HelpPage::Intro);
}

// Every item of every page, its kind and its text, as the player reads them.
TEST(HelpPageTest, EveryPageItemAndText) {
  enum class Kind { Centered, Empty, EmptySpace, Paragraph, Diagram };
  struct Shown {
    Kind kind;
    std::string text;  // the row count of an EmptySpace
    bool operator==(const Shown&) const = default;
  };
  // Turns an item into a label and a string of its own, so that items of different types can be
  // compared. A type without a branch would run off the end with no value returned, so a new item
  // type needs a branch here.
  const auto shown = [](const TextItem& item) {
    return std::visit(
        [](const auto& i) -> Shown {
          using T = std::decay_t<decltype(i)>;
          if constexpr (std::is_same_v<T, text_item::Centered>) return {Kind::Centered, std::string(i.text)};
          if constexpr (std::is_same_v<T, text_item::Empty>) return {Kind::Empty, ""};
          if constexpr (std::is_same_v<T, text_item::EmptySpace>) return {Kind::EmptySpace, std::to_string(i.rows)};
          if constexpr (std::is_same_v<T, text_item::Paragraph>) return {Kind::Paragraph, std::string(i.text)};
          if constexpr (std::is_same_v<T, text_item::Diagram>) return {Kind::Diagram, std::string(i.text)};
        },
        item);
  };
  const std::string movement =
      "You control the @ character. It moves just like the king in Chess: one step in any direction. That means up, "
      "down, left, right, but also diagonally.";
  const std::string using_items =
      "Using items: you can use an item you're carrying (food and later on, doses) by clicking on it in the sidebar or "
      "pressing its number on the keyboard (not numpad -- that's for movement).";
  // Each row is 27 characters long, blanks included. The rows are centred one by one, so equal
  // length is what lines them up: the | of the second row (9 + 1 + 2) and the @ of the third (7 +
  // 5) both stand at index 12. Dropping trailing blanks would push a row to the right.
  const std::string arrows[] = {
      "Shift+Left  Up  Shift+Right",
      std::string(9, ' ') + "\\" + "  |  " + "/" + std::string(11, ' '),
      std::string(7, ' ') + "Left-@-Right" + std::string(8, ' '),
      std::string(9, ' ') + "/" + "  |  " + "\\" + std::string(11, ' '),
      "Ctrl+Left  Down Ctrl+Right ",
  };
  struct Case {
    HelpPage page;
    std::vector<Shown> items;
  };
  const Case cases[] = {
      {HelpPage::Intro,
       {
           {Kind::Centered, "Tarnwick"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph,
            "Tarnwick is a roguelike: every time you start a game, the map will be different. The items and "
            "monsters will be in new places. And when you lose, that's it -- you can't reload and try again. "
            "You start from the beginning, with a brand new map. Every life matters."},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "You can't learn the map (because it changes), but you can learn the world. How do the monsters "
            "work? What happens when you take two doses at the same time? What's that glowing thing around a "
            "dose? What is food good for?"},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "You will lose quickly and often. That's normal. Learn from it! What went wrong? Is there "
            "anything you could have done better? Were you saving an item for later that could have helped "
            "you?"},
           {Kind::Empty, ""},
           {Kind::Paragraph, "Each run takes 3 - 10 minutes so you won't lose that much anyway. Experiment!"},
       }},
      {HelpPage::NumpadControls,
       {
           {Kind::Centered, "Controls: numpad"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, movement},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "You can use the numpad. Imagine your @ is in the middle (where [5] is) and you just pick a "
            "direction."},
           {Kind::EmptySpace, "1"},
           {Kind::Diagram, "7 8 9"},
           {Kind::Diagram, " \\|/ "},
           {Kind::Diagram, "4-@-6"},
           {Kind::Diagram, " /|\\ "},
           {Kind::Diagram, "1 2 3"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, using_items},
       }},
      {HelpPage::ArrowControls,
       {
           {Kind::Centered, "Controls: arrow keys"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, movement},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "If you don't have a numpad, you can use the arrow keys. You will need [Shift] and [Ctrl] for "
            "diagonal movement. [Shift] means up and [Ctrl] means down. You combine them with the [Left] and "
            "[Right] keys."},
           {Kind::EmptySpace, "1"},
           {Kind::Diagram, arrows[0]},
           {Kind::Diagram, arrows[1]},
           {Kind::Diagram, arrows[2]},
           {Kind::Diagram, arrows[3]},
           {Kind::Diagram, arrows[4]},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, using_items},
       }},
      {HelpPage::ViKeys,
       {
           {Kind::Centered, "Controls: Vi keys"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, movement},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "You can also move using the \"Vi keys\". Those map to the letters on your keyboard. This makes "
            "more sense if you've ever used the Vi text editor."},
           {Kind::EmptySpace, "1"},
           {Kind::Diagram, "y k u"},
           {Kind::Diagram, " \\|/ "},
           {Kind::Diagram, "h-@-l"},
           {Kind::Diagram, " /|\\ "},
           {Kind::Diagram, "b j n"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, using_items},
       }},
      {HelpPage::HowToPlay,
       {
           {Kind::Centered, "How to play"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph,
            "Your character ('@') is an addict. Stay long without using a Dose ('i'), and the game is over. "
            "Eat food ('%') to remain sober for longer. Using a Dose or eating Food will also defeat nearby "
            "enemies."},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "If you step into the glow around a Dose, you can't resist even if it means Overdosing yourself. "
            "At the beginning, you will also Overdose by using a Dose when you're still High or using a Dose "
            "that's too strong ('+', 'x' or 'I'). By using Doses you build up tolerance. You'll need "
            "stronger Doses later on."},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "The letters ('h', 'v', 'S', 'a' and 'D') are enemies. Each has their own way of harming you. "
            "The Depression ('D') moves twice as fast. The Anxiety ('a') will reduce your Will on each hit. "
            "When it reaches zero, you will lose."},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "To progress, your Will needs to get stronger. Defeat enough Anxieties ('a') to make it go up. "
            "The Dose or Food \"explosions\" don't count though! Higher Will shrinks the irresistible area "
            "around Doses. It also lets you pick them up!"},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "If you see another '@' characters, they are friendly. They will give you a bonus and follow you "
            "around, but only while you're Sober. You can have only one bonus active at a time."},
       }},
      {HelpPage::Legend,
       {
           {Kind::Centered, "Legend"},
           {Kind::EmptySpace, "1"},
           {Kind::Paragraph, "Monsters:"},
           {Kind::Paragraph, "'a' (anxiety): takes Will away when it hits you. Defeat them to win the game."},
           {Kind::Paragraph, "'D' (depression): moves twice as fast. You lose immediately when it hits you."},
           {Kind::Paragraph, "'h' (hunger): summons other Hungers nearby. Reduces your mind state."},
           {Kind::Paragraph, "'v' (hearing voices): paralyzes you for three turns."},
           {Kind::Paragraph, "'S' (seeing shadows): makes you move randomly for three turns."},
           {Kind::Paragraph, "'@' (friendly): ignores you when High. Bump into them Sober for a bonus."},
           {Kind::Empty, ""},
           {Kind::Paragraph, "Items:"},
           {Kind::Paragraph, "'%' (food): prolongs being Sober or in a Withdrawal. Kills monsters around you."},
           {Kind::Paragraph, "'i' (dose): makes you High. When you're High already, you'll likely Overdose."},
           {Kind::Paragraph, "'+' (cardinal dose): Destroys trees in the horizontal and vertical lines."},
           {Kind::Paragraph, "'x' (diagonal dose): Destroys trees in the diagonal lines."},
           {Kind::Paragraph, "'I' (strong dose): very strong Dose. Don't walk into it by accident."},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "Each Dose has a faint glow around it. If you step into it, you will not be able to resist."},
           {Kind::Empty, ""},
           {Kind::Paragraph,
            "When the glow disappears completely, you can pick the dose up and use it later. Don't lose Will "
            "if you're carrying doses though!"},
       }},
  };
  for (const Case& c : cases) {
    const auto items = help_page_items(c.page);
    // Stops here on a different count, because the loop below runs over the real items and indexes
    // the expected ones with the same i.
    ASSERT_EQ(items.size(), c.items.size()) << fmt::format("{}", c.page);
    for (size_t i = 0; i < items.size(); ++i) {
      const Shown got = shown(items[i]);
      const std::string where = fmt::format("{} item {}", c.page, i + 1);
      EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.items[i].kind)) << where;
      EXPECT_EQ(got.text, c.items[i].text) << where;
    }
  }
}

TEST(HelpLayoutTest, LinkRectanglesAndHits) {
  const Metrics metrics;
  // An empty text or rectangle means the page has no such link; an empty action means the mouse is
  // on neither.
  struct Case {
    HelpPage page;
    Point mouse;
    std::optional<std::string> next_text;
    std::optional<Rectangle> next_rect;
    std::optional<std::string> prev_text;
    std::optional<Rectangle> prev_rect;
    std::optional<HelpAction> action;
  };
  // A link covers the whole tiles its text touches. "[->] Controls: numpad" has 21 characters, 210
  // pixels, just 10 tiles: columns 33 to 42. The 25 characters on the numpad page need 250 pixels,
  // 11.9 tiles, so 12: columns 31 to 42. Next links end at column 42 and previous ones start at
  // column 4.
  const Rectangle intro_next{{33, 26}, {42, 26}};
  const Rectangle numpad_next{{31, 26}, {42, 26}};
  const Rectangle numpad_prev{{4, 26}, {10, 26}};
  const Rectangle legend_prev{{4, 26}, {11, 26}};
  // The mouse sits on the edges: columns 33 and 42 hit the first link, 32 and 43 miss it, and row
  // 25 is one above the links. Column 5 on the first page and column 40 on the last lie where
  // other pages have a link, and must give no action.
  const Case cases[] = {
      {HelpPage::Intro, {42, 26}, "[->] Controls: numpad", intro_next, {}, {}, HelpAction::NextPage},
      {HelpPage::Intro, {33, 26}, "[->] Controls: numpad", intro_next, {}, {}, HelpAction::NextPage},
      {HelpPage::Intro, {32, 26}, "[->] Controls: numpad", intro_next, {}, {}, {}},
      {HelpPage::Intro, {43, 26}, "[->] Controls: numpad", intro_next, {}, {}, {}},
      {HelpPage::Intro, {5, 26}, "[->] Controls: numpad", intro_next, {}, {}, {}},
      {HelpPage::NumpadControls, {20, 26}, "[->] Controls: arrow keys", numpad_next, "Tarnwick [<-]", numpad_prev, {}},
      {HelpPage::NumpadControls, {10, 26}, "[->] Controls: arrow keys", numpad_next, "Tarnwick [<-]", numpad_prev,
       HelpAction::PrevPage},
      {HelpPage::NumpadControls, {31, 26}, "[->] Controls: arrow keys", numpad_next, "Tarnwick [<-]", numpad_prev,
       HelpAction::NextPage},
      {HelpPage::NumpadControls, {31, 25}, "[->] Controls: arrow keys", numpad_next, "Tarnwick [<-]", numpad_prev, {}},
      {HelpPage::Legend, {4, 26}, {}, {}, "How to play [<-]", legend_prev, HelpAction::PrevPage},
      {HelpPage::Legend, {40, 26}, {}, {}, "How to play [<-]", legend_prev, {}},
  };
  for (const Case& c : cases) {
    const HelpLayout layout = help_layout(c.page, kDisplay, c.mouse, metrics);
    const std::string where = fmt::format("{} at {}", c.page, c.mouse);
    // The same on each page: the window leaves two columns free at each side, and the flow lies
    // two further columns in, 39 columns wide.
    EXPECT_EQ(layout.window_rect, (Rectangle{{2, 2}, {44, 27}})) << where;
    EXPECT_EQ(layout.flow_rect, (Rectangle{{4, 2}, {42, 26}})) << where;
    // Has to be an ASSERT: the link is dereferenced right below when one is expected.
    ASSERT_EQ(layout.next_link.has_value(), c.next_text.has_value()) << where;
    if (c.next_text) {
      EXPECT_EQ(layout.next_link->text, *c.next_text) << where;
      EXPECT_EQ(metrics.text_rect_of_draw(*layout.next_link), *c.next_rect) << where;
    }
    ASSERT_EQ(layout.prev_link.has_value(), c.prev_text.has_value()) << where;
    if (c.prev_text) {
      EXPECT_EQ(layout.prev_link->text, *c.prev_text) << where;
      EXPECT_EQ(metrics.text_rect_of_draw(*layout.prev_link), *c.prev_rect) << where;
    }
    EXPECT_EQ(layout.under_mouse, c.action) << where;
    // The highlight follows the action: the rectangle of the link under the mouse, or none.
    const std::optional<Rectangle> highlight = !c.action                        ? std::nullopt
                                               : c.action == HelpAction::NextPage ? c.next_rect
                                                                                  : c.prev_rect;
    EXPECT_EQ(layout.highlight, highlight) << where;
  }
}

TEST(HelpLayoutTest, TooSmallDisplayStops) {
  const Metrics metrics;
  // EXPECT_DEATH runs the call in a child process and matches the message as a regular expression,
  // hence the escaped parentheses. With two columns free at each side, a width of 3 leaves 3 - 4 =
  // -1 for the window.
  EXPECT_DEATH(help_layout(HelpPage::Intro, {3, 30}, {0, 0}, metrics), "assertion failed: size >= \\(0, 0\\)");
}

class HelpDrawingTest : public ::testing::Test {
 protected:
  Metrics metrics;
  Display display{kDisplay, {15, 15}};

  // The default mouse at {0, 0} is on no link, so nothing is highlighted. Clearing first lets a
  // test draw several pages in turn and read back the last one alone.
  void draw(HelpPage page, Point mouse = {0, 0}) {
    display.clear();
    render_help(page, help_layout(page, kDisplay, mouse, metrics), metrics, display);
  }
};

TEST_F(HelpDrawingTest, FrameTitleFlowHighlightThenLinks) {
  draw(HelpPage::NumpadControls, {40, 26});
  const auto& calls = display.drawcalls();
  ASSERT_GE(calls.size(), 2u);
  // Tiles to pixels: the start is 2 * 21 = 42, and the inclusive end is 45 * 21 - 1 = 944 across
  // and 28 * 21 - 1 = 587 down. The second fill lies one tile further in, which leaves the first
  // visible as a border one tile wide.
  EXPECT_EQ(calls[0], Drawcall(Fill{{{48, 52, 109}, 255}, {{42, 42}, {944, 587}}}));
  EXPECT_EQ(calls[1], Drawcall(Fill{{{0, 0, 0}, 255}, {{63, 63}, {923, 566}}}));
  // The title is centred over the 39 columns of row 2, in the frame's border.
  const std::string title = "Controls: numpad";
  EXPECT_EQ(drawn_texts(display).front().text, title);
  // 4 * 21 = 84 is the left edge, 39 * 21 = 819 the width, and 16 characters make 160 pixels, so
  // the title starts at 84 + 329 = 413.
  EXPECT_EQ(drawn_texts(display).front().start_px, (Point{84 + (819 - 160) / 2, 42}));
  // The title takes row 2 and the space row 3, so the first paragraph starts at row 4. Its first
  // line breaks after 78 characters, 780 pixels; with " any" it would be 820, one more than the
  // 819 there are.
  EXPECT_EQ(text_at_tile(display, {4, 4}), "You control the @ character. It moves just like the king in Chess: one step in");
  // The highlight comes after the flow and before the two links.
  size_t highlight = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == Drawcall(Fill{{{208, 70, 72}, 255}, {{651, 546}, {902, 566}}})) highlight = i;
  }
  // 0 stands for not found, so this also fails when the highlight is missing.
  ASSERT_GT(highlight, 2u);
  // Keeps the calls from the highlight on. Two texts left means the flow came before it and the
  // links are drawn on top of it.
  const auto texts = drawn_texts(std::vector<Drawcall>(calls.begin() + static_cast<ptrdiff_t>(highlight), calls.end()));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "[->] Controls: arrow keys");
  // Right-aligned: 43 * 21 = 903 is the end of column 42, and 903 - 250 = 653 lies two pixels
  // inside the highlight's left edge.
  EXPECT_EQ(texts[0].start_px, (Point{43 * 21 - 250, 546}));
  EXPECT_EQ(texts[1].text, "Tarnwick [<-]");
  EXPECT_EQ(texts[1].start_px, (Point{84, 546}));
}

TEST_F(HelpDrawingTest, DiagramLinesAreCentredOnTheirOwnRows) {
  struct Case {
    HelpPage page;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {HelpPage::NumpadControls, {"7 8 9", " \\|/ ", "4-@-6", " /|\\ ", "1 2 3"}},
      {HelpPage::ViKeys, {"y k u", " \\|/ ", "h-@-l", " /|\\ ", "b j n"}},
      {HelpPage::ArrowControls,
       {"Shift+Left  Up  Shift+Right", "         \\  |  /           ", "       Left-@-Right        ",
        "         /  |  \\           ", "Ctrl+Left  Down Ctrl+Right "}},
  };
  for (const Case& c : cases) {
    draw(c.page);
    const auto texts = drawn_texts(display);
    size_t found = 0;
    int32_t first_row = -1;
    for (const auto& t : texts) {
      // The lines are looked for in the order they were drawn, and found moves on with each match.
      // The size check comes first so that c.lines isn't indexed past its end once the last line
      // is found.
      if (found < c.lines.size() && t.text == c.lines[found]) {
        const int32_t row = t.start_px.y / 21;
        if (found == 0) first_row = row;
        EXPECT_EQ(row, first_row + static_cast<int32_t>(found)) << t.text;
        const auto px = static_cast<int32_t>(c.lines[found].size()) * 10;
        // "7 8 9" is 50 pixels wide and starts at 84 + 384 = 468; an arrow line of 27 characters
        // is 270 wide and starts at 84 + 274 = 358.
        EXPECT_EQ(t.start_px.x, 84 + (819 - px) / 2) << t.text;
        ++found;
      }
    }
    // Without this a page missing its diagram would pass, as the checks above run on a match
    // alone.
    EXPECT_EQ(found, c.lines.size()) << fmt::format("{}", c.page);
  }
}

TEST_F(HelpDrawingTest, EveryPageFitsAboveItsLinks) {
  // The page's last text row must stay above row 26, where the links are.
  for (HelpPage page : kAllPages) {
    draw(page);
    int32_t last_row = 0;
    for (const auto& t : drawn_texts(display)) {
      // The links are told apart by their arrow marks and left out, as they are on row 26
      // themselves.
      if (t.text.find("[->]") == std::string::npos && t.text.find("[<-]") == std::string::npos) {
        last_row = std::max(last_row, t.start_px.y / 21);
      }
    }
    // The flow rectangle reaches row 26 too, so its bounds alone don't keep the text off the
    // links; row 25 is the last one free.
    EXPECT_LT(last_row, 26) << fmt::format("{}", page);
    EXPECT_EQ(drawn_texts(display).front().start_px.y, 42) << fmt::format("{}", page);
  }
}

}  // namespace
}  // namespace tarnwick
