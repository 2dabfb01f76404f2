// How the GUI's vertex and index buffers grow: only when a frame needs more than they hold, then with
// headroom so that a GUI that grows a little every frame does not reallocate every frame; never shrinking.
//
//   const std::uint64_t size = grownBufferSize(current, needed);   // == current when it already fits
#pragma once

#include <cstdint>

namespace gui {

// Rounds up to a multiple of 4 bytes, the granularity of queue writes.
std::uint64_t roundUpToFour(std::uint64_t bytes);

// current when needed fits into it; otherwise needed plus half of it again, rounded up to a multiple of 4.
std::uint64_t grownBufferSize(std::uint64_t current, std::uint64_t needed);

}  // namespace gui
