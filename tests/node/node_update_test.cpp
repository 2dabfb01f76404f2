// The per-frame update of nodes through the graph: what is evaluated, when, and what the input
// pins hold afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "node/graph_fixture.h"
#include "node/version.h"

using ::testing::ElementsAre;

class NodeUpdateTest : public GraphTest {
 protected:
  // source -> pass."in", evaluated once with a published value; the log starts empty.
  struct Settled {
    SourceNode* source;
    PassNode* pass;
    int linkId;
  };
  // Returns the link id so a test can cut it. Clearing the log after the first evaluation means a
  // test counts only what it causes itself.
  Settled settledSourceToPass() {
    Settled settled{add<SourceNode>(), add<PassNode>(), 0};
    settled.linkId = link(settled.source, "out", settled.pass, "in");
    settled.source->publish(1.0f);
    graph.evaluate();
    log.entries.clear();
    return settled;
  }
};

TEST_F(NodeUpdateTest, UnchangedInputsNeverEvaluate) {
  auto* source = add<SourceNode>();
  auto* pass = add<PassNode>();
  link(source, "out", pass, "in");
  // Empty output and unlinked empty inputs: nothing to report.
  graph.evaluate();
  graph.evaluate();
  EXPECT_TRUE(log.entries.empty());

  source->publish(1.0f);
  graph.evaluate();
  // One publish leads to exactly one evaluation of pass; later frames with no new version evaluate
  // nothing.
  ASSERT_EQ(log.countFor(pass->id), 1);
  graph.evaluate();
  graph.evaluate();
  EXPECT_EQ(log.countFor(pass->id), 1) << "a settled graph evaluates nothing";
}

// Last and middle are added before the source, so only an order that follows the links lets each
// value reach last within one evaluate.
TEST_F(NodeUpdateTest, ChangeReachesEndOfChainInOnePass) {
  // Added downstream first, so vertex order runs against the data flow.
  auto* last = add<PassNode>();
  auto* middle = add<PassNode>();
  auto* source = add<SourceNode>();
  link(source, "out", middle, "in");
  link(middle, "out", last, "in");
  for (float value : {1.0f, 2.0f, 3.0f}) {
    source->publish(value);
    graph.evaluate();
    ASSERT_NE(last->published(), nullptr);
    EXPECT_THAT(*last->published(), ElementsAre(value));
  }
}

TEST_F(NodeUpdateTest, RemovingOnlyLinkReportsDisconnectedOnceThenEmpty) {
  auto [source, pass, linkId] = settledSourceToPass();

  // The data is cleared only by evaluate, not by removeLink. That evaluation reports "in" once
  // with no data and version 0; after that, an input that stays empty is not reported again.
  graph.removeLink(linkId);
  Pin* in = pass->findInput("in");
  EXPECT_NE(in->data, nullptr) << "the input keeps its data until the next evaluation";
  graph.evaluate();
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_THAT(log.entries[0].changed, ElementsAre("in"));
  EXPECT_EQ(in->data, nullptr);
  EXPECT_EQ(in->version, 0u);
  EXPECT_EQ(pass->published(), nullptr);

  graph.evaluate();
  EXPECT_EQ(log.entries.size(), 1u) << "a disconnected, empty input is reported once";
}

// Cutting the first link must empty every node below it in one evaluation, each output back at
// version 0. Evaluating them one per frame would fail this.
TEST_F(NodeUpdateTest, ClearingCascadesDownChainInOnePass) {
  auto* source = add<SourceNode>();
  auto* first = add<PassNode>();
  auto* second = add<PassNode>();
  auto* third = add<PassNode>();
  const int cut = link(source, "out", first, "in");
  link(first, "out", second, "in");
  link(second, "out", third, "in");
  source->publish(5.0f);
  graph.evaluate();
  ASSERT_NE(third->published(), nullptr);

  graph.removeLink(cut);
  graph.evaluate();
  for (PassNode* node : {first, second, third}) {
    SCOPED_TRACE(node->id);
    EXPECT_EQ(node->findInput("in")->data, nullptr);
    EXPECT_EQ(node->findOutput("out")->data, nullptr);
    EXPECT_EQ(node->findOutput("out")->version, 0u);
  }
}

