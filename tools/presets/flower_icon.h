// The application icon: a small five-petalled flower drawn into RGBA pixels.
#pragma once

#include <cstdint>
#include <vector>

// size x size pixels, 8-bit RGBA, rows top to bottom, transparent outside the flower.
std::vector<std::uint8_t> drawFlowerIcon(unsigned size);
