// VenationImprintNode ("Venation imprint"): prints the veins of a "venation" into "vertex values"
// and shows them on the mesh. Every new version of the venation builds a new imprint; an edit of
// the transform only recomputes the values in place and moves the output's version, so downstream
// nodes evaluate again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "node/node.h"
#include "venation/venation_imprint.h"
#include "venation/venation_imprint_drawable.h"
#include "venation/venation_imprint_params.h"

class VenationImprintNode : public Node {
 public:
  explicit VenationImprintNode(int& nextId);

  // Needs "mesh" and a "venation" grown on that mesh (else inputProblem says why); otherwise
  // publishes nothing and drops the imprint and the drawable.
  void evaluate(InputUpdate& update) override;
  void parametersEdited() override { applyParameterEdit(); }
  // Recomputes the values from the stored distances.
  void applyParameterEdit();
  // The handle's version folded with the count of edits applied in place.
  std::uint64_t outputVersion(const Pin& pin) const override;

  IDrawable* drawable() override { return valuesDrawable.get(); }
  IParameters* parameters() override { return &params; }
  const std::shared_ptr<VenationImprint>& imprint() const { return model; }

  VenationImprintParams params;
  std::string inputProblem;

 private:
  void drop();

  std::shared_ptr<VenationImprint> model;
  std::uint64_t editsApplied = 0;
  std::unique_ptr<VenationImprintDrawable> valuesDrawable;
};
