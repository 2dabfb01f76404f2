/*
 * Holds one atomic wake hook that any thread may call; with no hook set, wakeUi does nothing.
 */
#include "node/ui_wake.h"

#include <atomic>

namespace {

std::atomic<UiWakeHook> installedHook{nullptr};

}  // namespace

void setUiWakeHook(UiWakeHook hook) {
  installedHook.store(hook);
}

void wakeUi() {
  if (UiWakeHook hook = installedHook.load()) {
    hook();
  }
}
