#pragma once

#include "records.h"

namespace jx::document {

// Same picture by fingerprint: mean colours within 16 per component, every
// grid cell within 48 and the mean cell difference below 6.
bool looksAlike(const FigureRecord& p, const FigureRecord& q);

// Same size in points: within 3 % (at least 2 pt) in each direction.
bool sameSize(const FigureRecord& p, const FigureRecord& q);

// Intersection over union of two boxes given as x, y, w, h; 0 when apart.
double overlapRatio(double ax, double ay, double aw, double ah, double bx, double by, double bw,
                    double bh);

}  // namespace jx::document
