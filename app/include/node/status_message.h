// StatusMessage: the outcome of a load or save, shown in a node's panel for five seconds.
#pragma once

#include <chrono>
#include <optional>
#include <string>

class StatusMessage {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration displayTime = std::chrono::seconds(5);

  // A fresh message dates 10 seconds back, so it shows nothing.
  StatusMessage(std::string successText, std::string failureText);

  // Records the outcome and the detail (shown under the failure text) at the current time.
  void set(bool success, std::string detail);
  void set(bool success, std::string detail, Clock::time_point now);

  // The text to show at `now`: nothing once displayTime has passed since the last set,
  // otherwise the success text, or the failure text and the detail on the next line.
  std::optional<std::string> text(Clock::time_point now) const;
  bool isVisible(Clock::time_point now) const { return now - setTime < displayTime; }
  // The outcome and detail last set, however long ago (for callers that report it elsewhere).
  bool succeeded() const { return success; }
  const std::string& lastDetail() const { return detail; }
  // When the text shown at `now` goes away; nothing when none is shown.
  std::optional<Clock::time_point> hidesAt(Clock::time_point now) const;

 private:
  std::string successText;
  std::string failureText;
  bool success = false;
  std::string detail;
  Clock::time_point setTime;
};
