#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/resources.hpp"
#include "platform/math/math.hpp"

namespace platform {

// An axis-aligned box: centre and half size.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const;
  void Encapsulate(Vec3 p);
  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Triangles with per-vertex normals and UVs. Triangles wind clockwise seen from the front
// (the side the normal points to), in the engine's frame. Meshes built in code set their
// arrays then call the Set functions; bounds follow the vertices.
class Mesh final : public Asset {
 public:
  Mesh();
  ~Mesh() override;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // The shared built-in meshes, unit sized: a 1 m cube, a sphere of diameter 1, a capsule
  // 2 m tall and 1 m wide, a cylinder 2 m tall and 1 m wide, a 10 m plane facing up and a
  // 1 m quad facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> BuiltIn(PrimitiveType type);

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  // Replaces the vertices; normals and UVs of another length are dropped.
  void SetVertices(std::vector<Vec3> v);
  void SetNormals(std::vector<Vec3> n);
  void SetUVs(std::vector<Vec2> uv);
  // Indices past the vertex count are refused (logged) and leave the mesh as it was.
  bool SetTriangles(std::vector<std::uint32_t> indices);
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  Bounds bounds() const { return bounds_; }

  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace platform
