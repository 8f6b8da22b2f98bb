/*
 * Describes a grid rectangle and a walk over its points. Both corners are inclusive, so a width is
 * right minus left plus one, and a bottom-right corner that lies before the top-left one in x or y
 * means an empty rectangle. The walk keeps its own copy of the corners, and its iterators carry
 * the left and right columns so that they can wrap from one row to the next.
 */
#pragma once
#include "check.h"
#include "point.h"

namespace tarnwick {

// An axis-aligned rectangle of grid points; both corners belong to it.
class RectPoints;

struct Rectangle {
  Point top_left;
  Point bottom_right;

  // A zero in the size gives an empty rectangle: size (0, 3) at (2, 2) ends at (1, 4).
  static constexpr Rectangle from_point_and_size(Point top_left, Point size) {
    TW_ASSERT(size >= Point::zero(), "size >= (0, 0)");
    return {top_left, top_left + size - Point{1, 1}};
  }

  static constexpr Rectangle center(Point center, Point half_size) {
    TW_ASSERT(half_size >= Point::zero(), "half_size >= (0, 0)");
    return {center - half_size, center + half_size};
  }

  constexpr Point size() const { return bottom_right - top_left + Point{1, 1}; }

  constexpr bool contains(Point p) const {
    return top_left.x <= p.x && p.x <= bottom_right.x && top_left.y <= p.y && p.y <= bottom_right.y;
  }

  constexpr bool intersects(const Rectangle& other) const {
    return !(top_left.y > other.bottom_right.y || bottom_right.y < other.top_left.y ||
             bottom_right.x < other.top_left.x || top_left.x > other.bottom_right.x);
  }

  friend constexpr bool operator==(const Rectangle&, const Rectangle&) = default;

  // Row by row, left to right: for (Point p : rect.points()) ...
  constexpr RectPoints points() const;
};

class RectPoints {
 public:
  class iterator {
   public:
    constexpr iterator(Point p, int32_t left, int32_t right) : p_(p), left_(left), right_(right) {}
    constexpr Point operator*() const { return p_; }
    constexpr iterator& operator++() {
      if (p_.x == right_) {
        p_.x = left_;
        ++p_.y;
      } else {
        ++p_.x;
      }
      return *this;
    }
    friend constexpr bool operator==(const iterator& a, const iterator& b) { return a.p_ == b.p_; }

   private:
    Point p_;
    int32_t left_;
    int32_t right_;
  };
  constexpr explicit RectPoints(const Rectangle& r) : r_(r) {}
  constexpr iterator begin() const {
    // An empty width would start past right_, never meet it and run on, so it begins at the end
    // instead.
    if (r_.bottom_right.x < r_.top_left.x || r_.bottom_right.y < r_.top_left.y) return end();
    return {r_.top_left, r_.top_left.x, r_.bottom_right.x};
  }
  constexpr iterator end() const {
    // This is where ++ lands after the last point: corners (0, 0) and (2, 1) end at (0, 2).
    return {{r_.top_left.x, r_.bottom_right.y + 1}, r_.top_left.x, r_.bottom_right.x};
  }

 private:
  Rectangle r_;
};

constexpr RectPoints Rectangle::points() const { return RectPoints(*this); }

}  // namespace tarnwick
