// The spectrum bars and the playback progress bar, on fixed 1/60 s steps
// with real clips.
#include "game/shell/audio_visualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/shell/audio_visualizer_ui.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Vector3;

constexpr int kRate = 44100;

// A mono clip of `seconds`, a full-scale sine of `hz` (silence for 0).
std::shared_ptr<AudioClip> Tone(double seconds, double hz) {
  // The fraction of a frame is dropped. With hz 0 the sine's argument stays 0, so the clip is
  // silent but has its full length.
  const int frames = static_cast<int>(seconds * kRate);
  auto clip = AudioClip::Create("tone", frames, 1, kRate).value();
  std::vector<float> data(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    data[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate));
  clip->SetData(data, 0);
  return clip;
}

class AudioVisualizerTest : public testing_support::GameFixture {
 protected:
  // The three scales differ so that a test can tell the axes apart: only the height, 2.0 at first,
  // should change, while 0.1 and 0.3 must survive.
  GameObject& BarTemplate() {
    return engine::Engine::Current().Instantiation().BuildTemplate([]() -> GameObject& {
      auto& bar = GameObject::Create("Bar");
      bar.transform().SetLocalScale(Vector3(0.1f, 2.0f, 0.3f));
      return bar;
    });
  }
  AudioSource& Source(std::shared_ptr<AudioClip> clip) {
    auto& source = GameObject::Create("Music").AddComponent<AudioSource>();
    source.clip = std::move(clip);
    return source;
  }
  // Everything is set before the first step, when the bars are built from these fields. The
  // default of 64 is the smallest sample count accepted.
  game::AudioVisualizer& Visualizer(AudioSource& source, int samples = 64) {
    auto& visualizer = GameObject::Create("Visualizer").AddComponent<game::AudioVisualizer>();
    visualizer.audioSource = source;
    visualizer.barPrefab = BarTemplate();
    visualizer.samples = samples;
    return visualizer;
  }
  static float Height(const game::AudioVisualizer& v, size_t i) {
    return v.bars[i]->transform().localScale().y;
  }
};

TEST_F(AudioVisualizerTest, LaysOutOneBarPerBinAlongX) {
  auto& visualizer = Visualizer(Source(Tone(1, 0)));
  Step();
  ASSERT_EQ(visualizer.bars.size(), 64u);
  EXPECT_EQ(visualizer.spectrumData.size(), 64u);
  const auto& children = visualizer.transform().children();
  ASSERT_EQ(children.size(), 64u);
  for (size_t i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(&visualizer.bars[i]->transform(), children[i]);
    EXPECT_EQ(visualizer.bars[i]->name(), "Bar");
    // Bars stand 0.2 apart starting at 0, so the last one, index 63, is at 63 * 0.2 = 12.6.
    EXPECT_NEAR(children[i]->localPosition().x, 0.2f * i, 1e-5);
    EXPECT_EQ(children[i]->localPosition().y, 0.0f);
  }
  EXPECT_NEAR(children.back()->localPosition().x, 12.6f, 1e-5);
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(AudioVisualizerTest, RefusesASampleCountTheSpectrumCannotGive) {
  struct Case {
    int samples;
    bool accepted;
  };
  // The refused counts cover both halves of the rule: 32 and 16384 are powers of two outside the
  // range, while 100 and 96 are inside it but not powers of two.
  const Case cases[] = {{64, true},  {128, true}, {8192, true}, {0, false},     {-64, false},
                        {32, false}, {63, false}, {100, false}, {16384, false}, {96, false}};
  auto& source = Source(Tone(1, 1000));
  source.Play();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    // Each case must see only its own messages, since the log is shared by the whole loop.
    log_.Clear();
    auto& visualizer = Visualizer(source, c.samples);
    Step(2);
    const size_t expected = c.accepted ? static_cast<size_t>(c.samples) : 0;
    EXPECT_EQ(visualizer.bars.size(), expected);
    EXPECT_EQ(visualizer.spectrumData.size(), expected);
    EXPECT_EQ(visualizer.transform().children().size(), expected);
    if (c.accepted) {
      EXPECT_TRUE(log_.Texts().empty());
    } else {
      EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
                std::vector<std::string>{
                    "❌ AudioVisualizer: samples must be a power of two from 64 to 8192, not " +
                    std::to_string(c.samples) + "."});
    }
    // Destruction completes at the end of the frame, so the step clears this visualiser away
    // before the next case adds another on the same source.
    engine::Destroy(visualizer.gameObject());
    Step();
  }
}

