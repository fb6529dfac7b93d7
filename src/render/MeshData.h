// A mesh on the CPU side: vertices (position, normal), triangle indices and one sub-mesh per material slot.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace vt {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  // How much of the key light reaches the vertex (a box's walls shade its floor) with the mesh turned by
  // 0, 1, 2 or 3 quarter turns about z (counter-clockwise, x towards y).
  Vec4 keyLight{1, 1, 1, 1};
};

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// A box of the mesh (in its own space) that casts a soft shadow on whatever lies behind its back (+z).
struct ShadowCaster {
  Vec3 min, max;
};

// Triangles wind clockwise when seen from the side their normal points to (the world is left-handed:
// cross(b - a, c - a) points along the outward normal), so the renderer culls with glFrontFace(GL_CW).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  std::vector<ShadowCaster> shadowCasters;

  // Starts the next material slot: triangles added from now on belong to it.
  void BeginSubMesh();
  uint32_t AddVertex(Vec3 position, Vec3 normal, Vec4 keyLight = {1, 1, 1, 1});
  // Adds triangle a, b, c, turned if needed so that it faces along normal.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 normal);
  // Adds quad a, b, c, d (in order around it) as two triangles facing along normal.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 normal);
  // Moves every vertex and shadow caster by offset.
  void Translate(Vec3 offset);
  // Axis-aligned bounds of the vertices (zero when empty).
  void Bounds(Vec3& min, Vec3& max) const;
};

}  // namespace vt
