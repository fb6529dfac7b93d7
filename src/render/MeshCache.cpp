// Uploads generated meshes into vertex arrays, one index range per material slot.
#include "render/MeshCache.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "render/MeshDescriptor.h"

namespace vt {

// The returned GpuMesh holds bare GL names and has no destructor of its own. Meshes stored in the
// cache's maps are freed by ~MeshCache; a caller that uses Upload directly has to delete the
// vertex array and both buffers itself.
GpuMesh MeshCache::Upload(const MeshData& data) {
  GpuMesh mesh;
  mesh.subMeshes = data.subMeshes;
  mesh.shadowCasters = data.shadowCasters;
  data.Bounds(mesh.boundsMin, mesh.boundsMax);
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ibo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so it must be made while mesh.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  FloatAttribute(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, keyLight));
  glBindVertexArray(0);
  return mesh;
}

const GpuMesh* MeshCache::Get(const std::string& name) {
  // A stored null counts as a hit too, so a mesh that failed once is neither read nor logged
  // again.
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
  std::unique_ptr<GpuMesh> mesh;
  std::string file = "meshes/" + name + ".json";
  if (!resources_.HasDocument(file)) {
    Log::Error("no mesh \"" + name + "\" (" + file + " is missing); it is not drawn");
  } else {
    try {
      const nlohmann::json& doc = resources_.LoadJson(file);
      // BuildMesh finishes before Upload starts, so a bad descriptor throws before any GL object
      // exists.
      mesh = std::make_unique<GpuMesh>(Upload(BuildMesh(doc, resources_.Path(file))));
      // Coarse relies on both fields: shape decides whether there is anything to coarsen, name is
      // the key and the descriptor's file name.
      mesh->shape = doc.value("shape", "");
      mesh->name = name;
    } catch (const DataError& e) {
      Log::Error(std::string(e.what()) + "; the mesh is not drawn");
    }
  }
  // The map owns the mesh through a pointer, so the address handed out stays the same as more
  // meshes are added.
  return (meshes_[name] = std::move(mesh)).get();
}

// Keyed by name alone, so the argument is expected to come from Get. A mesh straight from Upload
// has no shape set and is returned as it is.
const GpuMesh& MeshCache::Coarse(const GpuMesh& mesh) {
  auto it = coarse_.find(mesh.name);
  if (it == coarse_.end()) {
    std::unique_ptr<GpuMesh> coarse;
    if (mesh.shape == "beveledBox" || mesh.shape == "symbol") {
      std::string file = "meshes/" + mesh.name + ".json";
      try {  // read and checked already when the mesh itself was built
        coarse = std::make_unique<GpuMesh>(
            Upload(BuildMesh(resources_.LoadJson(file), resources_.Path(file), true)));
        coarse->shape = mesh.shape;
        coarse->name = mesh.name;
      } catch (const DataError& e) {
        Log::Error(std::string(e.what()) + "; drawn with its usual rounding");
      }
    }
    // Null is stored for other shapes and for failures alike, so the build is tried once per name.
    it = coarse_.emplace(mesh.name, std::move(coarse)).first;
  }
  return it->second ? *it->second : mesh;
}

// Deleting GL objects needs the context still current, so the cache must be destroyed before it.
MeshCache::~MeshCache() {
  for (auto* meshes : {&meshes_, &coarse_})
    for (auto& [name, mesh] : *meshes) {
      if (!mesh) continue;
      glDeleteVertexArrays(1, &mesh->vao);
      glDeleteBuffers(1, &mesh->vbo);
      glDeleteBuffers(1, &mesh->ibo);
    }
}

}  // namespace vt