// A stopped source reads silence, so each bar falls geometrically by the
// frame's fraction; the fraction is limited to 0..1 so a fast speed lands
// on the target instead of overshooting it, and a negative one holds still.
TEST_F(AudioVisualizerTest, BarsEaseTowardsTheirTargetByTheLimitedFraction) {
  struct Case {
    float smoothSpeed;
    int frames;
    float remaining;  // of the starting height
  };
  // A frame's fraction is smoothSpeed / 60. Speed 5 gives 1/12, leaving 11/12 after one frame and
  // about 0.352 after twelve; speed 30 halves the height twice, leaving 0.25. Speed 600 would give
  // 10 and is limited to 1, and -5 is limited to 0.
  const Case cases[] = {
      {5, 1, 11.0f / 12}, {5, 12, static_cast<float>(std::pow(11.0 / 12, 12))},
      {30, 2, 0.25f},     {60, 1, 0.0f},
      {600, 3, 0.0f},     {-5, 10, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.smoothSpeed << ", " << c.frames << " frames");
    auto& visualizer = Visualizer(Source(Tone(1, 1000)));
    visualizer.smoothSpeed = c.smoothSpeed;
    // The bars now exist at their full height of 2.0, so the frames stepped next are exactly the
    // ones that count in the expected value.
    engine::Engine::Current().Step(0);  // Start, with no time passing
    ASSERT_EQ(visualizer.bars.size(), 64u);
    Step(c.frames);
    for (size_t i : {size_t{0}, size_t{17}, size_t{63}}) {
      EXPECT_NEAR(Height(visualizer, i), 2.0f * c.remaining, 1e-4);
      EXPECT_EQ(visualizer.bars[i]->transform().localScale().x, 0.1f);
      EXPECT_EQ(visualizer.bars[i]->transform().localScale().z, 0.3f);
    }
  }
}

// A steady tone centred on bin 8 lifts that bar towards the bin's magnitude
// (about 1) times the multiplier; bars far from it stay low.
TEST_F(AudioVisualizerTest, AToneLiftsItsBinsBar) {
  // 64 bins share half the sample rate, so each is 44100 / 128, about 344.5 Hz, wide and bin 8
  // lies at 2756.25 Hz. The clip lasts 3 seconds, so it is still playing after the 120 frames, or
  // 2 seconds, below.
  auto& source = Source(Tone(3, 8 * kRate / 128.0));
  auto& visualizer = Visualizer(source);
  source.Play();
  Step(120);
  std::vector<float> heights;
  for (size_t i = 0; i < visualizer.bars.size(); ++i) heights.push_back(Height(visualizer, i));
  const auto peak = std::max_element(heights.begin(), heights.end()) - heights.begin();
  EXPECT_EQ(peak, 8);
  EXPECT_NEAR(heights[8], 50.0f, 5.0f);
  EXPECT_LT(heights[30], 1.0f);

  // Destroyed bars are skipped; the others go on.
  engine::Destroy(*visualizer.bars[8]);
  source.Stop();
  Step(60);
  // Bar 7, next to the destroyed one, must still fall to under 1% of its height. The small
  // constant keeps the limit usable if that height was already near zero.
  EXPECT_LT(Height(visualizer, 7), heights[7] * 0.01f + 1e-3f);
  EXPECT_TRUE(log_.Texts().empty());
}

// Without a source the row is still built; without a template there is no row. Five frames pass,
// yet each fault appears once. Both objects have the same name, so only the text tells the
// messages apart, and the template's comes first although its visualiser was made second.
TEST_F(AudioVisualizerTest, MissingSourceOrTemplateIsReportedOnce) {
  auto& noSource = Visualizer(Source(Tone(1, 0)));
  noSource.audioSource = nullptr;
  auto& noTemplate = Visualizer(Source(Tone(1, 0)));
  noTemplate.barPrefab = nullptr;
  Step(5);
  EXPECT_EQ(noSource.bars.size(), 64u);
  EXPECT_TRUE(noTemplate.bars.empty());
  EXPECT_EQ(
      log_.Texts(engine::LogLevel::Error),
      (std::vector<std::string>{"❌ AudioVisualizer on \"Visualizer\": no bar template is set.",
                                "❌ AudioVisualizer on \"Visualizer\": no audio source is set."}));
}

