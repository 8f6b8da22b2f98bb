/*
 * Computes the cells of a straight line with integers only. line_cells finds the direction's
 * octant and maps both ends into the first one, then steps x by one per cell while an error term
 * decides when y rises, and maps each cell back before storing it.
 */
#include "line.h"

#include <cstdint>

namespace tarnwick {
namespace {

// The line is drawn in the first octant (0 <= dy <= dx) and mapped back, so that
// every direction steps the same way as the reference drawing.
Point to_first_octant(int octant, Point p) {
  switch (octant) {
    case 0: return {p.x, p.y};
    case 1: return {p.y, p.x};
    case 2: return {p.y, -p.x};
    case 3: return {-p.x, p.y};
    case 4: return {-p.x, -p.y};
    case 5: return {-p.y, -p.x};
    case 6: return {-p.y, p.x};
    default: return {p.x, -p.y};
  }
}

// Undoes to_first_octant; only octants 2 and 6 differ, the other mappings being their own inverse.
Point from_first_octant(int octant, Point p) {
  switch (octant) {
    case 0: return {p.x, p.y};
    case 1: return {p.y, p.x};
    case 2: return {-p.y, p.x};
    case 3: return {-p.x, p.y};
    case 4: return {-p.x, -p.y};
    case 5: return {-p.y, -p.x};
    case 6: return {p.y, -p.x};
    default: return {p.x, -p.y};
  }
}

// For (-2, 5) the x test turns the pair into (5, 2) and adds 2; 5 < 2 fails, so the octant is 2.
int octant_of(Point delta) {
  int octant = 0;
  int32_t dx = delta.x;
  int32_t dy = delta.y;
  if (dy < 0) {
    dx = -dx;
    dy = -dy;
    octant += 4;
  }
  if (dx < 0) {
    int32_t old_dx = dx;
    dx = dy;
    dy = -old_dx;
    octant += 2;
  }
  if (dx < dy) octant += 1;
  return octant;
}

}  // namespace

std::vector<Point> line_cells(Point from, Point to) {
  const int octant = octant_of(to - from);
  const Point start = to_first_octant(octant, from);
  const Point end = to_first_octant(octant, to);
  const int32_t dx = end.x - start.x;
  const int32_t dy = end.y - start.y;
  std::vector<Point> cells;
  cells.reserve(static_cast<size_t>(dx) + 1);
  // From (0, 0) to (4, 2) the error starts at -2 and the cells are (0, 0), (1, 0), (2, 1), (3, 1),
  // (4, 2). Equal ends give one cell.
  int32_t error = dy - dx;
  int32_t y = start.y;
  for (int32_t x = start.x; x <= end.x; ++x) {
    cells.push_back(from_first_octant(octant, {x, y}));
    if (error >= 0) {
      ++y;
      error -= dx;
    }
    error += dy;
  }
  return cells;
}

}  // namespace tarnwick
