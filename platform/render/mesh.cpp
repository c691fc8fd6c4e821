/*
 * Holds triangle meshes and generates the built-in shapes. Each shape samples a formula over one
 * or more grids in a Builder, which then repairs the winding and hands the arrays to a Mesh. In a
 * Mesh the vertices lead: normals and UVs are either empty or as long as the vertices, and
 * triangle indices stay below the vertex count. Setters raise the version when they store
 * something, so a holder of older data can notice the change.
 */
#include "platform/render/mesh.hpp"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/log.hpp"
#include "platform/render/texture.hpp"

namespace platform {
namespace {

std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

// Collects the arrays of one mesh. v, n and uv grow together through Vertex, so one index is good
// for all three.
struct Builder {
  std::vector<Vec3> v;
  std::vector<Vec3> n;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> tri;

  std::uint32_t Vertex(Vec3 p, Vec3 normal, Vec2 t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  // A grid of (cols + 1) x (rows + 1) vertices from `at(u, v)`, u and v in [0, 1].
  template <class F>
  void Grid(int cols, int rows, F&& at) {
    // Indices start after the vertices already present, which lets a shape append several grids to
    // one builder.
    const auto base = static_cast<std::uint32_t>(v.size());
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        const float u = static_cast<float>(c) / static_cast<float>(cols);
        const float t = static_cast<float>(r) / static_cast<float>(rows);
        Vec3 p, normal;
        at(u, t, p, normal);
        Vertex(p, normal, {u, t});
      }
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
        // Two triangles per cell. For a 1 x 1 grid at base 0 the stride is 2, giving 0, 1, 3 and
        // 0, 3, 2. Which way they wind depends on the formula, so FixWinding settles it later.
        tri.insert(tri.end(), {i, i + 1, i + stride + 1, i, i + stride + 1, i + stride});
      }
  }
  // Flips triangles so each winds clockwise seen from its normals' side, and drops
  // triangles that collapsed to a point (the poles of a sphere).
  void FixWinding() {
    std::vector<std::uint32_t> out;
    out.reserve(tri.size());
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      std::uint32_t a = tri[i], b = tri[i + 1], c = tri[i + 2];
      const Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
      // This compares the squared length of the cross product, so triangles whose cross product is
      // shorter than about 1e-7 are dropped.
      if (glm::dot(face, face) < 1e-14f) continue;
      // The cross product must point to the same side as the summed normals; swapping two corners
      // reverses it.
      if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
      out.insert(out.end(), {a, b, c});
    }
    tri = std::move(out);
  }
  std::shared_ptr<Mesh> Make(const char* name) {
    FixWinding();
    auto m = std::make_shared<Mesh>();
    m->name = name;
    // Vertices have to go in first: SetNormals and SetUVs compare their length with them, and
    // SetTriangles checks indices against them. The moves leave the builder used up.
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(tri));
    return m;
  }
};

constexpr int kSegments = 32;

std::shared_ptr<Mesh> MakeCube() {
  Builder b;
  const std::array<Vec3, 6> normals{math::kRight, math::kLeft, math::kUp, math::kDown, math::kForward, math::kBack};
  // Each face gets four vertices of its own, 24 in all, so normals stay flat and edges sharp.
  for (const Vec3& nrm : normals) {
    // Two axes across the face.
    const Vec3 a = std::abs(nrm.y) > 0.5f ? math::kRight : math::kUp;
    // For the +x face a is up and c is x cross y = +z, so the corners lie at x = 0.5 with y and z
    // at -0.5 or 0.5.
    const Vec3 c = glm::cross(nrm, a);
    b.Grid(1, 1, [&](float u, float t, Vec3& p, Vec3& out_n) {
      p = nrm * 0.5f + c * (u - 0.5f) + a * (t - 0.5f);
      out_n = nrm;
    });
  }
  return b.Make("Cube");
}

Vec3 OnSphere(float u, float t) {
  const float theta = u * 2.0f * math::kPi, phi = t * math::kPi;  // phi from the bottom
  return {-std::sin(phi) * std::sin(theta), -std::cos(phi), -std::sin(phi) * std::cos(theta)};
}

std::shared_ptr<Mesh> MakeSphere() {
  Builder b;
  b.Grid(kSegments, kSegments / 2, [](float u, float t, Vec3& p, Vec3& n) {
    n = OnSphere(u, t);
    p = n * 0.5f;
  });
  return b.Make("Sphere");
}

