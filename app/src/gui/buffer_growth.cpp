/*
 * Rounds byte sizes to multiples of four and grows buffers by half again: current 100 needing 101
 * gives 151, rounded to 152.
 */
#include "gui/buffer_growth.h"

namespace gui {

std::uint64_t roundUpToFour(std::uint64_t bytes) {
  return (bytes + 3) & ~std::uint64_t{3};
}

std::uint64_t grownBufferSize(std::uint64_t current, std::uint64_t needed) {
  if (needed <= current) {
    return current;
  }
  return roundUpToFour(needed + needed / 2);
}

}  // namespace gui
