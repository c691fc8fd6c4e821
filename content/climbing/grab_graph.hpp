#pragma once

#include "platform/core/world.hpp"

// The climbing character's content: the grab-point template, the graph builder and a test course.
namespace content {

inline constexpr const char* kLedgeCourseScene = "LedgeCourse";
// How far in from each end of a ledge's edge its end points sit.
inline constexpr float kGrabEdgeInset = 0.25f;

// The packed template "Climbing/GPoint" and the scene "LedgeCourse".
void RegisterGrabPoints();

// Builds a scene's grab-point graph as a designer would in the editor, with edit-mode frames:
// between frames, after the scene is built and before play. Every HandlePoints whose parent
// (the ledge) carries a box collider gets its two ends, then has them moved onto the ledge's
// top front edge (the face opposite its forward axis), `inset` in from each end, and its points
// laid between them; then, a frame later (the old points go at the end of a frame), every
// HandlePointConnection links the points below it. The world's mode is restored afterwards.
void BuildGrabGraphs(platform::World& world, float inset = kGrabEdgeInset);

// The ledge course: a low wall with a ledge along its top, a taller block beside it with a
// second ledge, their grab points linked, and a stand-in carrying the probes that faces the
// first ledge and runs them every frame. Registered as kLedgeCourseScene; its graph comes from
// BuildGrabGraphs once the scene is loaded.
void BuildLedgeCourse(platform::World& world);

}  // namespace content
