// Building blocks of CPU meshes: vertices, oriented triangles and material slots.
#include "render/MeshData.h"

#include <algorithm>

namespace vt {

// The slot starts at the current end of the indices with a count of 0, and stays empty if no
// triangle follows.
void MeshData::BeginSubMesh() { subMeshes.push_back({static_cast<uint32_t>(indices.size()), 0}); }

uint32_t MeshData::AddVertex(Vec3 position, Vec3 normal, Vec4 keyLight) {
  vertices.push_back({position, normal, keyLight});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 normal) {
  if (subMeshes.empty()) BeginSubMesh();
  Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  Vec3 face = Cross(pb - pa, pc - pa);
  // The cross product's length is twice the area, so this drops triangles whose area is below
  // about 5e-8.
  if (face.SqrLength() < 1e-14f) return;  // degenerate (a collapsed bevel): nothing to draw
  // With a (0,0,0), b (1,0,0), c (0,1,0), face is (0,0,1); for normal (0,0,-1) the dot is -1 and
  // the order becomes a, c, b.
  if (Dot(face, normal) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
  subMeshes.back().indexCount += 3;
}

void MeshData::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 normal) {
  // Both halves share the diagonal a-c; if one collapses, the other is still added.
  AddTriangle(a, b, c, normal);
  AddTriangle(a, c, d, normal);
}

void MeshData::Translate(Vec3 offset) {
  for (MeshVertex& v : vertices) v.position += offset;
  for (ShadowCaster& c : shadowCasters) {
    c.min += offset;
    c.max += offset;
  }
}

void MeshData::Bounds(Vec3& min, Vec3& max) const {
  if (vertices.empty()) {
    min = max = Vec3{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x from 2 to 5 gives 2..5, not
  // 0..5.
  min = max = vertices.front().position;
  for (const MeshVertex& v : vertices)
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], v.position[i]);
      max[i] = std::max(max[i], v.position[i]);
    }
}

}  // namespace vt
