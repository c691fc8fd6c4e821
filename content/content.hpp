#pragma once

// The project's data, written as code: templates, scenes and settings. RegisterAll puts every
// piece in the resource store and the scene registry and registers the boot hook; calling it
// again changes nothing.
namespace content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kGameScene = "Game";

void RegisterAll();

// The pieces, for tests that want one alone.
void RegisterAdsTemplate();
void RegisterBootScene();
void RegisterGameScene();
void RegisterSounds();  // content/sounds.hpp names them

}  // namespace content
