// Graph structure: ids, the link to the root added with every node, topological order, node
// removal, selection and deletion rules.
#include <algorithm>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "node/graph_fixture.h"

using ::testing::ElementsAre;

using NodeGraphTest = GraphTest;

// Nodes and pins draw ids from one counter in the order they are declared. The root takes 1 and
// its mesh output 2. The PassNode then takes 3, its inputs mesh and in take 4 and 5, and its
// output out takes 6.
TEST_F(NodeGraphTest, RootTakesFirstIdsAndPinsFollowTheirNode) {
  EXPECT_EQ(root->id, 1);
  EXPECT_EQ(root->findOutput("mesh")->id, 2);
  auto* pass = add<PassNode>();
  EXPECT_EQ(pass->id, 3);
  EXPECT_EQ(pass->findInput("mesh")->id, 4);
  EXPECT_EQ(pass->findInput("in")->id, 5);
  EXPECT_EQ(pass->findOutput("out")->id, 6);
  // findPin by id returns the very Pin the node holds, and that pin's node pointer leads back to
  // its owner.
  EXPECT_EQ(graph.findPin(5), pass->findInput("in"));
  EXPECT_EQ(graph.findPin(5)->node, pass);
}

// Link ids come from their own counter starting at 100, and each link takes one, including the
// root links. Source's root link is 100, pass's root link 101, source to pass 102, again's root
// link 103, and source to again 104.
TEST_F(NodeGraphTest, LinkIdsStartAt100AndAreNeverReused) {
  std::vector<int> ids;
  auto* source = graph.addNode<SourceNode>(&log);  // pending link 100 to the root
  ASSERT_EQ(graph.pendingLinks().size(), 1u);
  ids.push_back(graph.pendingLinks().front().link.id);
  graph.flushPendingLinks();
  auto* pass = add<PassNode>();  // 101
  ids.push_back(link(source, "out", pass, "in"));
  // The link is removed first, then its node. Both ids stay spent, as the next link and node show.
  graph.removeLink(ids.back());
  const int removedId = pass->id;
  graph.removeNode(removedId);
  auto* again = add<PassNode>();
  ids.push_back(link(source, "out", again, "in"));
  EXPECT_THAT(ids, ElementsAre(100, 102, 104));
  EXPECT_GT(again->id, removedId) << "node ids are not reused either";
}

// addNode only queues the root mesh link; the link is inserted and the node selected only on
// flushPendingLinks.
TEST_F(NodeGraphTest, AddedNodeIsLinkedToRootMeshAndSelected) {
  auto* pair = graph.addNode<PairNode>(&log);
  EXPECT_EQ(graph.selectedNode(), nullptr) << "links are inserted only after the nodes are drawn";
  graph.flushPendingLinks();
  const Pin* mesh = pair->findInput("mesh");
  // The root gets no link to itself, so the pair's mesh link is the only edge.
  ASSERT_EQ(boost::num_edges(graph.graph()), 1u);
  const Link& link = graph.graph()[*boost::edges(graph.graph()).first];
  EXPECT_EQ(link.startPin, root->findOutput("mesh"));
  EXPECT_EQ(link.endPin, mesh);
  EXPECT_EQ(graph.selectedNode(), pair);
  EXPECT_TRUE(pair->selected);
}

// Pair is added first, so its vertex comes before the nodes that feed it. Evaluation must follow
// the links: pass gets 3.0 and hands it to both of the pair's inputs, which gives 6.0. Only pass
// and pair appear in the log.
TEST_F(NodeGraphTest, ParallelEdgesAndReversedVertexOrderStillEvaluateParentsFirst) {
  // Vertex order: pair, pass, source; data flows source -> pass -> pair."a" and pair."b".
  auto* pair = add<PairNode>();
  auto* pass = add<PassNode>();
  auto* source = add<SourceNode>();
  link(pass, "out", pair, "a");
  link(pass, "out", pair, "b");
  link(source, "out", pass, "in");
  source->publish(3.0f);
  graph.evaluate();

  std::vector<int> order;
  for (const auto& entry : log.entries) {
    order.push_back(entry.nodeId);
  }
  EXPECT_THAT(order, ElementsAre(pass->id, pair->id));
  EXPECT_THAT(*pair->published(), ElementsAre(6.0f));
}

