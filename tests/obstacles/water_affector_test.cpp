// The affector list: enable order, removal of an affector's own first entry, and the fetch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obstacles/water_affector.hpp"
#include "platform/core/world.hpp"

namespace Tinplate {
namespace {

using platform::Ref;

// The affector list is static and so not tied to one test's world: the exact strings expected
// below need it to hold no entries from another test. Names joins the objects' names with single
// spaces and writes a dash for an empty reference.
struct AffectorList : ::testing::Test {
  platform::World world;
  WaterAffector& Make(const char* name) { return world.CreateObject(name).AddComponent<WaterAffector>(); }
  static std::string Names(const std::vector<Ref<WaterAffector>>& list) {
    std::string out;
    for (const auto& a : list) out += (out.empty() ? "" : " ") + (a ? a->gameObject().name : std::string("-"));
    return out;
  }
};

TEST_F(AffectorList, OrderFollowsEnablingAndDisablingOrDestroyingTakesTheEntryOut) {
  WaterAffector& a = Make("A");
  WaterAffector& b = Make("B");
  Make("C");
  EXPECT_EQ(Names(WaterAffector::Affectors), "A B C");
  b.SetEnabled(false);
  EXPECT_EQ(Names(WaterAffector::Affectors), "A C");
  b.SetEnabled(true);
  EXPECT_EQ(Names(WaterAffector::Affectors), "A C B");
  // Switching the object off and on counts like disabling and enabling the component: A leaves the
  // front and comes back last.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(Names(WaterAffector::Affectors), "C B A");
  world.DestroyImmediate(b.gameObject());
  EXPECT_EQ(Names(WaterAffector::Affectors), "C A");
}

TEST_F(AffectorList, DisablingRemovesTheAffectorsOwnFirstEntryWhereverItStands) {
  WaterAffector& a = Make("A");
  WaterAffector& b = Make("B");
  WaterAffector& c = Make("C");
  // Written by hand to hold A twice with B in front. Disabling A takes out index 1 alone, so B A C
  // A becomes B C A; the later copy of A stays even after C has gone.
  WaterAffector::Affectors = {b, a, c, a};
  a.SetEnabled(false);  // not the list's first entry, and not A's last
  EXPECT_EQ(Names(WaterAffector::Affectors), "B C A");
  c.SetEnabled(false);
  EXPECT_EQ(Names(WaterAffector::Affectors), "B A");
}

TEST_F(AffectorList, FetchEmptiesTheTargetAndKeepsTheOrderWithAndWithoutAPredicate) {
  Make("A");
  Make("Bee");
  Make("C");
  Make("Dee");
  // Old is enabled last, so it is also the fifth entry of the list. If the fetch appended without
  // clearing, the result would begin with a second Old.
  std::vector<Ref<WaterAffector>> target{Make("Old")};
  WaterAffector::FetchAffectors(target);
  EXPECT_EQ(Names(target), "A Bee C Dee Old");
  // The lengths are 1, 3, 1, 3 and 3, so Bee, Dee and Old pass, still in list order.
  WaterAffector::FetchAffectors(target, [](WaterAffector& w) { return w.gameObject().name.size() == 3; });
  EXPECT_EQ(Names(target), "Bee Dee Old");
  // A predicate that takes nothing must still clear the three entries of the fetch before.
  WaterAffector::FetchAffectors(target, [](WaterAffector&) { return false; });
  EXPECT_TRUE(target.empty());
}

}  // namespace
}  // namespace Tinplate
