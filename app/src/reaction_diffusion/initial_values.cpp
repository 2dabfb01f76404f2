/*
 * Hands out one shared initial value generator, built on first use.
 */
#include "reaction_diffusion/initial_values.h"

InitialValueGenerator& initialValueGenerator() {
  static InitialValueGenerator generator;
  return generator;
}
