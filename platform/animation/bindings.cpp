/*
 * Connects animated floats to scene objects through two tables indexed by enum value. The first
 * turns a curve's property into a group kind and a position within that group. The second holds,
 * per kind, the function that finds a target below a transform and reads its current values, and
 * the function that writes values back. The object that bind returns is later handed to write,
 * which casts it without a check, so both functions of a row must agree on its type.
 */
#include "platform/animation/bindings.hpp"

#include <array>
#include <cmath>

#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform {

namespace {

using K = AnimatedKind;

void Put(float* d, Vec3 v) { d[0] = v.x, d[1] = v.y, d[2] = v.z; }
Vec3 Take3(const float* v) { return Vec3(v[0], v[1], v[2]); }

// Indexed by Property.
constexpr std::array<PropertyPlacement, 26> kPlacements{{
    {K::Position, 0}, {K::Position, 1}, {K::Position, 2},
    {K::Rotation, 0}, {K::Rotation, 1}, {K::Rotation, 2},
    {K::Scale, 0}, {K::Scale, 1}, {K::Scale, 2},
    {K::Active, 0},
    {K::Color, 0}, {K::Color, 1}, {K::Color, 2}, {K::Color, 3},
    {K::Fill, 0},
    {K::UiPosition, 0}, {K::UiPosition, 1},
    {K::Float, 0},
    {K::Parameter, 0},
    {K::Quaternion, 0}, {K::Quaternion, 1}, {K::Quaternion, 2}, {K::Quaternion, 3},
    {K::Root, 0}, {K::Root, 1}, {K::Root, 2},
}};
// Catches a property added without a placement, as long as RootZ stays last. It compares only the
// count, so rows in the wrong order would still compile.
static_assert(kPlacements.size() == static_cast<std::size_t>(Property::RootZ) + 1);

}  // namespace

// Indexed by AnimatedKind.
const std::array<PropertyBinding, kAnimatedKindCount> kPropertyBindings{{
    {3,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       Put(d, at.localPosition());
       return &at;
     },
     [](Object& o, const FloatProperty*, const float* v) {
       static_cast<Transform&>(o).SetLocalPosition(Take3(v));
     }},
    {3,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       Put(d, at.localEulerAngles());
       return &at;
     },
     [](Object& o, const FloatProperty*, const float* v) {
       static_cast<Transform&>(o).SetLocalEulerAngles(Take3(v));
     }},
    {3,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       Put(d, at.localScale());
       return &at;
     },
     [](Object& o, const FloatProperty*, const float* v) { static_cast<Transform&>(o).SetLocalScale(Take3(v)); }},
    {1,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       // The target here is the scene object itself, not its transform, because the write below
       // casts to SceneObject.
       SceneObject& o = at.gameObject();
       d[0] = o.activeSelf() ? 1.0f : 0.0f;
       return &o;
     },
     [](Object& o, const FloatProperty*, const float* v) { static_cast<SceneObject&>(o).SetActive(v[0] > 0.5f); }},
    {4,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       auto* graphic = at.gameObject().GetComponent<Graphic>();
       // Leaves d untouched when the component is missing, so the values mean something only after
       // a non-null return.
       if (graphic == nullptr) return nullptr;
       d[0] = graphic->color.r, d[1] = graphic->color.g, d[2] = graphic->color.b, d[3] = graphic->color.a;
       return graphic;
     },
     [](Object& o, const FloatProperty*, const float* v) {
       static_cast<Graphic&>(o).color = Color{v[0], v[1], v[2], v[3]};
     }},
    {1,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       auto* image = at.gameObject().GetComponent<Image>();
       if (image == nullptr) return nullptr;
       d[0] = image->fillAmount();
       return image;
     },
     [](Object& o, const FloatProperty*, const float* v) { static_cast<Image&>(o).SetFillAmount(v[0]); }},
    {2,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       auto* rect = at.gameObject().GetComponent<UiRect>();
       if (rect == nullptr) return nullptr;
       const Vec2 p = rect->anchoredPosition();
       d[0] = p.x, d[1] = p.y;
       return rect;
     },
     [](Object& o, const FloatProperty*, const float* v) {
       static_cast<UiRect&>(o).SetAnchoredPosition(Vec2(v[0], v[1]));
     }},
    {1,
     [](Transform& at, const FloatProperty* property, float* d) -> Object* {
       // This row needs a non-null property; SlotFor refuses Float curves that have none.
       Component* comp = property->find(at.gameObject());
       if (comp == nullptr) return nullptr;
       d[0] = property->get(*comp);
       return comp;
     },
     [](Object& o, const FloatProperty* property, const float* v) {
       property->set(static_cast<Component&>(o), v[0]);
     }},
    {1, nullptr, nullptr},  // Parameter: the animator's own floats
    {4,
     [](Transform& at, const FloatProperty*, float* d) -> Object* {
       Quat q = at.localRotation();
       // q and -q are the same rotation, but blending works on components: equal parts of w = 1
       // and w = -1 would cancel to zero.
       if (q.w < 0.0f) q = -q;  // the side the clips' keys keep to
       d[0] = q.x, d[1] = q.y, d[2] = q.z, d[3] = q.w;
       return &at;
     },
     [](Object& o, const FloatProperty*, const float* v) {
       static_cast<Transform&>(o).SetLocalRotation(NormalizedQuat(v));
     }},
    {3, nullptr, nullptr},  // Root: read by root motion
}};

Quat NormalizedQuat(const float* v) {
  // The constructor takes w first, while the four floats are stored as x, y, z, w.
  const Quat q(v[3], v[0], v[1], v[2]);
  const float n = glm::dot(q, q);
  // n is the squared length, so the limit corresponds to a length of 1e-6 and avoids dividing by
  // almost zero. For (0, 0, 0, 0.5), n is 0.25 and the factor 2, which gives w = 1.
  return n > 1e-12f ? q * (1.0f / std::sqrt(n)) : math::kIdentity;
}

// No range check: p must be a declared property. ColorB, for example, gives {Color, 2}, the third
// float of its group.
PropertyPlacement PlaceProperty(Property p) { return kPlacements[static_cast<std::size_t>(p)]; }

}  // namespace platform
