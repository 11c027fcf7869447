/*
 * Builds the quad, cube, sphere and cylinder, and checks and measures meshes. The makers of the
 * three solids list triangles without caring about winding and leave that to OrientOutwards, which
 * has to run once vertices and indices are filled in. Mesh::Primitive builds all four shapes on
 * its first call and then shares the same const meshes.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Every primitive but the quad is convex around the origin: turn each
// triangle so that its clockwise face (the engine's front) points outwards.
void OrientOutwards(Mesh& mesh) {
  for (auto& indices : mesh.subMeshes) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const Vector3& a = mesh.vertices[indices[i]];
      const Vector3& b = mesh.vertices[indices[i + 1]];
      const Vector3& c = mesh.vertices[indices[i + 2]];
      const Vector3 n = Vector3::Cross(b - a, c - a);
      // a + b + c points from the origin towards the triangle's centre. A negative dot product
      // means the normal points inwards, and swapping two corners reverses it.
      if (Vector3::Dot(n, a + b + c) < 0) std::swap(indices[i + 1], indices[i + 2]);
    }
  }
}

Mesh MakeQuad() {
  Mesh m;
  m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  // Wound by hand so that the cross product used in OrientOutwards points to -z. That function
  // could not decide here: the quad's plane passes through the origin, so its dot product is 0.
  m.subMeshes = {{0, 2, 1, 0, 3, 2}};
  return m;
}

Mesh MakeCube() {
  Mesh m;
  // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i)
    m.vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  // Each face by its four corners, going round.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  std::vector<int> idx;
  // Splits each face along the diagonal from its first to its third corner.
  for (const auto& f : faces) idx.insert(idx.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  m.subMeshes = {idx};
  m.closed = true;
  OrientOutwards(m);
  return m;
}

Mesh MakeSphere(int rings, int segments) {
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // Runs to `segments` inclusive, so the seam column is stored twice and the indices below need
    // no wrap. With 16 rings and 24 segments that makes 17 * 25 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      m.vertices.emplace_back(0.5f * std::sin(phi) * std::cos(theta), 0.5f * std::cos(phi),
                              0.5f * std::sin(phi) * std::sin(theta));
    }
  }
  std::vector<int> idx;
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // At the poles one edge of each cell shrinks to a point, so the triangle with no area is
      // left out: a and b meet in the first ring, c and d in the last.
      if (r > 0) idx.insert(idx.end(), {a, b, d});
      if (r < rings - 1) idx.insert(idx.end(), {a, d, c});
    }
  }
  m.subMeshes = {idx};
  m.closed = true;
  OrientOutwards(m);
  return m;
}

Mesh MakeCylinder(int segments) {
  Mesh m;
  for (int s = 0; s < segments; ++s) {
    const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float x = 0.5f * std::cos(theta), z = 0.5f * std::sin(theta);
    m.vertices.emplace_back(x, -1.0f, z);
    m.vertices.emplace_back(x, 1.0f, z);
  }
  const int bottom = static_cast<int>(m.vertices.size());
  m.vertices.emplace_back(0, -1.0f, 0);
  m.vertices.emplace_back(0, 1.0f, 0);
  std::vector<int> idx;
  for (int s = 0; s < segments; ++s) {
    // Wraps round, as no seam is stored here: with 24 segments, 23 joins back to 0.
    const int n = (s + 1) % segments;
    const int a = 2 * s, b = 2 * s + 1, c = 2 * n, d = 2 * n + 1;
    // Two triangles for the side, then one for each cap, using the centre vertices added last.
    idx.insert(idx.end(), {a, b, d, a, d, c, bottom, a, c, bottom + 1, b, d});
  }
  m.subMeshes = {idx};
  m.closed = true;
  OrientOutwards(m);
  return m;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  static const std::array<std::shared_ptr<const Mesh>, 4> primitives = {
      std::make_shared<const Mesh>(MakeQuad()), std::make_shared<const Mesh>(MakeCube()),
      std::make_shared<const Mesh>(MakeSphere(16, 24)),
      std::make_shared<const Mesh>(MakeCylinder(24))};
  // The enum's value is the index, so the array's order has to match the enum's.
  return primitives[static_cast<size_t>(type)];
}

// Requires whole triangles and indices that name existing vertices; a mesh without submeshes
// passes.
bool Mesh::IsValid() const {
  const int n = static_cast<int>(vertices.size());
  for (const auto& indices : subMeshes) {
    if (indices.size() % 3 != 0) return false;
    for (int i : indices)
      if (i < 0 || i >= n) return false;
  }
  return true;
}

Bounds Mesh::bounds() const {
  Bounds b;
  if (vertices.empty()) return b;
  // Starts from a real vertex so that the default box does not widen the result.
  b.SetMinMax(vertices.front(), vertices.front());
  for (const auto& v : vertices) b.Encapsulate(v);
  return b;
}

}  // namespace engine
