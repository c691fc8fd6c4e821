#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/event.hpp"
#include "platform/core/scene_object.hpp"

// The saved key count (0 to 3), its icons on the play display, and the door to the chest room.
class KeyBar : public platform::Behaviour {
 public:
  static platform::Ref<KeyBar> Instance;

  std::vector<platform::Ref<platform::SceneObject>> keyImage;  // one icon per key slot
  platform::Ref<platform::SceneObject> chestPanel;            // the object carrying ChestController
  platform::Event<> onKeyUpdate;                              // after every refresh of the icons

  void AddKey();
  void SubtractKey();
  // Three keys held: shows the chest room and says so; otherwise hides it.
  bool CheckForChestPanel();
  void Init();
  void PopulateKeys();

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  int _keys = 0;  // mirror of SaveData.key, reloaded on every level spawn
};

// A further row of key icons that follows the saved count.
class Key : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::SceneObject>> keyImage;

  void OnKeyUpdate();

  void OnEnabled() override;
  void OnDisabled() override;
};
