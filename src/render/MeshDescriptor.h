// Builds a mesh from its descriptor document (data/meshes/<name>.json, see data/meshes/README.md).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "render/MeshData.h"

namespace vt {

// Throws DataError naming file, the place and what was expected when the descriptor is bad. Coarse: one
// segment per bevel and half the points on a symbol's curves (for what a software rasteriser draws
// see-through).
MeshData BuildMesh(const nlohmann::json& descriptor, const std::string& file, bool coarse = false);
// The same checks without building the mesh (for the start-up check of every mesh).
void CheckMeshDescriptor(const nlohmann::json& descriptor, const std::string& file);

}  // namespace vt
