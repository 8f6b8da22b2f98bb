/*
 * Keeps the help texts as compile-time arrays of flow items. kTitles and kPages are parallel: both
 * are indexed by the number of a HelpPage, so a new or moved page needs the same change in the
 * enum and in both arrays. The page arrays take their titles from kTitles by position, which keeps
 * a page's heading equal to the name its links show. Strings used on several pages are defined
 * once, ahead of the pages.
 */
#pragma once
// The texts of the six help pages. They are data, kept apart from the window's
// layout so that a wording change never touches drawing code.
#include <span>
#include <string_view>

#include "text_flow.h"

namespace tarnwick::help_pages {

using text_item::Centered;
using text_item::Diagram;
using text_item::Empty;
using text_item::EmptySpace;
using text_item::Paragraph;

// The page titles, in page order; each page's text starts with its own.
inline constexpr std::string_view kTitles[] = {
    "Tarnwick", "Controls: numpad", "Controls: arrow keys", "Controls: Vi keys", "How to play", "Legend",
};

// Shared by the three control pages.
inline constexpr std::string_view kMovement =
    "You control the @ character. It moves just like the king in Chess: one step in any "
    "direction. That means up, down, left, right, but also diagonally.";
// Adjacent literals are joined with nothing between them, so the blank at the end of a piece is
// what keeps two words apart when the text is rewrapped.
inline constexpr std::string_view kItems =
    "Using items: you can use an item you're carrying (food and later on, doses) by clicking "
    "on it in the sidebar or pressing its number on the keyboard (not numpad -- that's for "
    "movement).";
// The diagonals of the key diagrams; every blank counts, they are centred as drawn.
inline constexpr std::string_view kDiagonalsUp = " \\|/ ";
// The doubled backslash is one character in the string, so this is a blank, a slash, a bar, a
// backslash and a blank: five in all.
inline constexpr std::string_view kDiagonalsDown = " /|\\ ";
// Five is also the length of the key rows such as "7 8 9" and "4-@-6". Equal lengths get equal
// centring, which puts the bar at index 2 right over or under the @ at index 2, and the slashes at
// 1 and 3 between the keys at 0, 2 and 4. Dropping a blank at one end would shift that row against
// the others.
static_assert(kDiagonalsUp.size() == 5 && kDiagonalsDown.size() == 5);

// The array's length is deduced and kPages takes it from the array, so paragraphs can be added or
// removed without touching a count. Empty items separate the paragraphs; without them one would
// follow directly on the other.
inline constexpr TextItem kIntro[] = {
    Centered{kTitles[0]},
    EmptySpace{1},
    Paragraph{"Tarnwick is a roguelike: every time you start a game, the map will be different. "
              "The items and monsters will be in new places. And when you lose, that's it -- you "
              "can't reload and try again. You start from the beginning, with a brand new map. "
              "Every life matters."},
    Empty{},
    Paragraph{"You can't learn the map (because it changes), but you can learn the world. How do "
              "the monsters work? What happens when you take two doses at the same time? What's "
              "that glowing thing around a dose? What is food good for?"},
    Empty{},
    Paragraph{"You will lose quickly and often. That's normal. Learn from it! What went wrong? Is "
              "there anything you could have done better? Were you saving an item for later that "
              "could have helped you?"},
    Empty{},
    Paragraph{"Each run takes 3 - 10 minutes so you won't lose that much anyway. Experiment!"},
};

// The diagram reads as a map of the movement keys: 8 is up, 2 is down, 4 and 6 are the sides and
// the corners are the diagonals, with the @ standing where 5 would be. Its rows have to stay in
// this order, with the upper diagonals before the @ and the lower ones after it.
inline constexpr TextItem kNumpadControls[] = {
    Centered{kTitles[1]},
    EmptySpace{1},
    Paragraph{kMovement},
    Empty{},
    Paragraph{"You can use the numpad. Imagine your @ is in the middle (where [5] is) and you "
              "just pick a direction."},
    EmptySpace{1},
    Diagram{"7 8 9"},
    Diagram{kDiagonalsUp},
    Diagram{"4-@-6"},
    Diagram{kDiagonalsDown},
    Diagram{"1 2 3"},
    EmptySpace{1},
    Paragraph{kItems},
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
// Counted from 0, the @ and both bars sit at index 12, and "Up" starts there too. The trailing
// blanks are part of this: without its last 8, the "Left-@-Right" row would be 19 characters long
// and centring would move it 4 tiles to the right. The check stops the build when an edit changes
// a row's length, but it does not notice a symbol moved within a row.
static_assert(kArrowDiagram[0].size() == 27 && kArrowDiagram[1].size() == 27 &&
              kArrowDiagram[2].size() == 27 && kArrowDiagram[3].size() == 27 &&
              kArrowDiagram[4].size() == 27);

// The rows are named one by one because a flow takes single items; a row added to kArrowDiagram
// shows up only once it is listed here and covered by the length check as well. The [Shift] and
// [Ctrl] in the paragraph and the labels in the diagram describe the same keys, so they have to
// change together.
inline constexpr TextItem kArrowControls[] = {
    Centered{kTitles[2]},
    EmptySpace{1},
    Paragraph{kMovement},
    Empty{},
    Paragraph{"If you don't have a numpad, you can use the arrow keys. You will need [Shift] and "
              "[Ctrl] for diagonal movement. [Shift] means up and [Ctrl] means down. You combine "
              "them with the [Left] and [Right] keys."},
    EmptySpace{1},
    Diagram{kArrowDiagram[0]},
    Diagram{kArrowDiagram[1]},
    Diagram{kArrowDiagram[2]},
    Diagram{kArrowDiagram[3]},
    Diagram{kArrowDiagram[4]},
    EmptySpace{1},
    Paragraph{kItems},
};

// The key rows here are five characters wide like the numpad's, which is why both pages can share
// kDiagonalsUp and kDiagonalsDown. A wider key row would need diagonals of its own.
inline constexpr TextItem kViKeys[] = {
    Centered{kTitles[3]},
    EmptySpace{1},
    Paragraph{kMovement},
    Empty{},
    Paragraph{"You can also move using the \"Vi keys\". Those map to the letters on your "
              "keyboard. This makes more sense if you've ever used the Vi text editor."},
    EmptySpace{1},
    Diagram{"y k u"},
    Diagram{kDiagonalsUp},
    Diagram{"h-@-l"},
    Diagram{kDiagonalsDown},
    Diagram{"b j n"},
    EmptySpace{1},
    Paragraph{kItems},
};

// This page explains the rules in prose, while the legend lists the same symbols one by one. The
// glyphs are typed into the text and not taken from the game's tables, so a changed symbol has to
// be corrected by hand on both pages. The inner quotes around "explosions" are escaped because
// they would otherwise end the literal.
inline constexpr TextItem kHowToPlay[] = {
    Centered{kTitles[4]},
    EmptySpace{1},
    Paragraph{"Your character ('@') is an addict. Stay long without using a Dose ('i'), and the "
              "game is over. Eat food ('%') to remain sober for longer. Using a Dose or eating "
              "Food will also defeat nearby enemies."},
    Empty{},
    Paragraph{"If you step into the glow around a Dose, you can't resist even if it means "
              "Overdosing yourself. At the beginning, you will also Overdose by using a Dose when "
              "you're still High or using a Dose that's too strong ('+', 'x' or 'I'). By using "
              "Doses you build up tolerance. You'll need stronger Doses later on."},
    Empty{},
    Paragraph{"The letters ('h', 'v', 'S', 'a' and 'D') are enemies. Each has their own way of "
              "harming you. The Depression ('D') moves twice as fast. The Anxiety ('a') will "
              "reduce your Will on each hit. When it reaches zero, you will lose."},
    Empty{},
    Paragraph{"To progress, your Will needs to get stronger. Defeat enough Anxieties ('a') to make "
              "it go up. The Dose or Food \"explosions\" don't count though! Higher Will shrinks "
              "the irresistible area around Doses. It also lets you pick them up!"},
    Empty{},
    Paragraph{"If you see another '@' characters, they are friendly. They will give you a bonus "
              "and follow you around, but only while you're Sober. You can have only one bonus "
              "active at a time."},
};

// Each entry is a Paragraph of its own, which starts it on a new line; joined into one item, the
// entries would run together. Empty items set off the monsters, the items and the closing notes.
inline constexpr TextItem kLegend[] = {
    Centered{kTitles[5]},
    EmptySpace{1},
    Paragraph{"Monsters:"},
    Paragraph{"'a' (anxiety): takes Will away when it hits you. Defeat them to win the game."},
    Paragraph{"'D' (depression): moves twice as fast. You lose immediately when it hits you."},
    Paragraph{"'h' (hunger): summons other Hungers nearby. Reduces your mind state."},
    Paragraph{"'v' (hearing voices): paralyzes you for three turns."},
    Paragraph{"'S' (seeing shadows): makes you move randomly for three turns."},
    Paragraph{"'@' (friendly): ignores you when High. Bump into them Sober for a bonus."},
    Empty{},
    Paragraph{"Items:"},
    Paragraph{"'%' (food): prolongs being Sober or in a Withdrawal. Kills monsters around you."},
    Paragraph{"'i' (dose): makes you High. When you're High already, you'll likely Overdose."},
    Paragraph{"'+' (cardinal dose): Destroys trees in the horizontal and vertical lines."},
    Paragraph{"'x' (diagonal dose): Destroys trees in the diagonal lines."},
    Paragraph{"'I' (strong dose): very strong Dose. Don't walk into it by accident."},
    Empty{},
    Paragraph{"Each Dose has a faint glow around it. If you step into it, you will not be able to "
              "resist."},
    Empty{},
    Paragraph{"When the glow disappears completely, you can pick the dose up and use it later. "
              "Don't lose Will if you're carrying doses though!"},
};

// Every page's flow, in page order.
inline constexpr std::span<const TextItem> kPages[] = {
    kIntro, kNumpadControls, kArrowControls, kViKeys, kHowToPlay, kLegend,
};

}  // namespace tarnwick::help_pages
