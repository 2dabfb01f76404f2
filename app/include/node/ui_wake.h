// Waking the UI thread from a worker: the frame loop sleeps while nothing changes, so a simulation
// worker that has put a new state within the UI's reach says so here. The hook is set once by the
// program (to post an empty window event); without one, waking does nothing.
//
//   setUiWakeHook(&postEmptyWindowEvent);   // main, before any worker starts
//   wakeUi();                               // any thread, any time
#pragma once

using UiWakeHook = void (*)();

// Installs the hook (null removes it). Safe to call while workers run.
void setUiWakeHook(UiWakeHook hook);
// Calls the installed hook, if any. Thread-safe; the hook itself must be safe to call from any thread.
void wakeUi();
