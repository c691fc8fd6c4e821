#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Each record lists its fields once, in file order, in `ForEachField`: the file's writer and
// reader (and for `SaveData` equality and the snapshot) walk that list, so a new field is one edit.

// A shop item's saved state.
class Item {
 public:
  bool isUnlocked = false;
  int watchedVideosCount = 0;  // rewarded videos watched toward unlocking it

  Item() = default;
  Item(bool unlocked, int watchedVideos) : isUnlocked(unlocked), watchedVideosCount(watchedVideos) {}
  bool operator==(const Item&) const = default;

  template <class Visit>
  static void ForEachField(Visit&& visit) {
    visit("isUnlocked", &Item::isUnlocked);
    visit("watchedVideosCount", &Item::watchedVideosCount);
  }
};

// A level's saved state. Nothing reads or fills the list; it is kept for the file's shape.
class LevelData {
 public:
  bool isUnlocked = false;

  LevelData() = default;
  explicit LevelData(bool unlocked) : isUnlocked(unlocked) {}
  bool operator==(const LevelData&) const = default;

  template <class Visit>
  static void ForEachField(Visit&& visit) {
    visit("isUnlocked", &LevelData::isUnlocked);
  }
};

using ItemList = std::shared_ptr<std::vector<Item>>;

class SaveData;
// Every payout goes through CreditCoins: the balance stops at the largest int rather than
// wrapping to a negative one. A price is paid only from a balance that holds it (false
// otherwise), so the balance never goes below 0.
void CreditCoins(SaveData& save, int amount);
bool SpendCoins(SaveData& save, int price);

// The player's whole progress. One live record exists at a time (`Instance`); every field below
// is written to the save file in this order.
class SaveData {
 public:
  // The live record: set at boot, replaced only when a tampered file resets the progress.
  static std::shared_ptr<SaveData> Instance;

  int coins = 0;
  bool removeAds = false;
  std::vector<LevelData> levelDatas;
  // The item lists are shared handles: a snapshot shares them with the record it came from.
  ItemList balls = std::make_shared<std::vector<Item>>();
  ItemList skyBoxes = std::make_shared<std::vector<Item>>();
  ItemList roadTextures = std::make_shared<std::vector<Item>>();
  std::string hashOfSaveData;  // empty means unset
  float volume = 1.0f;
  int lastSelectedLevel = 0;
  int carInspectCount = 0;
  int lastSelectedBall = 0;
  int lastSelectedSkyBoxTextures = 0;
  int lastSelectedRoadTextures = 0;
  int magnet = 0;
  int key = 0;
  float leftPrizeValue = 0.0f;
  float rightPrizeValue = 0.0f;
  float ballPower = 50.0f;

  SaveData() = default;
  // The snapshot: the defaults, then these values. levelDatas stays empty, the hash unset and
  // carInspectCount 0, so the hash never covers them.
  SaveData(float ballPower_, int lastSelectedLevel_, float leftPrizeValue_, float rightPrizeValue_, int key_,
           int magnet_, int coins_, float vol, bool removeAds_, int lastSelectedBall_,
           int lastSelectedSkyBoxTextures_, int lastSelectedRoadTexture, ItemList balls_, ItemList skyBoxes_,
           ItemList roadTextures_);

  // A snapshot of the live record.
  static SaveData SaveObjectCreator();

  bool operator==(const SaveData& o) const;

  // A field's place among the snapshot constructor's arguments. A field without one keeps its
  // default in every snapshot, so the hash never covers it.
  template <int Index>
  using SnapshotArg = std::integral_constant<int, Index>;
  using NotInSnapshot = std::integral_constant<int, -1>;

  template <class Visit>
  static void ForEachField(Visit&& visit) {
    visit("coins", &SaveData::coins, SnapshotArg<6>{});
    visit("removeAds", &SaveData::removeAds, SnapshotArg<8>{});
    visit("levelDatas", &SaveData::levelDatas, NotInSnapshot{});
    visit("balls", &SaveData::balls, SnapshotArg<12>{});
    visit("skyBoxes", &SaveData::skyBoxes, SnapshotArg<13>{});
    visit("roadTextures", &SaveData::roadTextures, SnapshotArg<14>{});
    visit("hashOfSaveData", &SaveData::hashOfSaveData, NotInSnapshot{});
    visit("volume", &SaveData::volume, SnapshotArg<7>{});
    visit("lastSelectedLevel", &SaveData::lastSelectedLevel, SnapshotArg<1>{});
    visit("carInspectCount", &SaveData::carInspectCount, NotInSnapshot{});
    visit("lastSelectedBall", &SaveData::lastSelectedBall, SnapshotArg<9>{});
    visit("lastSelectedSkyBoxTextures", &SaveData::lastSelectedSkyBoxTextures, SnapshotArg<10>{});
    visit("lastSelectedRoadTextures", &SaveData::lastSelectedRoadTextures, SnapshotArg<11>{});
    visit("magnet", &SaveData::magnet, SnapshotArg<5>{});
    visit("key", &SaveData::key, SnapshotArg<4>{});
    visit("leftPrizeValue", &SaveData::leftPrizeValue, SnapshotArg<2>{});
    visit("rightPrizeValue", &SaveData::rightPrizeValue, SnapshotArg<3>{});
    visit("ballPower", &SaveData::ballPower, SnapshotArg<0>{});
  }
};
