#include "app/climbing_pilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <utility>

#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/figure/clips.hpp"
#include "platform/animation/animator.hpp"

namespace app {
namespace {

namespace math = platform::math;
using content::climbing::CourseStop;
using content::climbing::Move;
using platform::GamepadButton;
using platform::KeyCode;
using platform::Vec2;
using platform::Vec3;

// The animator states the trace names: the ground's, the obstacle moves', the ledge's and the
// jumps'. Bit i of a stop's record is kStates[i].
constexpr std::string_view kStates[] = {
    content::figure::kLocomotionState, "Fall", "Land", "Vaulting", "Deep Jump", "Running Slide", "Reach",
    "Reach High", "Idle To Braced Hang", "Idle To Freehang", "Hanging Movement", "Braced Hang To Crouch",
    "Freehang Climb", "Let Go", "Drop To Bracedhang", "Drop To Freehang", "Braced Hang Hop Up",
    "Braced Hang Hop Down", "Braced Hang Hop Left", "Braced Hang Hop Right", "Jump Down Slow", "Predicted Jump",
    "Pole Stand",
};
static_assert(std::size(kStates) <= 32);

int StateIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kStates); ++i)
    if (kStates[i] == name) return static_cast<int>(i);
  return -1;
}

// What the hands do for a move, the animator state it must play and how it ends. On foot the
// button goes once the body is `trigger` from the obstacle's face (`at`); hanging, the stick is
// held (`hang`: x right, y up) and the button goes a moment later. A jump down a step needs no
// button: pushing into the edge is enough.
enum class Button { None, Jump, Drop, HoldDrop, HoldJump };
enum class End {
  Ground,  // the hub has the body back, on its feet at `to`
  Hang,    // hanging ("Hanging Movement") at `to` along the ledge
  Pole,    // standing on the pole top at `to` ("Pole Stand")
  Near,    // the hub has the body back, on its feet within kGroundJumpReach of `to` at its height
};
struct MoveHands {
  const char* state;  // null: no state to see
  Button button;
  float trigger;
  bool fromHang;  // starts hanging: no walk to its start
  Vec2 hang;
  End end;
  bool still;  // stands still once the button goes (a drop from a top)
  bool aimed = false;  // pushes only once the camera points at `at` (a predicted jump's direction)
};
MoveHands HandsFor(Move m) {
  switch (m) {
    case Move::Vault: return {"Vaulting", Button::Jump, 0.5f, false, {}, End::Ground, false};
    case Move::JumpOver: return {"Deep Jump", Button::Jump, 0.5f, false, {}, End::Ground, false};
    case Move::Slide: return {"Running Slide", Button::Drop, 0.75f, false, {}, End::Ground, false};
    case Move::Reach: return {"Reach", Button::Jump, 0.5f, false, {}, End::Ground, false};
    case Move::ReachHigh: return {"Reach High", Button::Jump, 0.5f, false, {}, End::Ground, false};
    case Move::JumpDownStep: return {"Jump Down Slow", Button::None, 0.0f, false, {}, End::Ground, false};
    case Move::JumpDownDrop: return {"Jump Down Slow", Button::HoldDrop, 0.6f, false, {}, End::Ground, false};
    case Move::GrabBraced: return {"Idle To Braced Hang", Button::Jump, 0.8f, false, {}, End::Hang, false};
    case Move::GrabFree: return {"Idle To Freehang", Button::Jump, 0.8f, false, {}, End::Hang, false};
    case Move::Shimmy: return {nullptr, Button::None, 0.0f, true, {}, End::Hang, false};
    case Move::HopUp: return {"Braced Hang Hop Up", Button::Jump, 0.0f, true, {0, 1}, End::Hang, false};
    case Move::HopDown: return {"Braced Hang Hop Down", Button::Drop, 0.0f, true, {0, -1}, End::Hang, false};
    case Move::HopLeft: return {"Braced Hang Hop Left", Button::Jump, 0.0f, true, {-1, 0}, End::Hang, false};
    case Move::HopRight: return {"Braced Hang Hop Right", Button::Jump, 0.0f, true, {1, 0}, End::Hang, false};
    case Move::ClimbUp: return {"Braced Hang To Crouch", Button::Jump, 0.0f, true, {0, 1}, End::Near, false};
    case Move::FreeClimbUp: return {"Freehang Climb", Button::Jump, 0.0f, true, {0, 1}, End::Near, false};
    case Move::DropToHang: return {"Drop To Bracedhang", Button::HoldDrop, 0.55f, false, {}, End::Hang, true};
    case Move::LetGo: return {"Let Go", Button::Drop, 0.0f, true, {}, End::Near, false};
    case Move::PoleJump: return {"Predicted Jump", Button::HoldJump, 0.0f, false, {}, End::Pole, false, true};
    case Move::PoleToPole: return {"Predicted Jump", Button::HoldJump, 0.0f, false, {}, End::Pole, false, true};
    case Move::PoleToSpot: return {"Predicted Jump", Button::HoldJump, 0.0f, false, {}, End::Ground, false, true};
    case Move::SpotJump: return {"Predicted Jump", Button::HoldJump, 0.0f, false, {}, End::Ground, false, true};
    case Move::GroundJump: return {"Predicted Jump", Button::HoldJump, 0.0f, false, {}, End::Near, false, true};
    default: return {nullptr, Button::None, 0.0f, false, {}, End::Ground, false};
  }
}
const char* MoveState(Move m) { return HandsFor(m).state; }

