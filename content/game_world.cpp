// The game scene's world: the ball, the level run and the light.
#include "content/content.hpp"
#include "content/course_pieces.hpp"
#include "content/levels.hpp"
#include "content/scene_parts.hpp"
#include "content/shop.hpp"
#include "content/sounds.hpp"
#include "game/ball/ball.hpp"
#include "game/ball/ball_ground_balancing.hpp"
#include "game/ball/ball_health.hpp"
#include "game/ball/ball_skins.hpp"
#include "game/ball/ball_sounds.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/ball/ball_user_control.hpp"
#include "game/ball/player_ball.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/economy/shop_manager.hpp"
#include "game/economy/pin_ball.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/level_spawner.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"

namespace content {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

SceneObject& Shape(platform::World& world, platform::Transform* parent, PrimitiveType type,
                   std::shared_ptr<platform::Material> material, std::string name, Vec3 position, Vec3 scale) {
  SceneObject& o = world.CreateObject(std::move(name), parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.sharedMesh = platform::Mesh::BuiltIn(type);
  r.sharedMaterial = std::move(material);
  return o;
}

std::shared_ptr<platform::Material> Paint(const std::string& name, Color color) {
  const std::string path = "Materials/" + name;
  if (auto made = platform::Resources::Load<platform::Material>(path)) return made;
  auto made = platform::Material::Lit(color);
  made->name = name;
  platform::Resources::Add(path, made);
  return made;
}

SceneObject& BuildBall(platform::World& world) {
  SceneObject& ball = world.CreateObject("Ball");
  ball.tag = "Player";
  ball.transform().SetPosition({0, 0.6f, 0});
  auto& body = ball.AddComponent<platform::Rigidbody>();
  body.SetIsKinematic(true);  // until the launch
  // Windows draw at their display's rate, not the physics step's: the cameras follow a smooth ball.
  body.interpolation = platform::RigidbodyInterpolation::Extrapolate;
  ball.AddComponent<platform::SphereCollider>().SetRadius(0.5f);

  // The shop's skins, one sphere each; they roll with the body.
  SceneObject& skins = world.CreateObject("Skins", &ball.transform());
  AddBallSkins(ball, skins.transform());
  // The heading the launch pushes along: the respawn turns it to the start point's facing.
  SceneObject& facing = world.CreateObject("Facing", &ball.transform());

  auto& mover = ball.AddComponent<Ball>();
  mover.visualMesh = facing.transform();
  auto& spawn = ball.AddComponent<BallSpawnController>();
  spawn.ballSkin = facing.transform();
  auto& player = ball.AddComponent<PlayerBall>();
  player.rigidBody = body;
  player.direction = 1;  // chase views look along the ball's forward axis, not back at it
  ball.AddComponent<BallHealth>();

  // The magnet: a wide trigger that the magnet bar shows while a magnet runs.
  SceneObject& magnet = world.CreateObject("Magnet", &ball.transform());
  magnet.AddComponent<platform::SphereCollider>().SetRadius(5.0f);
  magnet.GetComponent<platform::SphereCollider>()->SetIsTrigger(true);
  magnet.AddComponent<MagnetTrigger>().coinCollectPosition = ball.transform();
  Shape(world, &magnet.transform(), PrimitiveType::Cylinder, Paint("MagnetRing", {0.9f, 0.2f, 0.3f, 1}), "Ring",
        {0, -0.45f, 0}, {1.6f, 0.03f, 1.6f});
  magnet.SetActive(false);
  // Contact and rolling sounds, and the balancer that level switches turn on over rough ground.
  auto clip = [](const char* path) { return platform::Resources::Load<platform::AudioClip>(path); };
  auto& sounds = ball.AddComponent<BallSounds>();
  sounds.genericAudio = ball.AddComponent<platform::AudioSource>();
  sounds.rigidbody = body;
  sounds.coinCollectClip = clip(sounds::kCoin);
  sounds.checkPoint = clip(sounds::kCheckpoint);
  sounds.sideWallCollision = clip(sounds::kWallHit);
  sounds.reSpawnBall = clip(sounds::kButtonClick);
  auto& rolling = ball.AddComponent<GroundTypeDetetor>();
  SceneObject& roll = world.CreateObject("RollingSound", &ball.transform());
  auto& rollSource = roll.AddComponent<platform::AudioSource>();
  rollSource.SetLoop(true);
  rolling.audioSource = rollSource;
  rolling.floorAudio = clip(sounds::kRolling);
  rolling.concreteAudio = clip(sounds::kRolling);
  rolling.rb = body;
  auto& balancer = ball.AddComponent<BallGroundBalancing>();
  balancer.GroundMask = platform::LayerMask::Layer(course::kGroundLayer);
  balancer.rigidbody = body;
  balancer.SetEnabled(false);
  return ball;
}

void AddBallControl(SceneObject& ball) { ball.AddComponent<BallUserControl>(); }

void BuildLightAndSky(platform::World& world) {
  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetRotation(platform::math::Euler(50, -30, 0));
  auto& light = sun.AddComponent<platform::Light>();
  light.color = {1.0f, 0.96f, 0.88f, 1};
  light.intensity = 1.1f;
  auto& settings = platform::RenderSettings::Of(world);
  settings.ambientLight = {0.55f, 0.58f, 0.65f, 1};
  settings.fog = true;
  // The level's own sky until a level or the shop says otherwise; the fog matches its horizon.
  ShowSky(world, SkyBoxMaterial(0));
  settings.fogStartDistance = 40.0f;
  settings.fogEndDistance = 140.0f;
}

PinBall& BuildLevelRun(platform::World& world, SceneObject& ball) {
  SceneObject& run = world.CreateObject("LevelRun");
  auto& spawner = run.AddComponent<LevelSpawner>();
  spawner.levels = LevelTemplates();
  // The pin-ball bonus stage takes one level's place: its entry opens the stage when spawned.
  PinBall& stage = BuildPinBallStage(world);
  spawner.levels[static_cast<std::size_t>(kPinBallLevel)] = MakePinBallEntry(stage.gameObject());
  run.AddComponent<GameController>().playerBall = ball;
  return stage;
}

}  // namespace content
