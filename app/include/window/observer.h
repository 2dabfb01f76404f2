// Observer<T>: receives events of type T from a Subject<T> it subscribed to.
#pragma once

template <typename T>
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void notify(const T& event) = 0;
};
