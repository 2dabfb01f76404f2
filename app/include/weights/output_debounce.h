// OutputDebounce: holds back the version of an output that is rewritten in place at a high rate
// (painted weights) until the contents have stayed unchanged for a delay, so downstream nodes
// re-evaluate once a pause in painting rather than at every cursor move.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class OutputDebounce {
 public:
  using Clock = std::chrono::steady_clock;

  explicit OutputDebounce(Clock::time_point created) : lastChangeTime(created) {}

  // Called once a frame with the version of the published object (base) and that version folded with
  // the contents (version). Returns the version to publish now, or empty to keep the published one:
  // a new object is published at once; new contents once, in the first call more than delay after
  // their last change (the delay truncated to whole milliseconds).
  std::optional<std::uint64_t> update(std::uint64_t base, std::uint64_t version, Clock::time_point now,
                                      float secondsDelay);
  // When contents held back are due to be published (the first moment update would publish them),
  // so that a loop asleep until input wakes for them; nothing when nothing is held back.
  std::optional<Clock::time_point> dueAt() const;

 private:
  Clock::time_point lastChangeTime;
  std::uint64_t lastBaseVersion = 0;
  std::uint64_t lastVersion = 0;
  std::uint64_t publishedVersion = 0;
  std::chrono::milliseconds lastDelay{0};
};
