// Prints the default initial arrays of every reaction model as a fresh program draws them, for the
// test that two program runs start from the same arrays.
#include <cstdio>

#include "reaction_diffusion/initial_arrays.h"
#include "reaction_diffusion/reactions/activator_inhibitor.h"
#include "reaction_diffusion/reactions/activator_inhibitor_ding.h"
#include "reaction_diffusion/reactions/constrained_ah.h"
#include "reaction_diffusion/reactions/gray_scott.h"

template <class T>
void print(std::size_t n) {
  const auto [u, v] = initialArrays<T>(typename T::Params(), n, nullptr, nullptr);
  for (const auto* values : {&u, &v}) {
    for (float value : *values) {
      std::printf("%a ", value);
    }
    std::printf("\n");
  }
}

int main() {
  print<GrayScott>(300);
  print<ActivatorInhibitor>(300);
  print<ActivatorInhibitorDing>(300);
  print<ConstrainedAH>(300);
}
