// Which drags may become links: the refusals in the order they are tested, the cycle refusal,
// and the links that are accepted.
#include <functional>

#include <gtest/gtest.h>

#include "node/graph_fixture.h"

namespace {
// source -> first -> second -> pair."a"; every node's "mesh" is linked from the root.
struct Scene {
  SourceNode* source;
  PassNode* first;
  PassNode* second;
  PairNode* pair;
};

struct CanLinkCase {
  const char* name;
  std::function<const Pin*(const Scene&)> a;  // where the drag starts
  std::function<const Pin*(const Scene&)> b;  // where it is released
  bool expected;
};

Pin* out(Node* node) {
  return node->findOutput("out");
}
Pin* in(Node* node, const char* name = "in") {
  return node->findInput(name);
}

// Refusals in the order they are tested, then the accepted drags.
const CanLinkCase cases[] = {
    {"start pin missing", [](const Scene&) { return nullptr; }, [](const Scene& s) { return in(s.second); }, false},
    {"end pin missing", [](const Scene& s) { return out(s.pair); }, [](const Scene&) { return nullptr; }, false},
    {"same pin", [](const Scene& s) { return out(s.pair); }, [](const Scene& s) { return out(s.pair); }, false},
    {"two outputs", [](const Scene& s) { return out(s.pair); }, [](const Scene& s) { return out(s.first); }, false},
    {"two inputs", [](const Scene& s) { return in(s.second); }, [](const Scene& s) { return in(s.pair, "b"); }, false},
    {"types differ", [](const Scene& s) { return out(s.pair); }, [](const Scene& s) { return in(s.second, "mesh"); },
     false},
    {"same node", [](const Scene& s) { return out(s.pair); }, [](const Scene& s) { return in(s.pair, "b"); }, false},
    {"input to output", [](const Scene& s) { return in(s.pair, "b"); }, [](const Scene& s) { return out(s.source); },
     false},
    {"the same link again", [](const Scene& s) { return out(s.first); }, [](const Scene& s) { return in(s.second); },
     false},
    {"closes a cycle", [](const Scene& s) { return out(s.second); }, [](const Scene& s) { return in(s.first); }, false},
    {"closes a longer cycle", [](const Scene& s) { return out(s.pair); }, [](const Scene& s) { return in(s.first); },
     false},
    {"parallel edge into another input", [](const Scene& s) { return out(s.second); },
     [](const Scene& s) { return in(s.pair, "b"); }, true},
    {"into an occupied input", [](const Scene& s) { return out(s.source); },
     [](const Scene& s) { return in(s.second); }, true},
    {"a new link", [](const Scene& s) { return out(s.source); }, [](const Scene& s) { return in(s.pair, "b"); }, true},
};
}  // namespace

using CanLinkTest = GraphTest;

TEST_F(CanLinkTest, RefusesInvalidDragsAndAcceptsTheRest) {
  Scene scene{add<SourceNode>(), add<PassNode>(), add<PassNode>(), add<PairNode>()};
  link(scene.source, "out", scene.first, "in");
  link(scene.first, "out", scene.second, "in");
  link(scene.second, "out", scene.pair, "a");
  for (const CanLinkCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(graph.canLink(row.a(scene), row.b(scene)), row.expected);
  }
}

TEST_F(CanLinkTest, RefusesLinkBackToAnyUpstreamNode) {
  auto* a = add<PassNode>();
  auto* b = add<PassNode>();
  auto* c = add<PairNode>();
  link(a, "out", b, "in");
  link(b, "out", c, "a");
  EXPECT_FALSE(graph.canLink(c->findOutput("out"), a->findInput("in")));
  EXPECT_FALSE(graph.createLink(c->findOutput("out"), a->findInput("in")).has_value());
  graph.evaluate();  // still a DAG: the topological sort does not throw
}

TEST_F(CanLinkTest, SameLinkAgainBehindAnEarlierParallelEdgeIsReplacedWithNewId) {
  auto* source = add<SourceNode>();
  auto* pair = add<PairNode>();
  const int intoA = link(source, "out", pair, "a");
  const int intoB = link(source, "out", pair, "b");
  // The first edge from source to pair is the "a" link, so re-dragging into "b" is accepted
  // and replaces the "b" link.
  const int again = link(source, "out", pair, "b");
  EXPECT_NE(again, intoB);
  EXPECT_EQ(graph.findLink(intoB), nullptr);
  EXPECT_NE(graph.findLink(intoA), nullptr);
  EXPECT_EQ(boost::num_edges(graph.graph()), 4u);  // the two "mesh" links, "a" and the new "b"
}