constexpr KeyCode kMoveKeys[] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D};
constexpr unsigned kW = 1u << 0, kA = 1u << 1, kS = 1u << 2, kD = 1u << 3;
constexpr float kArrive = 0.35f;       // at a stop's start
constexpr float kNearCamera = 0.8f;    // closer than this the camera is left where it is
constexpr double kStopSeconds = 30.0;  // one stop, start to end
constexpr double kSettleSeconds = 2.0;
constexpr double kStartSeconds = 0.8;  // from the button to the move's start
constexpr double kHeldJumpSeconds = 2.0;
constexpr double kHangPause = 0.4;     // hanging, before the next move's button
constexpr float kAimed = 5.0f;         // degrees between the camera and a predicted jump's target
constexpr float kGroundJumpReach = 2.5f;  // a ground jump, a climb-up or a let-go ends this near `to`
constexpr float kAlongLedge = 0.8f;       // a hop or a grab ends this near `to` along the ledge
constexpr float kShimmyEnd = 0.2f;        // a shimmy this near
constexpr double kHangSettle = 0.3;    // hanging again, before the move counts as done

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Flat(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
float Yaw(Vec3 d) { return math::Atan2Deg(d.x, d.z); }

}  // namespace

ClimbingPilot::ClimbingPilot(platform::ScriptedInput& input, Options options)
    : input_(input), options_(options), random_(options.seed == 0 ? 1u : options.seed) {
  trace_.reserve(1 << 16);
  news_.reserve(2048);
  if (options_.hands == Hands::Gamepad) pad_script_.reserve(1 << 18);
}

std::string ClimbingPilot::TakeNews() { return std::exchange(news_, {}); }

float ClimbingPilot::Random01() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ClimbingPilot::Trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(line_, sizeof line_, format, args);
  va_end(args);
  trace_.append(line_).push_back('\n');
}

void ClimbingPilot::PadLine(double t, const char* format, ...) {
  if (options_.hands != Hands::Gamepad) return;
  const int n = std::snprintf(line_, sizeof line_, "%.2f", t);
  va_list args;
  va_start(args, format);
  std::vsnprintf(line_ + n, sizeof line_ - static_cast<std::size_t>(n), format, args);
  va_end(args);
  pad_script_.append(line_).push_back('\n');
}

