// Triangles for the mesh renderer: vertices in the object's local space and
// one or more sub-meshes, each a list of vertex indices, three per triangle
// (the renderer draws sub-mesh i with material i). The primitives match the
// usual editor shapes: a 1 x 1 quad in the x-y plane facing -z, a unit cube,
// a sphere of diameter 1, and a cylinder of diameter 1 and height 2, all
// centred on the origin. A closed mesh is only seen from outside, so the
// renderer skips its back faces.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

namespace engine {

enum class PrimitiveType { Quad, Cube, Sphere, Cylinder };

class Mesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<std::vector<int>> subMeshes;
  bool closed = false;

  // A shared, unchanging primitive.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

  // Indices out of range or a sub-mesh whose size is not a multiple of three
  // make the mesh invalid; the renderer skips invalid meshes.
  bool IsValid() const;
  Bounds bounds() const;
};

}  // namespace engine
