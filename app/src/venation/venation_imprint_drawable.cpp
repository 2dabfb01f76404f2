/*
 * Shows an imprint's vertex values on the mesh; the shared imprint keeps the values vector passed
 * to the base alive.
 */
#include "venation/venation_imprint_drawable.h"

VenationImprintDrawable::VenationImprintDrawable(std::shared_ptr<const VenationImprint> imprint, Mesh* mesh,
                                                 const VenationImprintParams& params)
    : VertexValuesDrawable(&imprint->values(), mesh, false, glm::vec3(1.0f, 0.0f, 0.0f),
                           glm::vec3(0.15f, 0.15f, 0.15f)),
      imprint(std::move(imprint)),
      params(params) {}