// The input gets back the same object at the same version, so no change is seen even though the
// link itself is new.
TEST_F(NodeUpdateTest, RelinkingToSameObjectAndVersionReportsNoChange) {
  auto [source, pass, linkId] = settledSourceToPass();

  graph.removeLink(linkId);
  link(source, "out", pass, "in");
  graph.evaluate();
  EXPECT_TRUE(log.entries.empty());
}

// Both inputs change in one evaluation of pair with the same handle, and 2.0 from each input gives
// 4.0.
TEST_F(NodeUpdateTest, OneOutputIntoTwoInputsMarksBothInOneEvaluate) {
  auto* source = add<SourceNode>();
  auto* pair = add<PairNode>();
  link(source, "out", pair, "a");
  link(source, "out", pair, "b");
  source->publish(2.0f);
  graph.evaluate();
  ASSERT_EQ(log.countFor(pair->id), 1);
  EXPECT_THAT(log.entries.back().changed, ElementsAre("a", "b"));
  EXPECT_EQ(pair->lastA, pair->lastB) << "both inputs receive the same handle";
  EXPECT_THAT(*pair->published(), ElementsAre(4.0f));
}

// Linking into pass's occupied input removes oldLink at once, before any evaluation. The old
// source's link to other survives.
TEST_F(NodeUpdateTest, NewLinkIntoOccupiedInputReplacesOldOne) {
  auto* oldSource = add<SourceNode>();
  auto* newSource = add<SourceNode>();
  auto* pass = add<PassNode>();
  auto* other = add<PassNode>();
  const int oldLink = link(oldSource, "out", pass, "in");
  link(oldSource, "out", other, "in");
  oldSource->publish(1.0f);
  newSource->publish(2.0f);
  graph.evaluate();

  link(newSource, "out", pass, "in");
  EXPECT_EQ(graph.findLink(oldLink), nullptr);
  graph.evaluate();
  EXPECT_THAT(*pass->published(), ElementsAre(2.0f));
  EXPECT_THAT(*other->published(), ElementsAre(1.0f)) << "the old source keeps its other links";
}

// A node that refills one output object in place and folds its contents into the version.
struct RefillNode : LoggingNode {
  // The same shared buffer stays the output's data, so the object never changes. Only the contents
  // folded into the version can show that it was refilled.
  std::shared_ptr<Values> buffer = std::make_shared<Values>(Values{0.0f});
  RefillNode(int& nextId, EvaluationLog* log) : LoggingNode(nextId, "Refill", log) {
    declarePins(nextId, {{"mesh", PinType::Mesh}}, {{"out", PinType::VertexValues}});
    outputs[0].data = buffer;
  }
  void evaluate(InputUpdate& update) override { record(update); }
  // The version is the pin's own version folded with the buffer's values. Rewriting the same
  // values therefore gives the same version, and new values give a new one.
  void updateOutputVersions() override {
    for (Pin& pin : outputs) {
      pin.version = foldContents(outputVersion(pin), *buffer);
    }
  }
};

// Writing 0.0 over 0.0 leaves the version alone, so pass is not evaluated. Writing 7.0 changes it,
// and pass runs a second time and passes 7.0 on.
TEST_F(NodeUpdateTest, InPlaceRefillIsSeenOnlyWhenValuesDiffer) {
  auto* refill = add<RefillNode>();
  auto* pass = add<PassNode>();
  link(refill, "out", pass, "in");
  graph.evaluate();
  const int first = log.countFor(pass->id);
  ASSERT_EQ(first, 1);

  (*refill->buffer)[0] = 0.0f;  // identical values
  graph.evaluate();
  EXPECT_EQ(log.countFor(pass->id), 1);
  (*refill->buffer)[0] = 7.0f;
  graph.evaluate();
  EXPECT_EQ(log.countFor(pass->id), 2);
  EXPECT_THAT(*pass->published(), ElementsAre(7.0f));
}

// The fold depends on the order of the elements and on the seed: equal arrays agree, swapped
// elements differ, and 42 versus 43 differ.
TEST(FoldContents, SeparatesColourArraysByValue) {
  const std::vector<glm::vec3> colors{{1, 0, 0}, {0, 1, 0}};
  std::vector<glm::vec3> same = colors;
  std::vector<glm::vec3> swapped{{0, 1, 0}, {1, 0, 0}};
  EXPECT_EQ(foldContents(42, colors), foldContents(42, same));
  EXPECT_NE(foldContents(42, colors), foldContents(42, swapped));
  EXPECT_NE(foldContents(42, colors), foldContents(43, colors));
}
