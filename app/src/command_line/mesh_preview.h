// A coloured mesh drawn on the processor as the 3D view shows it at first: from the program's opening
// camera, lit from both sides by the light the view uses, on the view's grey. For pictures made where
// no window and perhaps no GPU is, such as a sweep's contact sheet.
#pragma once

#include "mesh/mesh_data.h"
#include "sheet_image.h"

// A square picture of size × size pixels. Vertices without colours are drawn white; a mesh without
// normals is lit by its faces' normals.
RgbImage renderMeshPreview(const MeshData& mesh, int size);
