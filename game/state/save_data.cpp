#include "game/state/save_data.hpp"

#include "platform/core/statics.hpp"
#include "platform/core/instance.hpp"

std::shared_ptr<SaveData> SaveData::Instance;

namespace {
const platform::StaticReset reset_instance([] { SaveData::Instance.reset(); });
}

SaveData::SaveData(float ballPower_, int lastSelectedLevel_, float leftPrizeValue_, float rightPrizeValue_, int key_,
                   int magnet_, int coins_, float vol, bool removeAds_, int lastSelectedBall_,
                   int lastSelectedSkyBoxTextures_, int lastSelectedRoadTexture, ItemList balls_, ItemList skyBoxes_,
                   ItemList roadTextures_)
    : SaveData() {
  ballPower = ballPower_;
  lastSelectedLevel = lastSelectedLevel_;
  leftPrizeValue = leftPrizeValue_;
  rightPrizeValue = rightPrizeValue_;
  key = key_;
  magnet = magnet_;
  coins = coins_;
  volume = vol;
  removeAds = removeAds_;
  lastSelectedBall = lastSelectedBall_;
  lastSelectedSkyBoxTextures = lastSelectedSkyBoxTextures_;
  lastSelectedRoadTextures = lastSelectedRoadTexture;
  balls = std::move(balls_);
  skyBoxes = std::move(skyBoxes_);
  roadTextures = std::move(roadTextures_);
}

SaveData SaveData::SaveObjectCreator() {
  const SaveData& s = platform::Require(Instance);
  return SaveData(s.ballPower, s.lastSelectedLevel, s.leftPrizeValue, s.rightPrizeValue, s.key, s.magnet, s.coins,
                  s.volume, s.removeAds, s.lastSelectedBall, s.lastSelectedSkyBoxTextures, s.lastSelectedRoadTextures,
                  s.balls, s.skyBoxes, s.roadTextures);
}

bool SaveData::operator==(const SaveData& o) const {
  return coins == o.coins && removeAds == o.removeAds && levelDatas == o.levelDatas && *balls == *o.balls &&
         *skyBoxes == *o.skyBoxes && *roadTextures == *o.roadTextures && hashOfSaveData == o.hashOfSaveData &&
         volume == o.volume && lastSelectedLevel == o.lastSelectedLevel && carInspectCount == o.carInspectCount &&
         lastSelectedBall == o.lastSelectedBall && lastSelectedSkyBoxTextures == o.lastSelectedSkyBoxTextures &&
         lastSelectedRoadTextures == o.lastSelectedRoadTextures && magnet == o.magnet && key == o.key &&
         leftPrizeValue == o.leftPrizeValue && rightPrizeValue == o.rightPrizeValue && ballPower == o.ballPower;
}
