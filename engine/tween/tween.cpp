#include "engine/tween/tween.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace engine {

struct Tween::State {
  std::function<void()> start;
  std::function<void(float)> apply;
  std::function<void()> on_complete;
  LifeToken link;
  bool linked = false;
  bool active = true;
  bool started = false;
  bool unscaled = false;
  Ease ease = Ease::OutQuad;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;

  bool Alive() const { return active && (!linked || IsAlive(link)); }
};

namespace {

// Fixed steps of a float dt rarely sum to a duration exactly; a tween this
// close to its end is done, so it never lingers one frame for rounding.
constexpr double kEndTolerance = 1e-5;

struct Runner {
  std::vector<std::shared_ptr<Tween::State>> tweens;
  bool registered = false;
};

Runner& TheRunner() {
  static Runner runner;
  return runner;
}

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in a tween's ") + what + " callback: " + e.what());
  } catch (...) {
    Debug::LogError(std::string("Exception in a tween's ") + what + " callback");
  }
}

void Finish(Tween::State& s) {
  s.active = false;
  if (s.on_complete) Guarded("completion", s.on_complete);
}

void Advance(Tween::State& s, float scaled_dt, float unscaled_dt) {
  if (!s.Alive()) {
    s.active = false;
    return;
  }
  s.elapsed += s.unscaled ? unscaled_dt : scaled_dt;
  double run = s.elapsed - s.delay;
  if (run < -kEndTolerance) return;
  if (!s.started) {
    s.started = true;
    if (s.start) Guarded("start", s.start);
  }
  bool done = run >= s.duration - kEndTolerance;
  float eased = done ? 1.0f : EaseValue(s.ease, static_cast<float>(run / s.duration));
  Guarded("update", [&] { s.apply(eased); });
  if (done && s.active) Finish(s);
}

void RunTweens() {
  auto& tweens = TheRunner().tweens;
  float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  // Tweens made during this pass wait for the next frame.
  size_t count = tweens.size();
  // The list keeps every state alive until the sweep below, so a plain
  // pointer is safe while callbacks add tweens (and the list reallocates).
  for (size_t i = 0; i < count && i < tweens.size(); ++i) {
    Tween::State* s = tweens[i].get();
    Advance(*s, scaled, unscaled);
  }
  std::erase_if(tweens, [](const auto& s) { return !s->active; });
}

void ResetRunner() {
  Runner& r = TheRunner();
  for (auto& s : r.tweens) s->active = false;
  r.tweens.clear();
}

void EnsureRegistered() {
  Runner& r = TheRunner();
  if (r.registered) return;
  r.registered = true;
  ProcessState::Register("engine::Tween", ResetRunner);
}

}  // namespace

void Tween::AdvanceAll() {
  RunTweens();
}

Tween Tween::Make(float seconds, std::function<void()> start, std::function<void(float)> apply) {
  EnsureRegistered();
  auto s = std::make_shared<State>();
  s->start = std::move(start);
  s->apply = std::move(apply);
  s->duration = seconds > 0 ? seconds : 0;
  TheRunner().tweens.push_back(s);
  return Tween(std::move(s));
}

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (state_) state_->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetLink(LifeToken life) {
  if (state_) {
    state_->link = std::move(life);
    state_->linked = true;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> on_complete) {
  if (state_) state_->on_complete = std::move(on_complete);
  return *this;
}

bool Tween::IsActive() const {
  return state_ && state_->Alive();
}

void Tween::Kill(bool complete) {
  if (!state_) return;
  State& s = *state_;
  if (!s.Alive()) {
    s.active = false;
    return;
  }
  if (!complete) {
    s.active = false;
    return;
  }
  // Mark it first so a Kill from inside these callbacks cannot complete it twice.
  s.active = false;
  Guarded("update", [&] { s.apply(1.0f); });
  if (s.on_complete) Guarded("completion", s.on_complete);
}

void Tween::KillAll() {
  for (auto& s : TheRunner().tweens) s->active = false;
}

int Tween::ActiveCount() {
  int n = 0;
  for (auto& s : TheRunner().tweens) n += s->Alive() ? 1 : 0;
  return n;
}

}  // namespace engine
