#pragma once

#include "pixel_types.h"

namespace jx::image {

inline constexpr std::size_t kMaxAreas = 100;

// Side of the square cells the search counts changes in.
int areaCellSize(int width, int height);

// Changed areas of two pictures of the same size (the modified one already drawn
// at the original's size). Options must be checked.
std::vector<ChangedArea> findAreasSameSize(const PixelsView& original, const PixelsView& modified,
                                           const Options& options);

// Changed areas: the modified picture is drawn at the original's size first,
// whatever the resize option.
Outcome<AreaResult> findChangedAreas(const PixelsView& original, const PixelsView& modified,
                                     const Options& options);

}  // namespace jx::image