bool ClimbingPilot::Bind(platform::World& world) {
  if (character_ && camera_) return true;
  hub_ = world.FindObjectOfType<Climbing::ThirdPersonController>();
  platform::SceneObject* camera = world.Find(content::climbing::kMainCamera);
  if (hub_ == nullptr || camera == nullptr) return false;
  character_ = hub_->gameObject();
  camera_ = camera->transform();
  mover_ = hub_->characterMovement;
  animator_ = character_->GetComponent<platform::Animator>();
  if (mover_ == nullptr || animator_ == nullptr) return false;
  last_pos_ = anchor_ = character_->transform().position();
  anchor_time_ = stop_start_ = phase_start_ = world.time().timeAsDouble();
  return true;
}

void ClimbingPilot::BeforeFrame(platform::World& world) {
  if (done() || !Bind(world)) return;
  const double t = world.time().timeAsDouble();
  const float dt = world.time().deltaTime() > 0.0f ? world.time().deltaTime() : world.time().fixedDeltaTime();
  const std::int64_t frame = world.time().frameCount() + 1;
  Observe(t, dt);
  if (done()) return ReleaseAll(frame, t);
  if (t > options_.timeLimit) {
    Fail(t, "the course took longer than its time limit");
    return ReleaseAll(frame, t);
  }
  Steer(frame, t, dt);
  if (done()) ReleaseAll(frame, t);
}