// A copy of a running visualiser makes its own row rather than a second
// row on top of the copied bars.
TEST_F(AudioVisualizerTest, ACopyBuildsOneRowOfItsOwn) {
  auto& visualizer = Visualizer(Source(Tone(1, 0)));
  // The original must have its bars before it is copied, so that the copy starts out with 64
  // copied children. Keeping those and adding a new row would give 128.
  Step();
  auto& copy = engine::Instantiate(visualizer.gameObject());
  Step(2);
  auto* copied = copy.GetComponent<game::AudioVisualizer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->bars.size(), 64u);
  EXPECT_EQ(copy.transform().children().size(), 64u);
  EXPECT_EQ(visualizer.transform().children().size(), 64u);
  // The copy's list must point at bars under the copy, not at the original's, or both visualisers
  // would drive the same row.
  for (const auto& bar : copied->bars) EXPECT_EQ(bar->transform().parent(), &copy.transform());
}

class AudioVisualizerUITest : public testing_support::GameFixture {
 protected:
  // The bar gets its scale before the first step, when the component records it as initialScale.
  // maxScaleX is 3 while the bar starts at 2, so the tests can tell a length measured from the
  // maximum from one measured from the starting scale. The clip lasts one second, so n frames of
  // playback give a length of 3 * n / 60.
  void SetUp() override {
    GameFixture::SetUp();
    source_ = &GameObject::Create("Music").AddComponent<AudioSource>();
    source_->clip = Tone(1, 440);
    bar_ = &GameObject::Create("Progress").transform();
    bar_->SetLocalScale(Vector3(2.0f, 0.5f, 0.25f));
    ui_ = &GameObject::Create("Player").AddComponent<game::AudioVisualizerUI>();
    ui_->audioSource = *source_;
    ui_->progressBar = *bar_;
    ui_->maxScaleX = 3.0f;
  }
  // Checks the other two axes as well, since progress may change only the x scale.
  void ExpectLength(float x) {
    EXPECT_NEAR(bar_->localScale().x, x, 1e-4);
    EXPECT_EQ(bar_->localScale().y, 0.5f);
    EXPECT_EQ(bar_->localScale().z, 0.25f);
  }
  AudioSource* source_ = nullptr;
  engine::Transform* bar_ = nullptr;
  game::AudioVisualizerUI* ui_ = nullptr;
};

TEST_F(AudioVisualizerUITest, FollowsPlaybackAndHoldsWhenItStops) {
  Step(10);
  EXPECT_EQ(ui_->initialScale, Vector3(2.0f, 0.5f, 0.25f));
  ExpectLength(0);  // empty until the music starts

  source_->Play();
  Step(30);
  ExpectLength(1.5f);  // half way through the clip
  source_->Stop();
  Step(10);
  ExpectLength(1.5f);

  // Playing after a stop starts from the beginning: 15 frames give 3 * 15 / 60 = 0.75, shorter
  // than the 1.5 held until now.
  source_->Play();
  Step(15);
  ExpectLength(0.75f);
  source_->SetEnabled(false);  // a disabled source stops playing
  Step(5);
  ExpectLength(0.75f);

  source_->SetEnabled(true);
  source_->Play();
  // One frame short of the clip's end, so the last length measured during playback is 2.95.
  Step(59);
  ExpectLength(3.0f * 59 / 60);
  Step(5);  // the clip ended and the source stopped: the bar stays near full
  EXPECT_FALSE(source_->isPlaying());
  ExpectLength(3.0f * 59 / 60);
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(AudioVisualizerUITest, KeepsItsLengthWithoutAClip) {
  source_->Play();
  Step(30);
  ExpectLength(1.5f);
  source_->clip = nullptr;  // playing, but nothing to measure against
  // Called directly so that the component meets the missing clip before the engine has advanced
  // the source again. The steps after it cover the ordinary frame path.
  ui_->Update();
  ExpectLength(1.5f);
  Step(5);
  ExpectLength(1.5f);
}

// Only the component's reference is cleared. The bar itself stays in the scene and must keep its
// starting length of 2, and five frames of playback log the error once.
TEST_F(AudioVisualizerUITest, AMissingBarIsReported) {
  ui_->progressBar = nullptr;
  source_->Play();
  Step(5);
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"❌ AudioVisualizerUI on \"Player\": no progress bar is set."});
  ExpectLength(2.0f);
}

}  // namespace
