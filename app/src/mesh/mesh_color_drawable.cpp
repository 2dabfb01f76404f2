/*
 * Pairs a mesh with a colour list that starts every attribute at one colour.
 */
#include "mesh/mesh_color_drawable.h"

MeshColorDrawable::MeshColorDrawable(Mesh* mesh, glm::vec3 color)
    : mesh_(mesh), colors_(mesh->elements.attributeCount(), color) {}