void ClimbingPilot::Observe(double t, float dt) {
  const platform::Transform& body = character_->transform();
  const Vec3 p = body.position();
  const platform::Quat q = body.rotation();
  if (!Finite(p) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
    return Fail(t, "the character's transform went NaN");

  const platform::AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
  int state = -1;
  for (std::size_t i = 0; i < std::size(kStates); ++i)
    if (info.IsName(kStates[i])) state = static_cast<int>(i);
  if (state != state_) {
    state_ = state;
    if (state >= 0) {
      states_seen_ |= 1u << state;
      Trace("%.2f state %.*s", t, static_cast<int>(kStates[state].size()), kStates[state].data());
    }
  }
  if (hub_->isVaulting) vaulted_ = true;
  if (mover_->limitMovement) rim_ = true;
  top_speed_ = std::max(top_speed_, Flat(last_pos_, p) / dt);
  last_pos_ = p;

  const long second = static_cast<long>(std::floor(t));
  if (second != last_second_) {
    last_second_ = second;
    Trace("%ld s (%.2f, %.2f, %.2f) stop %zu", second, static_cast<double>(p.x), static_cast<double>(p.y),
          static_cast<double>(p.z), stop_ + 1);
  }
  if (math::Distance(p, anchor_) > 0.25f) {
    anchor_ = p;
    anchor_time_ = t;
  } else if (t - anchor_time_ > kStuckSeconds) {
    return Fail(t, "stuck for 5 s");
  }
  if (t - stop_start_ > kStopSeconds) Fail(t, "the stop took longer than 30 s");
}

void ClimbingPilot::Steer(std::int64_t frame, double t, float dt) {
  const auto stops = content::climbing::CourseStops();
  const CourseStop& s = stops[stop_];
  const MoveHands hands = HandsFor(s.move);
  const Vec3 p = character_->transform().position();
  const bool hanging = animator_->GetCurrentAnimatorStateInfo(0).IsName("Hanging Movement");
  Hold hold;
  Vec3 aim = s.from;
  const bool inPlace = hands.fromHang || s.move == Move::PoleToPole || s.move == Move::PoleToSpot;
  if (phase_ == Phase::Approach && inPlace) {
    phase_ = Phase::Move;
    phase_start_ = t;
  }
  switch (phase_) {
    case Phase::Approach:
      if (Flat(p, s.from) < kArrive && std::abs(p.y - s.from.y) < 0.5f) {
        phase_ = Phase::Move;
        phase_start_ = t;
        trigger_ = hands.trigger + 0.1f * (Random01() - 0.5f);
      } else {
        hold.move = true;
        hold.run = Flat(p, s.from) > 5.0f;
      }
      break;
    case Phase::Move: {
      aim = s.move == Move::Rim ? s.at : s.to;
      const bool started = hands.state != nullptr && (states_seen_ & (1u << StateIndex(hands.state))) != 0;
      if (hands.fromHang) {
        // The stick as the hang reads it; sideways along the ledge toward `to` for a shimmy.
        Vec2 stick = hands.hang;
        const float along = math::Dot(s.to - p, character_->transform().right());
        if (s.move == Move::Shimmy) stick = std::abs(along) > 0.1f ? Vec2(along > 0.0f ? 1.0f : -1.0f, 0.0f) : Vec2(0.0f);
        // The button is held with the stick until the move starts, as the hang reads both.
        if (!started) hold.hang = stick;
        if (hands.button != Button::None && !started && t - phase_start_ >= kHangPause) {
          hold.jump = hands.button == Button::Jump;
          hold.drop = hands.button == Button::Drop;
          if (pressed_at_ < 0.0) pressed_at_ = t;
        }
      } else if (hands.button == Button::HoldJump) {
        // A predicted jump goes where the stick points: with the camera on the target, push and
        // hold jump until the flight starts (the rim's hold lets it go).
        aim = s.at;
        const Vec3 d = math::Flatten(s.at - p);
        const float off = math::WrapAngle180(Yaw(d) - Yaw(math::Flatten(math::Forward(camera_->rotation()))));
        const bool ready = options_.hands == Hands::Gamepad || std::abs(off) < kAimed || pressed_at_ >= 0.0;
        hold.move = ready && !started;
        hold.jump = hold.move;
        if (hold.jump && pressed_at_ < 0.0) pressed_at_ = t;
      } else {
        hold.move = !(hands.still && pressed_at_ >= 0.0);
        hold.run = s.move == Move::Run || s.move == Move::Slide;
        // A drop from a top goes facing the edge: the probe looks ahead of the body.
        const bool facing = !hands.still || math::Dot(math::Flatten(character_->transform().forward()),
                                                      math::Normalize(math::Flatten(s.at - p))) > 0.97f;
        if (hands.button != Button::None && pressed_at_ < 0.0 && Flat(p, s.at) < trigger_ && facing) {
          if (hands.button != Button::HoldDrop) Press(frame, t, dt, hands.button == Button::Jump);
          pressed_at_ = t;
        }
        hold.drop = hands.button == Button::HoldDrop && pressed_at_ >= 0.0 && !started;
      }
      // A held jump waits for the rim to hold the body; a tap must start the move at once.
      const double allowed = hands.button == Button::HoldJump || hands.fromHang ? kHeldJumpSeconds : kStartSeconds;
      if (pressed_at_ >= 0.0 && !started && hands.state != nullptr && t - pressed_at_ > allowed)
        return Fail(t, std::string("no ") + hands.state + " after the button");
      if (hands.state != nullptr && !started) break;
      bool there = false;
      const platform::AnimatorStateInfo now = animator_->GetCurrentAnimatorStateInfo(0);
      if (hands.end == End::Hang) {
        const float along = s.move == Move::Shimmy ? kShimmyEnd : kAlongLedge;
        there = hanging && std::abs(math::Dot(s.to - p, character_->transform().right())) < along;
      } else if (hands.end == End::Pole) {
        there = now.IsName("Pole Stand") && Flat(p, s.to) < 0.35f;
      } else if (hands.end == End::Near) {
        there = now.IsName(content::figure::kLocomotionState) && Flat(p, s.to) < kGroundJumpReach &&
                std::abs(p.y - s.to.y) < 0.3f;
      } else if (s.move == Move::Rim) {
        // Along the rim the body keeps off its edge: it is there once past the end's line.
        const Vec3 way = math::Flatten(s.to - s.from);
        there = rim_ && math::Dot(math::Flatten(p - s.from), math::Normalize(way)) > math::Magnitude(way);
      } else {
        there = Flat(p, s.to) < 0.45f && std::abs(p.y - s.to.y) < 0.3f;
      }
      if (there) {
        phase_ = Phase::Settle;
        phase_start_ = t;
      }
      break;
    }
    case Phase::Settle:
      aim = s.to;
      if (hands.end == End::Hang) {
        if (!hanging) return Fail(t, "the hang did not hold");
        if (t - phase_start_ >= kHangSettle) return EndStop(t);
        break;
      }
      if (hands.end == End::Pole) return EndStop(t);
      if (!hub_->dummy && !hub_->isVaulting && hub_->allowMovement) return EndStop(t);
      if (t - phase_start_ > kSettleSeconds) return Fail(t, "the hub did not get the body back");
      break;
  }

  // On foot the camera turns toward the aim, and the keys nearest its bearing from the camera
  // (or the stick) push along it, so the body never stands still facing an edge while the
  // camera comes round. Hanging, the camera stays and the stick is the hang's own.
  const Vec3 f = math::Flatten(math::Forward(camera_->rotation()));
  const Vec3 d = math::Flatten(aim - p);
  const bool onFoot = !hands.fromHang && !(hands.end == End::Hang && phase_ != Phase::Approach &&
                                           (pressed_at_ >= 0.0 || phase_ == Phase::Settle));
  const float bearing = math::SqrMagnitude(d) > 1e-6f ? math::WrapAngle180(Yaw(d) - Yaw(f)) : 0.0f;
  const float turn = !onFoot || Flat(p, aim) < kNearCamera ? 0.0f : bearing;
  if (options_.hands == Hands::Keyboard) {
    if (hold.move && onFoot) {
      const float b = std::abs(bearing);
      if (b < 67.5f) hold.keys |= kW;
      if (b > 112.5f) hold.keys |= kS;
      if (b > 22.5f && b < 157.5f) hold.keys |= bearing > 0.0f ? kD : kA;
    }
    if (hold.hang.x < -0.5f) hold.keys |= kA;
    if (hold.hang.x > 0.5f) hold.keys |= kD;
    if (hold.hang.y > 0.5f) hold.keys |= kW;
    if (hold.hang.y < -0.5f) hold.keys |= kS;
  } else if (hold.move && onFoot && math::SqrMagnitude(d) > 1e-6f) {
    const Vec3 dir = math::Normalize(d);
    const Vec3 right{f.z, 0.0f, -f.x};
    hold.stick = math::Normalize(Vec2{math::Dot(dir, right), math::Dot(dir, f)});
  } else {
    hold.stick = hold.hang;
  }
  Apply(frame, t, hold, turn);
}

void ClimbingPilot::Apply(std::int64_t frame, double t, const Hold& hold, float error) {
  const auto quantize = [](float v, float step) { return std::round(v / step) * step; };
  // A key or button pressed or let go as `hold` differs from what is held.
  const auto key = [&](KeyCode k, bool down, bool was) {
    if (down == was) return;
    if (down)
      input_.At(frame).KeyDown(k);
    else
      input_.At(frame).KeyUp(k);
  };
  const auto button = [&](GamepadButton b, const char* name, bool down, bool was) {
    if (down == was) return;
    if (down)
      input_.At(frame).GamepadButtonDown(b);
    else
      input_.At(frame).GamepadButtonUp(b);
    PadLine(t, " %s=%d", name, down ? 1 : 0);
  };
  if (options_.hands == Hands::Keyboard) {
    for (std::size_t i = 0; i < std::size(kMoveKeys); ++i)
      key(kMoveKeys[i], ((hold.keys >> i) & 1u) != 0u, ((held_.keys >> i) & 1u) != 0u);
    key(KeyCode::LeftShift, hold.run, held_.run);
    key(KeyCode::C, hold.drop, held_.drop);
    key(KeyCode::Space, hold.jump, held_.jump);
    // Ten pixels a degree: a third of the way there each frame.
    const float pixels = std::clamp(quantize(error * 10.0f / 3.0f, 1.0f), -90.0f, 90.0f);
    if (pixels != 0.0f) input_.At(frame).MouseMotion({pixels, 0.0f});
    held_ = hold;
    return;
  }
  if (pad_release_ != nullptr && t >= pad_release_at_ - 1e-6) {
    PadLine(t, " %s=0", pad_release_);
    pad_release_ = nullptr;
  }
  const Vec2 stick{quantize(hold.stick.x, 0.05f), quantize(hold.stick.y, 0.05f)};
  if (stick != held_.stick) {
    input_.At(frame).LeftStick(stick);
    // + 0: no "-0.00" in the script.
    PadLine(t, " leftx=%.2f lefty=%.2f", static_cast<double>(stick.x + 0.0f), static_cast<double>(0.0f - stick.y));
  }
  if (hold.run != held_.run) {
    input_.At(frame).RightTrigger(hold.run ? 1.0f : 0.0f);
    PadLine(t, " righttrigger=%d", hold.run ? 1 : 0);
  }
  button(GamepadButton::East, "b", hold.drop, held_.drop);
  button(GamepadButton::South, "a", hold.jump, held_.jump);
  const float look = quantize(std::clamp(error / 45.0f, -1.0f, 1.0f), 0.1f);
  if (look != look_) {
    input_.At(frame).RightStick({look, 0.0f});
    PadLine(t, " rightx=%.1f", static_cast<double>(look + 0.0f));
    look_ = look;
  }
  held_ = hold;
  held_.stick = stick;
}

void ClimbingPilot::Press(std::int64_t frame, double t, float dt, bool jump) {
  if (options_.hands == Hands::Keyboard) {
    const KeyCode key = jump ? KeyCode::Space : KeyCode::C;
    input_.At(frame).KeyDown(key).At(frame + 1).KeyUp(key);
    return;
  }
  const GamepadButton button = jump ? GamepadButton::South : GamepadButton::East;
  input_.At(frame).GamepadButtonDown(button).At(frame + 1).GamepadButtonUp(button);
  PadLine(t, " %s=1", jump ? "a" : "b");
  pad_release_ = jump ? "a" : "b";
  pad_release_at_ = t + static_cast<double>(dt);
}

void ClimbingPilot::EndStop(double t) {
  const auto stops = content::climbing::CourseStops();
  const CourseStop& s = stops[stop_];
  if (const char* state = MoveState(s.move)) {
    if (!vaulted_) return Fail(t, "the move never took the body");
    if ((states_seen_ & (1u << StateIndex(state))) == 0) return Fail(t, std::string("no ") + state + " state");
  }
  if (HandsFor(s.move).end == End::Hang && !hub_->dummy) return Fail(t, "hanging, but the hub has the body");
  if (s.move == Move::Rim && !rim_) return Fail(t, "the rim never held the character");
  if (s.move == Move::Run && top_speed_ < 0.5f * (content::figure::kWalkSpeed + content::figure::kRunSpeed))
    return Fail(t, "never ran");
  const Vec3 p = character_->transform().position();
  Trace("%.2f stop %zu '%s' done at (%.2f, %.2f, %.2f)", t, stop_ + 1, s.name, static_cast<double>(p.x),
        static_cast<double>(p.y), static_cast<double>(p.z));
  std::snprintf(line_, sizeof line_, "climbing course: %s (%zu of %zu)", s.name, stop_ + 1, stops.size());
  if (!news_.empty()) news_ += "; ";
  news_ += line_;

  ++stop_;
  stop_start_ = phase_start_ = t;
  phase_ = Phase::Approach;
  pressed_at_ = -1.0;
  states_seen_ = state_ >= 0 ? 1u << state_ : 0u;
  vaulted_ = rim_ = false;
  top_speed_ = 0.0f;
  if (stop_ == stops.size()) {
    finished_ = true;
    Trace("%.2f finished", t);
    news_ += "; at the goal";
  }
}

void ClimbingPilot::Fail(double t, const std::string& why) {
  if (!failure_.empty()) return;
  const auto stops = content::climbing::CourseStops();
  failure_ = "stop " + std::to_string(stop_ + 1) + " '" + stops[std::min(stop_, stops.size() - 1)].name + "': " + why;
  Trace("%.2f FAILED %s", t, failure_.c_str());
  if (!news_.empty()) news_ += "; ";
  news_ += "climbing course: " + failure_;
}

void ClimbingPilot::ReleaseAll(std::int64_t frame, double t) {
  if (released_) return;
  released_ = true;
  Apply(frame, t, Hold{}, 0.0f);
}

}  // namespace app
