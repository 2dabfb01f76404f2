// Subject<T>: publishes events of type T to its observers, in subscription order.
#pragma once

#include <algorithm>
#include <vector>

#include "window/observer.h"

// Borrows its observers: each one must unsubscribe before it is destroyed, and none may
// subscribe or unsubscribe while this subject is notifying it.
template <typename T>
class Subject {
 public:
  virtual ~Subject() = default;

  // No duplicate check: an observer subscribed twice is notified twice.
  void subscribe(Observer<T>* observer) { observers_.push_back(observer); }

  // Removes the first entry equal to `observer`; does nothing when it is absent.
  void unsubscribe(Observer<T>* observer) {
    const auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found != observers_.end()) {
      observers_.erase(found);
    }
  }

  void notify(const T& event) const {
    for (Observer<T>* observer : observers_) {
      if (observer != nullptr) {
        observer->notify(event);
      }
    }
  }

 private:
  std::vector<Observer<T>*> observers_;
};
