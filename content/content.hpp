#pragma once

#include <vector>

#include "ads/offline_icon_ad.hpp"
#include "platform/core/world.hpp"

// The project's data, written as code: templates, scenes and settings. RegisterAll puts every
// piece in the resource store and the scene registry and registers the boot hook; calling it
// again changes nothing.
namespace content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kGameScene = "Game";
// The links panel template: instantiate it under a canvas (or any UI element) of a menu.
inline constexpr const char* kLinksPanel = "LinksPanel";

void RegisterAll();

// The pieces, for tests that want one alone.
void RegisterAdsTemplate();
void RegisterBootScene();
void RegisterGameScene();
void RegisterSounds();  // content/sounds.hpp names them
void RegisterLinksPanel();

// The links panel, built straight under `parent`, a canvas or UI element: rate, share, privacy,
// more games and social buttons on one SocialSharing, and a rotating house-ad icon.
platform::SceneObject& BuildLinksPanel(platform::Transform& parent);
// The game scene's camera: "Main Camera" gliding between the play, ball-selection and finish
// views (CameraAnimation, in the play view at first), the play view carried by a follow rig on
// `ball`. Without a ball the rig holds its place until the scene links one.
platform::SceneObject& BuildGameCamera(platform::World& world, platform::SceneObject* ball);
// The house ads: the publisher's other apps, with icon sprites under "HouseAds/".
std::vector<AdDetails> HouseAds();

}  // namespace content
