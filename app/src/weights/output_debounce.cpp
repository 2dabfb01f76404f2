/*
 * Decides when an output version may be published. A new base version publishes at once, while a
 * changed version alone publishes only after it has held still for longer than the delay. dueAt
 * gives the next moment a pending version could publish.
 */
#include "weights/output_debounce.h"

std::optional<std::uint64_t> OutputDebounce::update(std::uint64_t base, std::uint64_t version, Clock::time_point now,
                                                    float secondsDelay) {
  std::optional<std::uint64_t> publish;
  // Truncates to whole milliseconds, so a delay under 1 ms becomes 0.
  const std::chrono::milliseconds delay(static_cast<std::int64_t>(secondsDelay * 1000.0f));
  lastDelay = delay;
  if (base == lastBaseVersion) {
    // Example: with a 0.5 s delay and a change at t = 0, a call at t = 0.6 with the same version
    // publishes, while any new version restarts the wait.
    if (now - lastChangeTime > delay && version == lastVersion) {
      publish = version;
    }
    if (version != lastVersion) {
      lastChangeTime = now;
    }
    lastVersion = version;
  } else {
    publish = version;
    lastVersion = version;
  }
  lastBaseVersion = base;
  if (publish) {
    publishedVersion = *publish;
  }
  return publish;
}

std::optional<OutputDebounce::Clock::time_point> OutputDebounce::dueAt() const {
  if (lastVersion == publishedVersion) {
    return std::nullopt;
  }
  // update publishes strictly after the delay.
  return lastChangeTime + lastDelay + std::chrono::milliseconds(1);
}
