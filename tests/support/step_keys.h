#pragma once
// The eight steps of the player and the Vi key of each, row by row.
#include <array>
#include <utility>

#include "input.h"
#include "point.h"

namespace tarnwick::test_support {

inline constexpr std::array<std::pair<Point, KeyCode>, 8> kStepKeys = {{{{-1, -1}, KeyCode::Y},
                                                                        {{0, -1}, KeyCode::K},
                                                                        {{1, -1}, KeyCode::U},
                                                                        {{-1, 0}, KeyCode::H},
                                                                        {{1, 0}, KeyCode::L},
                                                                        {{-1, 1}, KeyCode::B},
                                                                        {{0, 1}, KeyCode::J},
                                                                        {{1, 1}, KeyCode::N}}};

// The key of a step; waiting (NumPad5, no command) for anything else.
inline KeyCode step_key(Point offset) {
  for (const auto& [step, key] : kStepKeys) {
    if (step == offset) return key;
  }
  return KeyCode::NumPad5;
}

}  // namespace tarnwick::test_support
