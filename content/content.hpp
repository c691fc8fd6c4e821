#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/offline_icon_ad.hpp"
#include "platform/core/world.hpp"

// The project's data, written as code: templates, scenes and settings. RegisterAll puts every
// piece in the resource store and the scene registry and registers the boot hook; calling it
// again changes nothing.
class PinBall;
class UIController;

namespace content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kGameScene = "Game";
// The animation gallery: the humanoid figure playing its clips one by one (--scene anim-gallery).
inline constexpr const char* kAnimGalleryScene = "anim-gallery";
// The game scene's level list holds the pin-ball stage's entry at this index, in place of the
// course with that index.
// The level-complete panel asks for a review when it advances onto 1 or 5, the stage's own
// advance asks nothing: the stage sits where neither it nor the level after it is one of those.
inline constexpr int kPinBallLevel = 5;
// The links panel template: instantiate it under a canvas (or any UI element) of a menu.
inline constexpr const char* kLinksPanel = "LinksPanel";

void RegisterAll();
// The registered name of a scene asked for on the command line: the climbing course answers to
// "climbing" too; any other name is its own.
std::string_view SceneByFlagName(std::string_view name);

// The pieces, for tests that want one alone.
void RegisterAdsTemplate();
void RegisterBootScene();
void RegisterGameScene();
void RegisterSounds();  // content/sounds.hpp names them
void RegisterLinksPanel();
void RegisterAnimGallery();

// Holds the gallery on the clip `clip` (empty: every clip in turn); an unknown clip is refused
// (false) and changes nothing.
bool SetGalleryClip(std::string_view clip);
// The clips the gallery plays, in order.
std::vector<std::string> GalleryClips();

// The links panel, built straight under `parent`, a canvas or UI element: rate, share, privacy,
// more games and social buttons on one SocialSharing, and a rotating house-ad icon.
platform::SceneObject& BuildLinksPanel(platform::Transform& parent);
// The camera rigs the game scene can place, the default first: "views", the main camera gliding
// between the play, ball-selection and finish views (CameraAnimation) with the play view carried
// by a free-look rig on the ball; "chase" (Quor_Cam), "swipe-chase" (Quor_Camera) and
// "free-look" (FreeLookCam), each carrying the main camera under its pivot.
inline constexpr std::array<std::string_view, 4> kCameraRigs{"views", "chase", "swipe-chase", "free-look"};
// Picks the rig the game scene places; another name is refused (false) and changes nothing.
bool SetGameCameraRig(std::string_view rig);
const std::string& GameCameraRig();
// Builds the rig named `rig` on `ball` (which may be null: the rig waits for the scene to link
// one) and returns the object of the main camera. An unknown name logs an error and builds the
// default.
platform::SceneObject& BuildGameCamera(platform::World& world, platform::SceneObject* ball,
                                       std::string_view rig = kCameraRigs[0]);
// The pin-ball bonus stage, hidden: its board (pins, walls, cups) at `board_position`, far from
// the levels, and its prize bars and buttons on a canvas of its own.
PinBall& BuildPinBallStage(platform::World& world, platform::Vec3 board_position = platform::Vec3(0.0f, 1000.0f, 0.0f));
// While the stage is up, the level's screens under `screens` (menu, play display, launch control,
// level label) are hidden and `gameCamera` is off; they come back when it closes.
void TakeOverTheLevel(PinBall& stage, UIController& ui, platform::Transform& screens, platform::Behaviour* gameCamera);
// A level-list entry: a level whose spawn opens `stage` at its first frame. The stage's opening
// advances the level index, so the level after the entry comes next.
std::shared_ptr<platform::Template> MakePinBallEntry(platform::SceneObject& stage);
// The house ads: the publisher's other apps, with icon sprites under "HouseAds/".
std::vector<AdDetails> HouseAds();

}  // namespace content
