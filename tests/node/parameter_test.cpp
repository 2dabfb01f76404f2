// Parameters: which widget edits each kind, how edits are bounded and reported, lookups by
// name, and values read by a worker while the UI thread writes them.
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <variant>

#include <gtest/gtest.h>

#include "node/parameter_group.h"

// A slider is chosen only when both bounds are finite. unboundedFloatMin, unboundedIntMin,
// INFINITY and a missing upper bound all count as unbounded. For ints the range must also be
// small: an upper bound of 1073741823 still gets a slider, while 2147483646 or a lower bound of
// -1073741824 gets an input field.
TEST(ParameterWidget, FollowsKindAndBounds) {
  struct Row {
    const char* name;
    Parameter parameter;
    ParameterWidget expected;
  };
  const Row rows[] = {
      {"float, both bounds finite", FloatParameter(0.5f, 0.0f, 1.0f), ParameterWidget::Slider},
      {"float, no upper bound", FloatParameter(0.5f, 0.0f), ParameterWidget::InputField},
      {"float, no lower bound", FloatParameter(0.5f, unboundedFloatMin, 1.0f), ParameterWidget::InputField},
      {"float, infinite bound", FloatParameter(0.5f, 0.0f, INFINITY), ParameterWidget::InputField},
      {"int, min 1 and max 2147483647", IntParameter(1, 1, 2147483647), ParameterWidget::InputField},
      {"int, min -2147483648", IntParameter(0, unboundedIntMin, 5), ParameterWidget::InputField},
      {"int, both bounds finite", IntParameter(3, 0, 10), ParameterWidget::Slider},
      // The GUI's integer slider holds ranges within half of int's only.
      {"int, a seed's range up to 2147483646", IntParameter(1, 1, 2147483646), ParameterWidget::InputField},
      {"int, down to -1073741824", IntParameter(0, -1073741824, 5), ParameterWidget::InputField},
      {"int, up to 1073741823", IntParameter(1, 1, 1073741823), ParameterWidget::Slider},
      {"bool", BoolParameter(true), ParameterWidget::Checkbox},
      {"colour", Color3Parameter(glm::vec3(1, 0, 0)), ParameterWidget::ColorEditor},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(widgetFor(row.parameter), row.expected);
  }
}

// commit clamps to the bounds and returns whether the edit is reported. The third argument to add,
// true for "stop after:", makes that entry silent.
TEST(ParameterEntry, EditsAreBoundedAndReportedUnlessSilent) {
  ParameterGroup group("Simulation");
  group.add("iterations", IntParameter(1, 1, 2147483647, "%d"));
  group.add("rate", FloatParameter(0.5f, 0.0f, 1.0f));
  group.add("radius", FloatParameter(2.0f, 0.5f));
  group.add("stop after:", BoolParameter(false), true);

  EXPECT_TRUE(group.entry("iterations").commit(0));
  // With a minimum of 1, the 0 is raised to 1; 1.5 is lowered to rate's maximum 1.0, and -3.0 is
  // raised to radius's minimum 0.5.
  EXPECT_EQ(group.getInt("iterations"), 1) << "typing 0 stores the minimum";
  EXPECT_TRUE(group.entry("rate").commit(1.5f));
  EXPECT_EQ(group.getFloat("rate"), 1.0f);
  EXPECT_TRUE(group.entry("radius").commit(-3.0f));
  EXPECT_EQ(group.getFloat("radius"), 0.5f);
  EXPECT_TRUE(group.entry("radius").commit(1e30f));
  EXPECT_EQ(group.getFloat("radius"), 1e30f) << "no upper bound";
  // The return value of a NaN commit is not checked; only the stored value is.
  group.entry("radius").commit(std::nanf(""));
  EXPECT_EQ(group.getFloat("radius"), 1e30f) << "a typed NaN keeps the value";

  EXPECT_FALSE(group.entry("stop after:").commit(true)) << "silent edits report nothing";
  EXPECT_TRUE(group.getBool("stop after:")) << "but are stored";
}

// An unknown name throws runtime_error naming the parameter. Reading a float entry with getInt
// throws bad_variant_access, so typed getters do not convert between kinds.
TEST(ParameterGroup, LookupErrors) {
  ParameterGroup group("Diffusion");
  group.add("scalarD", FloatParameter(0.1f, 0.0f, 1.0f));
  try {
    group.getFloat("scalarE");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Parameter <scalarE> not found.");
  }
  EXPECT_THROW(group.getInt("scalarD"), std::bad_variant_access);
}

// The UI thread writes states with an easy invariant (a colour (k, -k, 2k) and a growing count)
// while a worker reads them: a torn colour or a count going backwards is a fault.
TEST(ParameterGroup, WorkerNeverSeesTornOrBackwardValues) {
  ParameterGroup group("Stress");
  group.add("color", Color3Parameter(glm::vec3(0.0f)));
  group.add("count", IntParameter(0));
  constexpr int writes = 20000;
  std::atomic<bool> done{false};
  int torn = 0;
  int backwards = 0;
  // The worker reads until done. It counts a colour that breaks (k, -k, 2k) as torn and a count
  // lower than the last one read as backwards.
  std::thread worker([&] {
    int lastCount = 0;
    while (!done.load()) {
      const glm::vec3 c = group.getColor3("color");
      torn += c.y != -c.x || c.z != 2.0f * c.x;
      const int count = group.getInt("count");
      backwards += count < lastCount;
      lastCount = count;
    }
  });
  // Every k up to 20000, and 2k up to 40000, is exact in float, so the exact equalities in the
  // worker are fair tests.
  for (int k = 1; k <= writes; ++k) {
    group.entry("color").commit(glm::vec3(k, -k, 2 * k));
    group.entry("count").commit(k);
  }
  done.store(true);
  worker.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
  // The last committed count must be what a read returns after the worker has joined.
  EXPECT_EQ(group.getInt("count"), writes);
}
