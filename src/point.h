#pragma once
#include <cstdint>
#include <string>

#include "text.h"

namespace tarnwick {

// A cell, chunk origin, tile or pixel on the integer grid; y grows downwards.
struct Point {
  int32_t x = 0;
  int32_t y = 0;

  static constexpr Point zero() { return {0, 0}; }

  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  constexpr Point& operator+=(Point o) { return *this = *this + o; }
  constexpr Point& operator-=(Point o) { return *this = *this - o; }
  friend constexpr bool operator==(Point a, Point b) = default;

  // The partial order: each comparison must hold on both axes, so (1, -1) >= (0, 0)
  // is false and so is (0, 0) > (1, -1).
  friend constexpr bool operator>(Point a, Point b) { return a.x > b.x && a.y > b.y; }
  friend constexpr bool operator>=(Point a, Point b) { return a.x >= b.x && a.y >= b.y; }
  friend constexpr bool operator<(Point a, Point b) { return a.x < b.x && a.y < b.y; }
  friend constexpr bool operator<=(Point a, Point b) { return a.x <= b.x && a.y <= b.y; }
};

// "Point{x: 3, y: -4}"
void write_debug(std::string& out, Point p);
// "(3, -4)"
void write_display(std::string& out, Point p);

}  // namespace tarnwick

template <>
struct std::hash<tarnwick::Point> {
  size_t operator()(tarnwick::Point p) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y));
  }
};

namespace tarnwick {
template <typename H>
H AbslHashValue(H h, Point p) {
  return H::combine(std::move(h), p.x, p.y);
}
}  // namespace tarnwick
