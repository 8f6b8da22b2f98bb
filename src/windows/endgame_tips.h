#pragma once
// What the end screen says: the cause lines' words and the tips, grouped into the
// pools that a lost game picks from.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarnwick::endgame_tips {

inline constexpr std::string_view kWonHeader = "You won!";
inline constexpr std::string_view kLostHeader = "You lost:";
inline constexpr std::string_view kNoDosesLine = "You've never managed to save a dose for a later fix.";

// Every tip, in the order of the general pool.
inline constexpr std::array<std::string_view, 13> kGeneral = {
    "Using another dose when High will likely cause overdose early on.",
    "When you get too close to a dose, it will be impossible to resist.",
    "The `+`, `x` and `I` doses are much stronger. Early on, you'll likely overdose on them.",
    "Eat food (by pressing [1]) or use a dose to stave off withdrawal.",
    "Being hit by `h` will quickly get you into a withdrawal.",
    "The `h` monsters can swarm you.",
    "Being hit by `a` reduces your Will. You lose when it reaches zero.",
    "As you use doses, you slowly build up tolerance.",
    "Even the doses of the same kind can have different strength. Their purity varies.",
    "Directly confronting `a` will slowly increase your Will.",
    "The other characters won't talk to you while you're High.",
    "Bumping to another person sober will give you a bonus.",
    "The `D` monsters move twice as fast as you. Be careful.",
};

// The narrower pools are runs of the general one.
inline constexpr std::span<const std::string_view> kOverdose{kGeneral.data() + 0, 3};
inline constexpr std::span<const std::string_view> kFood{kGeneral.data() + 3, 1};
inline constexpr std::span<const std::string_view> kHunger{kGeneral.data() + 4, 2};
inline constexpr std::span<const std::string_view> kWill{kGeneral.data() + 6, 1};

}  // namespace tarnwick::endgame_tips
