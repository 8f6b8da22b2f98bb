#pragma once
// The texts of the six help pages. They are data, kept apart from the window's
// layout so that a wording change never touches drawing code.
#include <cstdint>
#include <span>
#include <string_view>

namespace tarnwick::help_pages {

// One line of a page in the order it flows down the window.
struct Entry {
  enum class Kind : uint8_t { Empty, EmptySpace, Paragraph, Diagram };
  Kind kind;
  std::string_view text;  // Paragraph and Diagram
  int32_t rows = 0;       // EmptySpace
};

constexpr Entry paragraph(std::string_view text) { return {Entry::Kind::Paragraph, text, 0}; }
constexpr Entry diagram(std::string_view text) { return {Entry::Kind::Diagram, text, 0}; }
constexpr Entry empty() { return {Entry::Kind::Empty, {}, 0}; }
constexpr Entry empty_space(int32_t rows) { return {Entry::Kind::EmptySpace, {}, rows}; }

// Shared by the three control pages.
inline constexpr std::string_view kMovement =
    "You control the @ character. It moves just like the king in Chess: one step in any "
    "direction. That means up, down, left, right, but also diagonally.";
inline constexpr std::string_view kItems =
    "Using items: you can use an item you're carrying (food and later on, doses) by clicking "
    "on it in the sidebar or pressing its number on the keyboard (not numpad -- that's for "
    "movement).";
// The diagonals of the key diagrams; every blank counts, they are centred as drawn.
inline constexpr std::string_view kDiagonalsUp = " \\|/ ";
inline constexpr std::string_view kDiagonalsDown = " /|\\ ";
static_assert(kDiagonalsUp.size() == 5 && kDiagonalsDown.size() == 5);

inline constexpr Entry kIntro[] = {
    paragraph("Tarnwick is a roguelike: every time you start a game, the map will be different. "
              "The items and monsters will be in new places. And when you lose, that's it -- you "
              "can't reload and try again. You start from the beginning, with a brand new map. "
              "Every life matters."),
    empty(),
    paragraph("You can't learn the map (because it changes), but you can learn the world. How do "
              "the monsters work? What happens when you take two doses at the same time? What's "
              "that glowing thing around a dose? What is food good for?"),
    empty(),
    paragraph("You will lose quickly and often. That's normal. Learn from it! What went wrong? Is "
              "there anything you could have done better? Were you saving an item for later that "
              "could have helped you?"),
    empty(),
    paragraph("Each run takes 3 - 10 minutes so you won't lose that much anyway. Experiment!"),
};

inline constexpr Entry kNumpadControls[] = {
    paragraph(kMovement),
    empty(),
    paragraph("You can use the numpad. Imagine your @ is in the middle (where [5] is) and you "
              "just pick a direction."),
    empty_space(1),
    diagram("7 8 9"),
    diagram(kDiagonalsUp),
    diagram("4-@-6"),
    diagram(kDiagonalsDown),
    diagram("1 2 3"),
    empty_space(1),
    paragraph(kItems),
};

// The arrow diagram's lines are all 27 characters, so the five rows line up
// when each is centred on its own.
inline constexpr std::string_view kArrowDiagram[] = {
    "Shift+Left  Up  Shift+Right",
    "         \\  |  /           ",
    "       Left-@-Right        ",
    "         /  |  \\           ",
    "Ctrl+Left  Down Ctrl+Right ",
};
static_assert(kArrowDiagram[0].size() == 27 && kArrowDiagram[1].size() == 27 &&
              kArrowDiagram[2].size() == 27 && kArrowDiagram[3].size() == 27 &&
              kArrowDiagram[4].size() == 27);

inline constexpr Entry kArrowControls[] = {
    paragraph(kMovement),
    empty(),
    paragraph("If you don't have a numpad, you can use the arrow keys. You will need [Shift] and "
              "[Ctrl] for diagonal movement. [Shift] means up and [Ctrl] means down. You combine "
              "them with the [Left] and [Right] keys."),
    empty_space(1),
    diagram(kArrowDiagram[0]),
    diagram(kArrowDiagram[1]),
    diagram(kArrowDiagram[2]),
    diagram(kArrowDiagram[3]),
    diagram(kArrowDiagram[4]),
    empty_space(1),
    paragraph(kItems),
};

inline constexpr Entry kViKeys[] = {
    paragraph(kMovement),
    empty(),
    paragraph("You can also move using the \"Vi keys\". Those map to the letters on your "
              "keyboard. This makes more sense if you've ever used the Vi text editor."),
    empty_space(1),
    diagram("y k u"),
    diagram(kDiagonalsUp),
    diagram("h-@-l"),
    diagram(kDiagonalsDown),
    diagram("b j n"),
    empty_space(1),
    paragraph(kItems),
};

inline constexpr Entry kHowToPlay[] = {
    paragraph("Your character ('@') is an addict. Stay long without using a Dose ('i'), and the "
              "game is over. Eat food ('%') to remain sober for longer. Using a Dose or eating "
              "Food will also defeat nearby enemies."),
    empty(),
    paragraph("If you step into the glow around a Dose, you can't resist even if it means "
              "Overdosing yourself. At the beginning, you will also Overdose by using a Dose when "
              "you're still High or using a Dose that's too strong ('+', 'x' or 'I'). By using "
              "Doses you build up tolerance. You'll need stronger Doses later on."),
    empty(),
    paragraph("The letters ('h', 'v', 'S', 'a' and 'D') are enemies. Each has their own way of "
              "harming you. The Depression ('D') moves twice as fast. The Anxiety ('a') will "
              "reduce your Will on each hit. When it reaches zero, you will lose."),
    empty(),
    paragraph("To progress, your Will needs to get stronger. Defeat enough Anxieties ('a') to make "
              "it go up. The Dose or Food \"explosions\" don't count though! Higher Will shrinks "
              "the irresistible area around Doses. It also lets you pick them up!"),
    empty(),
    paragraph("If you see another '@' characters, they are friendly. They will give you a bonus "
              "and follow you around, but only while you're Sober. You can have only one bonus "
              "active at a time."),
};

inline constexpr Entry kLegend[] = {
    paragraph("Monsters:"),
    paragraph("'a' (anxiety): takes Will away when it hits you. Defeat them to win the game."),
    paragraph("'D' (depression): moves twice as fast. You lose immediately when it hits you."),
    paragraph("'h' (hunger): summons other Hungers nearby. Reduces your mind state."),
    paragraph("'v' (hearing voices): paralyzes you for three turns."),
    paragraph("'S' (seeing shadows): makes you move randomly for three turns."),
    paragraph("'@' (friendly): ignores you when High. Bump into them Sober for a bonus."),
    empty(),
    paragraph("Items:"),
    paragraph("'%' (food): prolongs being Sober or in a Withdrawal. Kills monsters around you."),
    paragraph("'i' (dose): makes you High. When you're High already, you'll likely Overdose."),
    paragraph("'+' (cardinal dose): Destroys trees in the horizontal and vertical lines."),
    paragraph("'x' (diagonal dose): Destroys trees in the diagonal lines."),
    paragraph("'I' (strong dose): very strong Dose. Don't walk into it by accident."),
    empty(),
    paragraph("Each Dose has a faint glow around it. If you step into it, you will not be able to "
              "resist."),
    empty(),
    paragraph("When the glow disappears completely, you can pick the dose up and use it later. "
              "Don't lose Will if you're carrying doses though!"),
};

}  // namespace tarnwick::help_pages
