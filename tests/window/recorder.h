// Observers that keep every event they receive, for checking what a subject published.
#pragma once

#include <vector>

#include "window/observer.h"
#include "window/subject.h"

template <typename T>
class Recorder : public Observer<T> {
 public:
  void notify(const T& event) override { events.push_back(event); }
  std::vector<T> events;
};

// A Recorder subscribed to `subject` for its whole life; the subject must outlive it.
template <typename T>
class SubscribedRecorder : public Recorder<T> {
 public:
  explicit SubscribedRecorder(Subject<T>& subject) : subject_(&subject) { subject_->subscribe(this); }
  SubscribedRecorder(const SubscribedRecorder&) = delete;
  SubscribedRecorder& operator=(const SubscribedRecorder&) = delete;
  ~SubscribedRecorder() override { subject_->unsubscribe(this); }

 private:
  Subject<T>* subject_;
};
