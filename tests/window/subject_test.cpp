// Subject: delivery order and removal of one entry among duplicates.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window/subject.h"

namespace {

struct Ping {};

// Appends its name to a shared log on each notify; the log must outlive the observer.
class Named : public Observer<Ping> {
 public:
  Named(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(&log) {}
  void notify(const Ping&) override { log_->push_back(name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

TEST(Subject, UnsubscribeRemovesOnlyTheFirstEntryAndKeepsTheOrder) {
  std::vector<std::string> log;
  Named a("a", log);
  Named b("b", log);
  Named never("never", log);
  Subject<Ping> subject;
  subject.subscribe(&a);
  subject.subscribe(&b);
  // The subscriber list is now a, b, a.
  subject.subscribe(&a);

  // Only the first `a` goes, leaving b then a; removing `never`, which was never subscribed,
  // changes nothing.
  subject.unsubscribe(&a);
  subject.unsubscribe(&never);
  subject.notify(Ping{});
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
