// The reading itself, in the calling process: what importMeshFile and importMeshBytes run in a process
// of their own (isolated_import.cpp), since Debian's Assimp can crash on a malformed file.
#pragma once

#include <string>
#include <string_view>

#include "mesh/mesh_import.h"

std::string assimpImportFile(const std::string& path, MeshFormat format, MeshData& data, ProgressObserver* progress);
std::string assimpImportBytes(std::string_view bytes, MeshFormat format, MeshData& data, ProgressObserver* progress);