// Body of height 2 * half_body between hemispheres of radius 0.5 (half_body 0.5 for the capsule).
std::shared_ptr<Mesh> MakeCapsule() {
  // Three grids stacked on y: the lower half sphere from -1 to -0.5, the band from -0.5 to 0.5 and
  // the upper half sphere from 0.5 to 1. The rows where they meet are doubled, with equal normals,
  // so shading runs on smoothly. UVs restart from 0 in each piece.
  Builder b;
  constexpr float kHalfBody = 0.5f;
  b.Grid(kSegments, kSegments / 4, [&](float u, float t, Vec3& p, Vec3& n) {
    n = OnSphere(u, t * 0.5f);
    p = n * 0.5f - Vec3(0, kHalfBody, 0);
  });
  b.Grid(kSegments, 1, [&](float u, float t, Vec3& p, Vec3& n) {
    n = OnSphere(u, 0.5f);
    p = n * 0.5f + Vec3(0, (t - 0.5f) * 2.0f * kHalfBody, 0);
  });
  b.Grid(kSegments, kSegments / 4, [&](float u, float t, Vec3& p, Vec3& n) {
    n = OnSphere(u, 0.5f + t * 0.5f);
    p = n * 0.5f + Vec3(0, kHalfBody, 0);
  });
  return b.Make("Capsule");
}

std::shared_ptr<Mesh> MakeCylinder() {
  Builder b;
  b.Grid(kSegments, 1, [](float u, float t, Vec3& p, Vec3& n) {
    n = OnSphere(u, 0.5f);
    p = n * 0.5f + Vec3(0, (t - 0.5f) * 2.0f, 0);
  });
  // The caps have their own vertices because their normals differ from the side's at the rim. t
  // runs from the centre to the rim, so the row at t = 0 is one repeated point and half the
  // triangles collapse and are dropped.
  for (float y : {1.0f, -1.0f}) {
    b.Grid(kSegments, 1, [&](float u, float t, Vec3& p, Vec3& n) {
      n = Vec3(0, y, 0);
      p = OnSphere(u, 0.5f) * (0.5f * t) + Vec3(0, y, 0);
    });
  }
  return b.Make("Cylinder");
}

std::shared_ptr<Mesh> MakePlane() {
  Builder b;
  // 11 x 11 vertices and 200 triangles, one cell per metre.
  b.Grid(10, 10, [](float u, float t, Vec3& p, Vec3& n) {
    p = {(u - 0.5f) * 10.0f, 0.0f, (t - 0.5f) * 10.0f};
    n = math::kUp;
  });
  return b.Make("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
  Builder b;
  b.Grid(1, 1, [](float u, float t, Vec3& p, Vec3& n) {
    p = {u - 0.5f, t - 0.5f, 0.0f};
    n = math::kBack;
  });
  return b.Make("Quad");
}

}  // namespace

// Points exactly on a face count as inside.
bool Bounds::Contains(Vec3 p) const {
  const Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// A default Bounds is a point at the origin, so growing one keeps the origin inside. To fit only
// given points, start from a box at the first of them.
void Bounds::Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

Mesh::Mesh() : id_(NextId()) {}
Mesh::~Mesh() { gpu_assets::Died(id_ | (1ull << 63)); }  // top bit: a mesh, not a texture

std::shared_ptr<Mesh> Mesh::BuiltIn(PrimitiveType type) {
  // The order must match PrimitiveType, whose value is the index. All six are built on the first
  // call and then shared, so changing a returned mesh changes it for every holder.
  static const std::array<std::shared_ptr<Mesh>, 6> meshes{MakeSphere(), MakeCapsule(), MakeCylinder(),
                                                           MakeCube(),   MakePlane(),   MakeQuad()};
  return meshes[static_cast<std::size_t>(type)];
}

// Normals and UVs of the same length are kept as they are, so after moving vertices call
// RecalculateNormals if the shape changed. Going from 4 vertices to 3 while some triangle uses
// index 3 clears the whole triangle list.
void Mesh::SetVertices(std::vector<Vec3> v) {
  vertices_ = std::move(v);
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  // Triangles that no longer fit the vertices are dropped with them.
  for (std::uint32_t i : triangles_)
    if (i >= vertices_.size()) {
      triangles_.clear();
      break;
    }
  RecalculateBounds();
  ++version_;
}

// A list of the wrong length leaves the mesh without normals, not with its former ones.
void Mesh::SetNormals(std::vector<Vec3> n) {
  normals_ = n.size() == vertices_.size() ? std::move(n) : std::vector<Vec3>{};
  ++version_;
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
  uv_ = uv.size() == vertices_.size() ? std::move(uv) : std::vector<Vec2>{};
  ++version_;
}

// Everything is checked before anything is stored, so a refusal changes neither triangles nor
// version. An empty list passes and clears the triangles.
bool Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
  for (std::uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " is out of bounds (" +
                 std::to_string(vertices_.size()) + " vertices)");
      return false;
    }
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '" + name + "': the index count must be a multiple of 3");
    return false;
  }
  triangles_ = std::move(indices);
  ++version_;
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Left unnormalised on purpose of the weighting: a triangle twice as large pulls twice as hard
    // on its corners' normals.
    const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);  // length = 2 x area
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n) v = math::Normalize(v);
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  Vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace platform
