// The pin-ball stage in the game scene, as a player meets it from a save at the bonus entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.hpp"
#include "game/economy/pin_ball.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/instance.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/sdk/review.hpp"
#include "platform/sdk/test_ad_screen.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// The game scene from a save at `level`, in a data folder of its own, with a scripted finger.
class BonusSceneTest : public ::testing::Test {
 protected:
  void Open(int level) {
    content::RegisterAll();
    input = &platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
    world.RunLoadHooks();
    SaveData::Instance->lastSelectedLevel = level;
    world.LoadScene(content::kGameScene);
    world.StepFor(0.2f);
  }
  bool Shown(const char* name) const { return world.Find(name) != nullptr; }
  // Where a UI element sits on the screen, shown or not.
  Vec2 CentreOf(const SceneObject& o) const {
    const auto corners = o.GetComponent<platform::UiRect>()->GetWorldCorners();
    const Vec3 c = (corners[0] + corners[2]) * 0.5f;
    return {c.x, c.y};
  }
  void TapAt(Vec2 at) {
    input->At(world.time().frameCount() + 1).Tap(0, at);
    world.StepFor(0.1f);
  }
  void Tap(const char* name) {
    SceneObject* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name << " is not shown";
    TapAt(CentreOf(*o));
  }
  // Steps until `name` shows, at most `seconds`.
  bool WaitFor(const char* name, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) {
      if (Shown(name)) return true;
      world.Step(0.02f);
    }
    return Shown(name);
  }
  void CloseAnyAd() {
    auto& ads = platform::sdk::TestAdScreen::Of(world);
    if (ads.fullScreenShowing()) ads.Close();
  }
  PinBall& Stage() { return *world.FindObjectOfType<PinBall>(true); }
  bool StageUp() { return Stage().gameObject().activeSelf(); }
  platform::Camera& GameCamera() { return *world.FindWithTag("MainCamera")->GetComponent<platform::Camera>(); }
  platform::Camera& StageCamera() {
    return *Stage().transform().Find("PinBallCamera")->gameObject().GetComponent<platform::Camera>();
  }
  // Drops the hanging ball, lets it land and takes the cup's coins as they are.
  void PlayTheStage() {
    world.StepFor(1.1f);  // the ball's collider is back
    if (Shown("DropButton")) Tap("DropButton");
    ASSERT_TRUE(WaitFor("NoThanksButton", 15.0f)) << "the ball reached no cup";
    CloseAnyAd();
    Tap("NoThanksButton");
    CloseAnyAd();
    world.StepFor(6.5f);  // the coins fly, the fade spawns the next level and closes the stage
  }
  int Level() const { return SaveData::Instance->lastSelectedLevel; }

  platform::TempDataDir data;
  platform::World world;
  platform::ScriptedInput* input = nullptr;
};

// While the stage is up its own camera shows the whole board and only its own screen takes
// taps: the level's menu, launch control and play display are gone, and the game's camera is
// off. Once the stage has paid and closed, all of that is back as it was.
TEST_F(BonusSceneTest, TheStageTakesTheScreenOverAndGivesItBack) {
  Open(content::kPinBallLevel);
  ASSERT_TRUE(StageUp());
  EXPECT_EQ(Level(), content::kPinBallLevel + 1);

  platform::Camera& view = StageCamera();
  EXPECT_TRUE(view.isActiveAndEnabled());
  EXPECT_FALSE(GameCamera().enabled());
  int parts = 0;
  for (const platform::Transform* t : Stage().transform().Find("Board")->children()) {
    const std::string& name = t->gameObject().name;
    if (name.rfind("Pin", 0) != 0 && name.rfind("Cup", 0) != 0 && name != "PinBallBall") continue;
    const Vec3 at = view.WorldToViewportPoint(t->position());
    EXPECT_TRUE(at.z > 0.0f && at.x > 0.0f && at.x < 1.0f && at.y > 0.0f && at.y < 1.0f)
        << name << " is seen at " << at.x << ", " << at.y;
    ++parts;
  }
  EXPECT_GT(parts, 40);

  for (const char* name : {"MenuPanel", "GamePlayPanel", "PlayButton", "LevelLabel", "PauseButton"})
    EXPECT_FALSE(Shown(name)) << name;
  // A tap where the launch control sits reaches nothing of the level: the level's ball stays
  // put on the entry.
  SceneObject& launch = UIController::Instance->transform().Find("PlayButton")->gameObject();
  const auto corners = launch.GetComponent<platform::UiRect>()->GetWorldCorners();
  const Vec2 play(CentreOf(launch).x, corners[0].y + 0.85f * (corners[2].y - corners[0].y));
  const platform::Graphic* top = world.Service<platform::UiSystem>().Raycast(play);
  EXPECT_TRUE(top == nullptr || top->transform().IsChildOf(Stage().transform()))
      << top->gameObject().name << " takes the tap";
  const Vec3 resting = GameController::Instance->playerBall->transform().position();
  TapAt(play);
  world.StepFor(2.0f);
  EXPECT_FALSE(Shown("GamePlayPanel"));
  EXPECT_LT(glm::length(GameController::Instance->playerBall->transform().position() - resting), 0.01f);

  const int coins = SaveData::Instance->coins;
  PlayTheStage();
  EXPECT_FALSE(StageUp());
  EXPECT_GT(SaveData::Instance->coins, coins) << "the cup's coins were credited";
  EXPECT_EQ(SaveData::Instance->coins - coins, Stage().coinToGive);
  EXPECT_TRUE(GameCamera().isActiveAndEnabled());
  EXPECT_FALSE(view.isActiveAndEnabled());
  for (const char* name : {"MenuPanel", "PlayButton", "LevelLabel"}) EXPECT_TRUE(Shown(name)) << name;
  EXPECT_FALSE(Shown("GamePlayPanel"));
  EXPECT_EQ(LevelSpawner::Instance->currentLevelObject()->GetName().rfind("Level", 0), 0u);
  EXPECT_EQ(Level(), content::kPinBallLevel + 1);
}

// In ordered play the review prompt comes when the level-complete panel advances onto index 5;
// the stage's own advance asks nothing, so it must not be the one that reaches 5.
TEST_F(BonusSceneTest, InOrderedPlayTheReviewPromptStillComesAtFive) {
  Open(3);
  world.StepFor(6.0f);  // the services are up
  const int before = platform::sdk::ReviewManager::requests();
  for (int guard = 0; guard < 8 && Level() < 7; ++guard) {
    if (StageUp()) {
      PlayTheStage();
      continue;
    }
    GameManager::Instance().OnGameFinish.Invoke();
    ASSERT_TRUE(WaitFor("CompletePanel", 3.0f));
    world.StepFor(0.5f);
    CloseAnyAd();
    platform::Require(UIController::Instance).OnClickNoThanksAfterCompletePanel();
    world.StepFor(5.5f);  // the coins fly, then the fade spawns the next level
    CloseAnyAd();
    world.StepFor(0.5f);
  }
  EXPECT_EQ(Level(), 7);
  EXPECT_EQ(platform::sdk::ReviewManager::requests() - before, 1);
}

}  // namespace
