#include "engine/startup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/timers.h"
#include "engine/render/screen.h"

namespace {

using engine::FramePhase;
using engine::Startup;
using engine::StartupLayer;
using Lines = std::vector<std::string>;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProcessState::ResetAll();
    engine::Time::Reset();
  }
  void TearDown() override { engine::ProcessState::ResetAll(); }

  // A layer that notes its opening, its closing and its hooks' runs; it
  // fails to open with `failure` when that is set.
  StartupLayer Layer(const std::string& name, std::string failure = {}) {
    StartupLayer layer;
    layer.name = name;
    layer.open = [this, name, failure]() -> engine::Status {
      seen_.push_back("open " + name + (engine::Engine::HasCurrent() ? " with an engine" : ""));
      if (!failure.empty()) return engine::Error(engine::ErrorKind::kUnavailable, failure);
      return engine::Ok();
    };
    layer.close = [this, name] { seen_.push_back("close " + name); };
    layer.hooks = {
        {FramePhase::AfterTime, [this, name] { seen_.push_back(name + " at the start"); }},
        {FramePhase::FrameEnd, [this, name] { seen_.push_back(name + " at the end"); }}};
    return layer;
  }

  Lines seen_;
};

TEST_F(StartupTest, LayersOpenInTheirOrderUnderTheEngineAndCloseInReverse) {
  {
    Startup startup;
    startup.Add(Layer("device")).Add(Layer("cloud")).Scenes([this](engine::Engine&) {
      seen_.push_back("scenes");
      return engine::Ok();
    });
    ASSERT_TRUE(startup.Open().ok());
    EXPECT_TRUE(startup.IsOpen());
    EXPECT_TRUE(engine::Engine::HasCurrent());
    EXPECT_EQ(seen_, (Lines{"open device", "open cloud", "scenes"}));

    // Within a phase, the engine's hooks first (a timer is due), then the
    // layers' in the order they opened.
    seen_.clear();
    engine::Timers::After(0, [this] { seen_.push_back("timer"); });
    startup.engine().Step(1.0f / 60);
    EXPECT_EQ(seen_, (Lines{"timer", "device at the start", "cloud at the start",
                            "device at the end", "cloud at the end"}));
    seen_.clear();
  }
  // Closed with the start-up: the engine first, then the layers in reverse,
  // and their hooks with them.
  EXPECT_EQ(seen_, (Lines{"close cloud", "close device"}));
  EXPECT_FALSE(engine::Engine::HasCurrent());
  seen_.clear();
  engine::Time::Advance(1.0f / 60);
  engine::FrameHooks::Run(FramePhase::AfterTime);
  EXPECT_TRUE(seen_.empty());
}

// A layer that fails closes every layer opened before it; nothing stays
// open or hooked, and Open hands back the layer's own error.
TEST_F(StartupTest, AFailingLayerLeavesNothingOpen) {
  Startup startup;
  startup.Add(Layer("device"))
      .Add(Layer("cloud", "cannot open the cloud folder /x"))
      .Add(Layer("maps"));
  const engine::Status opened = startup.Open();
  EXPECT_TRUE(opened.Is(engine::ErrorKind::kUnavailable));
  EXPECT_EQ(opened.Message(), "cannot open the cloud folder /x");
  EXPECT_EQ(seen_, (Lines{"open device", "open cloud", "close device"}));
  EXPECT_FALSE(startup.IsOpen());
  EXPECT_FALSE(engine::Engine::HasCurrent());
  seen_.clear();
  engine::FrameHooks::Run(FramePhase::AfterTime);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(StartupTest, FailuresOfTheEngineAndTheScenesAndThrownOnesAreErrors) {
  {
    Startup startup(engine::EngineSettings{5, 0, std::nullopt});
    startup.Add(Layer("device"));
    EXPECT_EQ(startup.Open().Message(), "the screen cannot be 5x0");
    EXPECT_TRUE(seen_.empty()) << "no layer opens over a failed engine";
    EXPECT_EQ(engine::Screen::width(), 1080);
  }
  {
    Startup startup;
    StartupLayer throws = Layer("device");
    throws.open = []() -> engine::Status { throw std::runtime_error("disk on fire"); };
    startup.Add(std::move(throws));
    const engine::Status opened = startup.Open();
    EXPECT_TRUE(opened.Is(engine::ErrorKind::kInternal));
    EXPECT_EQ(opened.Message(), "cannot open device: disk on fire");
  }
  {
    Startup startup;
    startup.Add(Layer("device")).Scenes([](engine::Engine&) -> engine::Status {
      return engine::Error(engine::ErrorKind::kInvalidContent, "no scene 0");
    });
    EXPECT_EQ(startup.Open().Message(), "no scene 0");
    EXPECT_EQ(seen_, (Lines{"open device", "close device"}));
    EXPECT_FALSE(engine::Engine::HasCurrent());
  }
}

}  // namespace
