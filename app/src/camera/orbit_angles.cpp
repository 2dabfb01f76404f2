#include "camera/orbit_angles.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

float wrapAngle(float radians) {
  const float turn = glm::two_pi<float>();
  const float wrapped = std::fmod(radians, turn);
  return wrapped > 0.0f ? wrapped : wrapped + turn;
}

bool crossesPoleOddTimes(float before, float after) {
  // The poles passed are the multiples of π in (before, after] or (after, before]; counting
  // them by floor handles steps larger than half a turn, as a fast flick of the mouse gives.
  const float pi = glm::pi<float>();
  const auto crossings =
      static_cast<long long>(std::floor(after / pi)) - static_cast<long long>(std::floor(before / pi));
  return crossings % 2 != 0;
}
