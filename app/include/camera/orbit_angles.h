// Angle helpers of the orbit camera: wrapping into one turn and detecting pole crossings.
#pragma once

// Maps any angle to the same direction in (0, 2π]: 0 itself and every whole turn map to 2π.
float wrapAngle(float radians);

// True when moving the polar angle from `before` to `after` carries the eye over a pole an
// odd number of times, so the up vector has to be negated to keep the view upright. Poles sit
// at every multiple of π; a step that ends exactly on a pole counts as having passed it, one
// that starts there counts only when it moves back.
bool crossesPoleOddTimes(float before, float after);
