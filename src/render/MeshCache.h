// GPU meshes by name, built on first use from their descriptors in data/meshes/ and kept.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "render/Gl.h"
#include "render/MeshData.h"

namespace vt {

class Resources;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<SubMesh> subMeshes;
  std::vector<ShadowCaster> shadowCasters;
  Vec3 boundsMin, boundsMax;  // in the mesh's own space
  std::string shape;          // the descriptor's shape ("beveledBox", "boxWall", ...)
  std::string name;
};

class MeshCache {
 public:
  explicit MeshCache(Resources& resources) : resources_(resources) {}
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh of that name, or null (a missing or bad descriptor is logged once and then drawn as nothing).
  // Valid as long as the cache lives.
  const GpuMesh* Get(const std::string& name);
  // The same mesh with one segment per bevel and half the points on a symbol's curves, for what a
  // software rasteriser draws see-through (it pays for every small triangle, and the rounding shows
  // little through the blend): the same slots, within the same bounds; the mesh itself when it has
  // nothing to coarsen or the coarse one cannot be built.
  const GpuMesh& Coarse(const GpuMesh& mesh);

  static GpuMesh Upload(const MeshData& data);

 private:
  Resources& resources_;
  std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes_;
  std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> coarse_;  // null: the mesh itself
};

}  // namespace vt
