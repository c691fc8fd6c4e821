/*
 * Drives an audio source through a world and checks the voices and events that result. The tests
 * set up the source, step the world in frames of 0.02 s, then read the recording output: events
 * keep the history, voices list what is still held. The last test replaces that output with a
 * strict mock and checks which calls a backend receives. Listener volume and pause are static
 * settings, not tied to one source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

using Kind = AudioEvent::Kind;

class AudioTest : public ::testing::Test {
 protected:
  // Both references are bound from world_, so world_ must stay declared above them: members
  // initialise in declaration order, whatever this list says. output() may be dereferenced only
  // while no other backend is installed, since it is null after that.
  AudioTest()
      : source_(world_.CreateObject("Ball").AddComponent<AudioSource>()),
        out_(*world_.Service<AudioService>().output()) {}

  // Frames of 0.02 s real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Step(0.02f);
  }
  std::vector<Kind> Kinds() const {
    std::vector<Kind> kinds;
    for (const AudioEvent& e : out_.events()) kinds.push_back(e.kind);
    return kinds;
  }
  // Reads Audible() and not voices(): a paused voice is missing here but still listed in voices(),
  // which lets a test tell a held voice from an ended one.
  std::vector<std::string> AudibleClips() const {
    std::vector<std::string> clips;
    for (const auto& v : out_.Audible()) clips.push_back(v.clip);
    return clips;
  }

  std::shared_ptr<AudioClip> roll_ = AudioClip::Make("roll", 1.0f);
  std::shared_ptr<AudioClip> coin_ = AudioClip::Make("coin", 0.3f);
  World world_;
  AudioSource& source_;
  AudioOutput& out_;
};

TEST_F(AudioTest, OneShotOverlapsAndLeavesClipAndVolumeAlone) {
  source_.SetClip(roll_);
  source_.SetVolume(0.5f);
  AudioListener::SetVolume(0.8f);
  source_.Play();
  source_.PlayOneShot(coin_);
  source_.PlayOneShot(coin_, 0.5f);

  EXPECT_EQ(source_.clip(), roll_);
  EXPECT_EQ(source_.volume(), 0.5f);
  EXPECT_TRUE(source_.isPlaying());
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"roll", "coin", "coin"}));
  // Each event holds the volume at its start: source 0.5 times listener 0.8 gives 0.4 for the clip
  // and the first coin, and the half scale brings the second coin to 0.2.
  ASSERT_EQ(out_.events().size(), 3u);
  EXPECT_FLOAT_EQ(out_.events()[0].volume, 0.4f);
  EXPECT_EQ(out_.events()[1].kind, Kind::OneShot);
  EXPECT_FLOAT_EQ(out_.events()[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(out_.events()[2].volume, 0.2f);

  // The main clip restarting does not cut the one-shots; the source's volume reaches them all.
  source_.Play();
  source_.SetVolume(1.0f);
  // The restart drops the old roll voice and adds a new one at the back, so the order is now coin,
  // coin, roll.
  ASSERT_EQ(out_.voices().size(), 3u);
  EXPECT_FLOAT_EQ(out_.voices()[0].volume, 0.8f);  // coin
  EXPECT_FLOAT_EQ(out_.voices()[1].volume, 0.4f);  // coin at half scale
  EXPECT_FLOAT_EQ(out_.voices()[2].volume, 0.8f);  // roll, restarted

  // One-shots end on their own length; the main clip keeps going.
  Frames(16);
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"roll"}));
}

TEST_F(AudioTest, PlayRestartsFromTheStartAndCutsThePreviousClip) {
  source_.SetClip(roll_);
  source_.Play();
  Frames(25);
  EXPECT_NEAR(source_.playbackPosition(), 0.5f, 1e-4f);

  source_.Play();
  EXPECT_EQ(source_.playbackPosition(), 0.0f);
  source_.SetClip(coin_);  // a new clip stops the old one until the next Play
  EXPECT_FALSE(source_.isPlaying());
  source_.Play();
  // The first SetClip leaves no event because nothing was playing. The two Stops come from the
  // second Play and from SetClip(coin_), so the last Play has nothing left to cut.
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play, Kind::Stop, Kind::Play}));
  EXPECT_EQ(out_.Started(), (std::vector<std::string>{"roll", "roll", "coin"}));
  EXPECT_EQ(out_.voices().size(), 1u);

  source_.Stop();
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_TRUE(out_.voices().empty());
}

TEST_F(AudioTest, ClipsEndAfterLengthOverPitchInRealTime) {
  const struct {
    float length, pitch;
    bool loop;
    float timeScale;
    int framesWhilePlaying;  // then it has ended at the next frame; -1: never ends
  } kCases[] = {
      {1.0f, 1.0f, false, 1.0f, 49},
      {1.0f, 2.0f, false, 1.0f, 24},
      {1.0f, -2.0f, false, 1.0f, 24},
      {1.0f, 0.5f, false, 1.0f, 99},
      {1.0f, 1.0f, false, 0.0f, 49},  // time scale 0 does not stop sound
      {0.0f, 1.0f, false, 1.0f, 0},
      {1.0f, 1.0f, true, 1.0f, -1},
      {1.0f, 0.0f, false, 1.0f, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch << " loop "
                                    << c.loop << " scale " << c.timeScale);
    world_.time().SetTimeScale(c.timeScale);
    source_.SetClip(AudioClip::Make("clip", c.length));
    source_.SetPitch(c.pitch);
    source_.SetLoop(c.loop);
    source_.Play();
    // A clip lasts length / |pitch| seconds: 1 s at pitch 2 or -2 is 0.5 s, or 25 frames, so it
    // must survive 24 and end on the 25th. Endless rows run for 500 frames, 10 s.
    const int frames = c.framesWhilePlaying >= 0 ? c.framesWhilePlaying : 500;
    Frames(frames);
    // In the row of length 0 no frame has run yet, so Play must still leave the source playing;
    // the end comes with the next step.
    EXPECT_TRUE(source_.isPlaying());
    Frames(1);
    EXPECT_EQ(source_.isPlaying(), c.framesWhilePlaying < 0);
    if (!source_.isPlaying()) {
      EXPECT_EQ(out_.events().back().kind, Kind::End);
    }
    source_.Stop();
  }
}

TEST_F(AudioTest, ADisabledSourcePlaysNothingAndDisablingStopsEverything) {
  source_.SetClip(roll_);
  source_.Play();
  source_.PlayOneShot(coin_);
  source_.SetEnabled(false);
  EXPECT_TRUE(out_.voices().empty());
  EXPECT_FALSE(source_.isPlaying());

  source_.Play();
  source_.PlayOneShot(coin_);
  source_.SetVolume(0.0f);  // settings still change
  EXPECT_EQ(source_.volume(), 0.0f);
  // Unchanged since before the disabling: a disabled source records no start for Play or
  // PlayOneShot.
  EXPECT_EQ(out_.Started(), (std::vector<std::string>{"roll", "coin"}));

  // An inactive object silences its sources the same way, and so does destruction.
  source_.SetEnabled(true);
  source_.SetVolume(1.0f);
  source_.Play();
  source_.gameObject().SetActive(false);
  EXPECT_TRUE(out_.voices().empty());
  source_.Play();
  EXPECT_TRUE(out_.voices().empty());

  source_.gameObject().SetActive(true);
  source_.PlayOneShot(coin_);
  // Only out_ is read from here on, as source_ refers to a component of the destroyed object. The
  // coin is cut well short of its 0.3 s, so the last event is a Stop and not an End.
  world_.Destroy(source_.gameObject());
  Frames(1);
  EXPECT_TRUE(out_.voices().empty());
  EXPECT_EQ(out_.events().back().kind, Kind::Stop);
}

TEST_F(AudioTest, ListenerPauseHoldsEveryVoiceWhereItIs) {
  source_.SetClip(roll_);
  source_.Play();
  source_.PlayOneShot(coin_);
  Frames(10);  // 0.2 s in
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudibleClips().empty());
  source_.PlayOneShot(coin_);  // started while paused: held too
  // 100 frames are 2 s, longer than either clip, so a voice whose clock ran on would be gone.
  Frames(100);
  EXPECT_TRUE(source_.isPlaying());
  EXPECT_NEAR(source_.playbackPosition(), 0.2f, 1e-4f);
  EXPECT_EQ(out_.voices().size(), 3u);

  AudioListener::SetPause(false);
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"roll", "coin", "coin"}));
  Frames(5);  // the first coin had 0.1 s left
  // The coin started during the pause still had its whole 0.3 s on resuming, so it outlives the
  // first.
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"roll", "coin"}));
  Frames(34);  // the clip had 0.7 s left
  EXPECT_TRUE(source_.isPlaying());
  Frames(1);
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioTest, ListenerVolumeAndMuteScaleWhatIsHeardAtOnce) {
  source_.SetClip(roll_);
  source_.SetVolume(0.5f);
  source_.Play();
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(out_.voices().at(0).volume, 0.25f);
  // A listener volume above 1 counts as 1: the result is 0.5, not 1.5.
  AudioListener::SetVolume(3.0f);
  EXPECT_FLOAT_EQ(out_.voices().at(0).volume, 0.5f);
  source_.SetMute(true);
  EXPECT_TRUE(AudibleClips().empty());
  source_.SetMute(false);
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"roll"}));
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceBecomesLive) {
  {
    // The scope holds back the new source's start until the closing brace, so the clip and
    // playOnAwake, set after AddComponent, are in place by then. Without the inner braces the
    // checks below would run too early.
    World::ConstructionScope scope(world_);
    auto& checkpoint = world_.CreateObject("CheckPoint").AddComponent<AudioSource>();
    checkpoint.SetClip(coin_);
    checkpoint.playOnAwake = true;
    EXPECT_TRUE(out_.voices().empty());  // values first, then the run points
  }
  EXPECT_EQ(out_.Started(), (std::vector<std::string>{"coin"}));
  EXPECT_EQ(out_.events().back().source, "CheckPoint");
}

class MockBackend : public AudioBackend {
 public:
  MOCK_METHOD(void, StartVoice, (const VoiceStart&), (override));
  MOCK_METHOD(void, StopVoice, (VoiceId, VoiceEnd), (override));
  MOCK_METHOD(void, SetVoiceVolume, (VoiceId, float), (override));
  MOCK_METHOD(void, SetVoicePitch, (VoiceId, float), (override));
  MOCK_METHOD(void, SetVoiceLoop, (VoiceId, bool), (override));
  MOCK_METHOD(void, SetPaused, (bool), (override));
};

TEST(AudioBackendTest, AnInstalledBackendGetsTheVoicesTheServiceDecides) {
  using ::testing::_;
  using ::testing::AllOf;
  using ::testing::Field;
  World world;
  auto& source = world.CreateObject("Wheel").AddComponent<AudioSource>();
  // A strict mock fails on a call that has no expectation. It is installed before any are set, so
  // SetBackend itself must make none of the mocked calls.
  auto backend = std::make_unique<testing::StrictMock<MockBackend>>();
  auto& mock = *backend;
  AudioService& service = world.Service<AudioService>();
  service.SetBackend(std::move(backend));
  EXPECT_EQ(service.output(), nullptr);

  VoiceId id = 0;
  {
    testing::InSequence order;
    // The service picks the voice id, so the later calls match it with _ and the start call hands
    // it out for the check at the end.
    EXPECT_CALL(mock, StartVoice(AllOf(Field(&VoiceStart::source, "Wheel"),
                                       Field(&VoiceStart::volume, 0.5f), Field(&VoiceStart::loop, true),
                                       Field(&VoiceStart::oneShot, false))))
        .WillOnce([&](const VoiceStart& s) { id = s.id; });
    EXPECT_CALL(mock, SetVoicePitch(_, 1.5f));
    EXPECT_CALL(mock, SetPaused(true));
    EXPECT_CALL(mock, SetPaused(false));
    EXPECT_CALL(mock, StopVoice(_, VoiceEnd::Stopped));
  }
  // Clip, loop and volume are set while no voice exists, so they reach the backend inside
  // StartVoice and not as calls of their own. The pitch change after Play does get its own call.
  source.SetClip(AudioClip::Make("spin", 2.0f));
  source.SetLoop(true);
  source.SetVolume(0.5f);
  source.Play();
  source.SetPitch(1.5f);
  AudioListener::SetPause(true);
  AudioListener::SetPause(false);
  source.Stop();
  EXPECT_NE(id, 0u);
}

}  // namespace
}  // namespace platform
