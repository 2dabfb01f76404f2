#include "weights/output_debounce.h"

std::optional<std::uint64_t> OutputDebounce::update(std::uint64_t base, std::uint64_t version, Clock::time_point now,
                                                    float secondsDelay) {
  std::optional<std::uint64_t> publish;
  if (base == lastBaseVersion) {
    const std::chrono::milliseconds delay(static_cast<std::int64_t>(secondsDelay * 1000.0f));
    if (now - lastChangeTime > delay && version == lastVersion) {
      publish = version;
    }
    if (version != lastVersion) {
      lastChangeTime = now;
    }
    lastVersion = version;
  } else {
    publish = version;
  }
  lastBaseVersion = base;
  return publish;
}
