/*
 * Moves coins in and out of the save record, builds snapshots of it and compares records. Copying
 * and comparing both walk SaveData::ForEachField, whose place constants tie each field to a
 * constructor argument. Both ways of building a snapshot pass through SetSnapshotFields, so they
 * cover the same fields.
 */
#include "game/state/save_data.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

#include "platform/core/instance.hpp"
#include "platform/core/statics.hpp"

std::shared_ptr<SaveData> SaveData::Instance;

namespace {
const platform::StaticReset reset_instance([] { SaveData::Instance.reset(); });

// Sets every snapshot field of `into` to `source(member, place)`; the others keep their defaults.
template <class Source>
void SetSnapshotFields(SaveData& into, Source&& source) {
  SaveData::ForEachField([&](const char*, auto member, auto place) {
    // The place is a type, so a field marked -1 drops out at compile time; std::get with that
    // index would not compile.
    if constexpr (decltype(place)::value >= 0) into.*member = source(member, place);
  });
}

// Compares list contents, where the template below would compare the handles. A null list equals
// an empty one.
bool SameValue(const ItemList& a, const ItemList& b) {
  const std::size_t size_a = a ? a->size() : 0;
  const std::size_t size_b = b ? b->size() : 0;
  return size_a == size_b && (size_a == 0 || *a == *b);
}
template <class T>
bool SameValue(const T& a, const T& b) {
  return a == b;
}

}  // namespace

void CreditCoins(SaveData& save, int amount) {
  // Widened before adding: 2147483640 + 100 would overflow an int, but here it is cut to
  // 2147483647. A negative amount stops at 0.
  const std::int64_t sum = static_cast<std::int64_t>(save.coins) + amount;
  save.coins = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

bool SpendCoins(SaveData& save, int price) {
  // A negative price would add coins, so it is refused. A price equal to the balance passes and
  // leaves 0.
  if (price < 0 || save.coins < price) return false;
  save.coins -= price;
  return true;
}

SaveData::SaveData(float ballPower_, int lastSelectedLevel_, float leftPrizeValue_, float rightPrizeValue_, int key_,
                   int magnet_, int coins_, float vol, bool removeAds_, int lastSelectedBall_,
                   int lastSelectedSkyBoxTextures_, int lastSelectedRoadTexture, ItemList balls_, ItemList skyBoxes_,
                   ItemList roadTextures_)
    : SaveData() {
  // The order must match the SnapshotArg numbers: key_ is fifth because its place is 4.
  auto args = std::forward_as_tuple(ballPower_, lastSelectedLevel_, leftPrizeValue_, rightPrizeValue_, key_, magnet_,
                                    coins_, vol, removeAds_, lastSelectedBall_, lastSelectedSkyBoxTextures_,
                                    lastSelectedRoadTexture, balls_, skyBoxes_, roadTextures_);
  static_assert(std::tuple_size_v<decltype(args)> == 15);
  SetSnapshotFields(*this, [&](auto member, auto place) {
    auto& arg = std::get<decltype(place)::value>(args);
    // A field given the wrong place fails here rather than converting silently.
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(arg)>, std::remove_cvref_t<decltype(this->*member)>>);
    return std::move(arg);
  });
}

SaveData SaveData::SaveObjectCreator() {
  const SaveData& s = platform::Require(Instance);
  SaveData snapshot;
  SetSnapshotFields(snapshot, [&](auto member, auto) { return s.*member; });
  return snapshot;
}

bool SaveData::operator==(const SaveData& o) const {
  bool same = true;
  // Covers the hash and levelDatas too, so a record with its hash set differs from its own
  // snapshot.
  ForEachField([&](const char*, auto member, auto) { same = same && SameValue(this->*member, o.*member); });
  return same;
}
