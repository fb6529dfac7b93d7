// Builds a mesh from its descriptor document (data/meshes/<name>.json, see data/meshes/README.md).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "render/MeshData.h"
#include "render/MeshShapes.h"

namespace vt {

// Throws DataError naming file, the place and what was expected when the descriptor is bad. A beveled box
// is rounded with that many segments per bevel.
MeshData BuildMesh(const nlohmann::json& descriptor, const std::string& file,
                   int bevelSegments = kBevelSegments);
// The same checks without building the mesh (for the start-up check of every mesh).
void CheckMeshDescriptor(const nlohmann::json& descriptor, const std::string& file);

}  // namespace vt