TEST_F(NodeGraphTest, RemovingMiddleOfChainClearsDownstreamAndKeepsLookups) {
  auto* source = add<SourceNode>();
  auto* middle = add<PassNode>();
  auto* last = add<PassNode>();
  link(source, "out", middle, "in");
  link(middle, "out", last, "in");
  source->publish(1.0f);
  graph.evaluate();
  ASSERT_NE(last->published(), nullptr);

  const int lastId = last->id;
  graph.removeNode(middle->id);
  // Lookup by id must survive the vertex indices shifting after a removal.
  EXPECT_EQ(graph.findNode(lastId), last) << "found again by id after the vertices shifted";
  // Root, source and last remain. The two edges are their root links, since the middle node took
  // both chain links with it.
  EXPECT_EQ(boost::num_vertices(graph.graph()), 3u);
  EXPECT_EQ(boost::num_edges(graph.graph()), 2u);  // root to source and to last
  // The next evaluation empties last's input and output and resets its output version to 0.
  graph.evaluate();
  EXPECT_EQ(last->findInput("in")->data, nullptr);
  EXPECT_EQ(last->published(), nullptr);
  EXPECT_EQ(last->findOutput("out")->version, 0u);
}

TEST_F(NodeGraphTest, DeletingSelectedNodeSelectsRootAndRootCannotBeDeleted) {
  auto* pass = add<PassNode>();
  ASSERT_EQ(graph.selectedNode(), pass);
  graph.removeNode(pass->id);
  EXPECT_EQ(graph.selectedNode(), root);
  EXPECT_TRUE(root->selected);

  // The root is the one fixed node: removing it does nothing, and removing an id no node has does
  // nothing either.
  EXPECT_FALSE(graph.isDeletable(root->id));
  graph.removeNode(root->id);
  EXPECT_EQ(graph.findNode(root->id), root);
  graph.removeNode(12345);  // a stale id does nothing
  EXPECT_EQ(boost::num_vertices(graph.graph()), 1u);
}

// The node is added without a flush, so its root link is still pending. Removing the node takes
// that link out of the queue, and a later flush inserts nothing.
TEST_F(NodeGraphTest, RemovingNodeDropsItsPendingLinks) {
  auto* pass = graph.addNode<PassNode>(&log);
  graph.removeNode(pass->id);
  EXPECT_TRUE(graph.pendingLinks().empty());
  graph.flushPendingLinks();
  EXPECT_EQ(boost::num_edges(graph.graph()), 0u);
}

// applyEditorSelection returns true only for the multi-id row, which the test names clearEditor.
// The listener fires once per change of the selected node, so the stale-id row adds nothing to the
// three calls expected at the end.
TEST_F(NodeGraphTest, EditorSelectionKeepsExactlyOneNode) {
  auto* first = add<PassNode>();
  auto* second = add<PassNode>();
  std::vector<int> editorSelections;
  graph.setSelectionListener([&](int id) { editorSelections.push_back(id); });

  struct Row {
    const char* name;
    std::vector<int> editorIds;
    Node* expected;
    bool clearEditor;
  };
  const Row rows[] = {
      {"nothing selected shows the root", {}, root, false},
      {"one node", {first->id}, first, false},
      {"a rectangle keeps the second id", {first->id, second->id}, second, true},
      {"a stale id changes nothing", {999}, second, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(graph.applyEditorSelection(row.editorIds), row.clearEditor);
    EXPECT_EQ(graph.selectedNode(), row.expected);
    // After every row exactly one of the three nodes carries the selected flag.
    for (Node* node : {static_cast<Node*>(root), static_cast<Node*>(first), static_cast<Node*>(second)}) {
      EXPECT_EQ(node->selected, node == row.expected) << node->name << " " << node->id;
    }
  }
  EXPECT_THAT(editorSelections, ElementsAre(root->id, first->id, second->id));
}

namespace {
// Records its own id when shut down, so the order of shutdowns can be read back.
struct ShutdownRecorder : PassNode {
  std::vector<int>* shutdowns;
  ShutdownRecorder(int& nextId, std::vector<int>* shutdowns) : PassNode(nextId), shutdowns(shutdowns) {}
  void shutdown() override { shutdowns->push_back(id); }
};
}  // namespace

// A removed node is shut down at once (a simulation's worker stops before the node goes); the others
// when the graph goes, in vertex order, before any is destroyed.
TEST(NodeGraphLifetime, ShutsDownARemovedNodeAtOnceAndTheRestInVertexOrderBeforeDestroyingThem) {
  std::vector<int> shutdowns;
  std::vector<int> ids;
  {
    // This graph has no root and is closed at the end of the block.
    NodeGraph graph;
    for (int i = 0; i < 4; ++i) {
      ids.push_back(graph.addNode<ShutdownRecorder>(&shutdowns)->id);
    }
    graph.removeNode(ids[1]);
    // The removed node is shut down during removeNode itself.
    EXPECT_EQ(shutdowns, std::vector<int>{ids[1]});
    ids.erase(ids.begin() + 1);
  }
  // The expected order is the removed node's id first, then the other three in the order they were
  // added.
  ids.insert(ids.begin(), shutdowns.front());
  EXPECT_EQ(shutdowns, ids);
}
