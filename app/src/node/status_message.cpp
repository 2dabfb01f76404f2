/*
 * Holds a success or failure message together with the time it was set; its text and hide time are
 * given only while it is visible.
 */
#include "node/status_message.h"

StatusMessage::StatusMessage(std::string successText, std::string failureText)
    : successText(std::move(successText)),
      failureText(std::move(failureText)),
      setTime(Clock::now() - std::chrono::seconds(10)) {}

// Stamps the message with the current clock time; the other overload takes the time as an
// argument.
void StatusMessage::set(bool isSuccess, std::string detailText) {
  set(isSuccess, std::move(detailText), Clock::now());
}

void StatusMessage::set(bool isSuccess, std::string detailText, Clock::time_point now) {
  success = isSuccess;
  detail = std::move(detailText);
  setTime = now;
}

std::optional<StatusMessage::Clock::time_point> StatusMessage::hidesAt(Clock::time_point now) const {
  if (!isVisible(now)) {
    return std::nullopt;
  }
  return setTime + displayTime;
}

std::optional<std::string> StatusMessage::text(Clock::time_point now) const {
  if (!isVisible(now)) {
    return std::nullopt;
  }
  // The failure text carries the detail on a second line, while success shows only the success
  // text.
  return success ? successText : failureText + "\n" + detail;
}
