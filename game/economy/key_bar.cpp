/*
 * Keeps the saved key count between 0 and 3 and shows it as icons. AddKey and SubtractKey change
 * SaveData.key and its mirror _keys together, then PopulateKeys redraws from the saved value and
 * raises onKeyUpdate, on which Key redraws its own row.
 */
#include "game/economy/key_bar.hpp"

#include <string>

#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/core/log.hpp"

platform::Ref<KeyBar> KeyBar::Instance;

void KeyBar::OnCreated() {
  if (!Instance) Instance = this;
}

void KeyBar::OnFirstFrame() {
  Init();
  GameManager::Instance().RefreshStart.Add(*this, &KeyBar::Init);
}

void KeyBar::AddKey() {
  SaveData& save = platform::Require(SaveData::Instance);
  ++save.key;
  ++_keys;
  // A fourth key is dropped: 3 becomes 4 and both counts return to 3.
  if (_keys > 3) {
    _keys = 3;
    save.key = 3;
  }
  PopulateKeys();
}

void KeyBar::SubtractKey() {
  SaveData& save = platform::Require(SaveData::Instance);
  --save.key;
  --_keys;
  if (_keys < 0) {
    _keys = 0;
    save.key = 0;
  }
  PopulateKeys();
}

bool KeyBar::CheckForChestPanel() {
  const bool full = platform::Require(SaveData::Instance).key > 2;
  chestPanel->SetActive(full);
  return full;
}

void KeyBar::Init() {
  // The mirror decides the clamping above, so it has to match the save again after a refresh.
  _keys = platform::Require(SaveData::Instance).key;
  PopulateKeys();
}

void KeyBar::PopulateKeys() {
  const int keys = platform::Require(SaveData::Instance).key;
  if (keys >= 0) {
    for (int i = 0; i < static_cast<int>(keyImage.size()); ++i) {
      platform::SceneObject& icon = *keyImage[static_cast<std::size_t>(i)];
      const bool shown = i < keys;
      platform::Log::Info(std::string(shown ? "Save Data " : "--Save Data ") + std::to_string(keys) + "  i  " +
                          std::to_string(i) + "  " + icon.ToString());
      icon.SetActive(shown);
    }
  }
  if (!onKeyUpdate.empty()) onKeyUpdate.Invoke();
}

void Key::OnEnabled() {
  KeyBar::Instance->onKeyUpdate.Add(*this, &Key::OnKeyUpdate);
  // Draws at once, because changes made while this row was disabled did not reach it.
  OnKeyUpdate();
}

void Key::OnDisabled() {
  // The bar may already be gone at this point, hence the null test.
  if (KeyBar* bar = KeyBar::Instance.get()) bar->onKeyUpdate.Remove(*this, &Key::OnKeyUpdate);
}

void Key::OnKeyUpdate() {
  const int keys = platform::Require(SaveData::Instance).key;
  for (int i = 0; i < static_cast<int>(keyImage.size()); ++i) keyImage[static_cast<std::size_t>(i)]->SetActive(i < keys);
}
