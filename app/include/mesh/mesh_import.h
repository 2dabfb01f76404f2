// Petal files of other tools: OBJ, glTF 2.0 (".gltf" with its buffers, and ".glb"), STL (ASCII and
// binary) and OFF, read through Assimp into the same arrays a PLY file gives, so that they go through the
// same completion and the same merged mesh. PLY files stay with this program's own reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mesh/mesh_data.h"
#include "mesh/progress_observer.h"

enum class MeshFormat { Ply, Obj, Gltf, Stl, Off };

// "PLY", "OBJ", "glTF", "STL", "OFF".
const char* meshFormatName(MeshFormat format);

// The format of a file from its first bytes (at least the first 512 when the file has them), its size and
// its name: what the content says first (PLY's "ply" line, glb's magic, OFF's keyword, an STL whose size
// matches its triangle count or that starts with "solid"), then the extension. Nothing when neither tells.
std::optional<MeshFormat> detectMeshFormat(std::string_view head, std::uint64_t fileSize, const std::string& path);

// Reads a file of a format other than PLY into data: every mesh of the file's scene with its node's
// transform applied, one after the other; polygons as fans (i0, ik, ik+1); points and lines left out.
// Corners that share position, normal and texture coordinates are one attribute index. Normals and
// texture coordinates come out empty unless every mesh has them. Returns an empty string on success, else
// why the file could not be read (data then empty). With a progress observer, reports how far the
// reading is and stops, returning "cancelled", when it says so.
std::string importMeshFile(const std::string& path, MeshFormat format, MeshData& data,
                           ProgressObserver* progress = nullptr);

// The same for a whole file held in memory (a glTF file's buffers then have to be inside it).
std::string importMeshBytes(std::string_view bytes, MeshFormat format, MeshData& data,
                            ProgressObserver* progress = nullptr);
