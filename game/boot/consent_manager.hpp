#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/ui/graphic.hpp"

// The boot scene: keeps the screen awake, shows the privacy panel until the player accepts it
// (or accepts at once), shows the version, and after a loading pause loads the game scene.
// This is the one place where the game loads a scene.
class ConsentManager : public platform::Behaviour {
 public:
  static constexpr float kLoadingPause = 10.0f;  // game seconds from acceptance to the game scene

  bool autoLoadNextScene = true;
  std::string NextScene;
  platform::Ref<platform::SceneObject> ConsentPanel;
  platform::Ref<platform::SceneObject> loadingPanel;
  platform::Ref<platform::Text> appVersionText;
  bool useLogs = true;
  std::string PrivacyUrl;
  std::string Terms_Condition;

  // Stores the consent, unpauses, hides the panel and starts the loading pause.
  void AcceptPrivacyBtn();
  // The loading pause and scene load, without writing the consent.
  void LoadScene();
  void OpenPolicyBtn();
  void OpenTerms();
  // The loading pause: shows the loading panel, waits 10 s of game time, loads NextScene.
  platform::Routine LoadNExtScene();

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
};
