#pragma once
// The integer line between two cells, both ends included, from `from` to `to`.
#include <vector>

#include "point.h"

namespace tarnwick {

std::vector<Point> line_cells(Point from, Point to);

}  // namespace tarnwick
