// RandomSelectionNode ("Random selection"): vertices drawn at random, each accepted with the
// probability its "acceptance probability" value gives.
#pragma once

#include "selection/random/random_selection.h"
#include "selection/selection_node.h"

class RandomSelectionNode : public SelectionNode {
 public:
  explicit RandomSelectionNode(int& nextId);

  RandomSelectionParams params;

 protected:
  SelectionParams& selectionParams() override { return params; }
  std::shared_ptr<SelectionModel> makeModel(std::shared_ptr<const HalfEdgeMesh> mesh,
                                            std::shared_ptr<const std::vector<float>> values) override;
};
