// Subnormal floats (magnitudes below about 1e-38) take a slow path in the processor's arithmetic, many
// times slower than normal ones. Decaying fields (a Gray-Scott species fading out, diffusion tails)
// fill with them, and a run would slow down as it goes. Simulation threads flush them to zero instead.
#pragma once

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Makes the calling thread treat subnormal inputs and results as zero. Affects only this thread.
inline void flushDenormalsOnThisThread() {
#if defined(__SSE2__)
  // Flush-to-zero (bit 15) and denormals-are-zero (bit 6) of the SSE control register.
  _mm_setcsr(_mm_getcsr() | 0x8040u);
#endif
}
