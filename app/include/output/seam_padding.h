// Seam padding of a baked texture: grows every covered region (alpha not 0) outwards, ring by ring,
// each new pixel taking the colour of the covered pixel it grew from, so that filtered sampling near
// a UV seam reads island colours instead of the transparent background.
#pragma once

#include <cstdint>
#include <span>

// The largest padding offered, in pixels.
inline constexpr int kMaxSeamPadding = 16;

// rgba holds size x size pixels of 4 bytes, row 0 first. Every background pixel within `padding`
// steps (8-neighbourhood, so the grown band is square at corners) of a covered pixel takes the whole
// RGBA of the nearest one (ties go to the one met first in row order).
// Linear in the number of covered border and grown pixels; padding 0 changes nothing.
void padSeams(std::span<std::uint8_t> rgba, std::uint32_t size, int padding);
