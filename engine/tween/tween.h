// Tweens: animate a float, vector or colour from a start to an end value over
// a duration, along an ease (OutQuad unless set), calling back with each new
// value and once on completion. Tweens advance in the frame's Tweens phase by
// scaled time (or unscaled, when asked), in creation order, so when several
// drive one property the one made last wins each frame. A tween starts at the
// first Tweens phase that begins after it was made: one made inside a tween
// callback waits for the next frame. The last update of a tween passes the end
// value exactly, in the frame its duration (plus delay) is reached.
//
// A Tween is a handle: copies share the tween; a handle of a finished, killed
// or never-made tween reads not active and its setters do nothing. A tween
// linked to an object's life dies with the object, silently (no callbacks).
// An exception from a callback is logged; the tween goes on (update) or ends
// (completion).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/life.h"
#include "engine/math/mathf.h"
#include "engine/tween/ease.h"

namespace engine {

template <class T>
concept Tweenable = std::same_as<T, float> || requires(const T& a, const T& b, float t) {
  { T::LerpUnclamped(a, b, t) } -> std::convertible_to<T>;
};

class Tween {
 public:
  Tween() = default;

  static Tween Float(float from, float to, float seconds, std::function<void(float)> on_update);
  // Any Tweenable: float, Vector2, Vector3, Vector4, Color.
  template <Tweenable T>
  static Tween Value(T from, T to, float seconds,
                     std::type_identity_t<std::function<void(const T&)>> on_update);
  // Reads the start value from getter when the tween starts (after its delay).
  template <Tweenable T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(const T&)>> setter, T to, float seconds);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetUnscaled(bool unscaled = true);
  Tween& SetLink(LifeToken life);
  Tween& OnComplete(std::function<void()> on_complete);

  bool IsActive() const;
  // Stops the tween. With complete, it first jumps to the end value and runs
  // its completion. Killing an inactive tween does nothing.
  void Kill(bool complete = false);

  static void KillAll();
  static int ActiveCount();
  // The frame's tween phase: every tween made before it advances by the
  // frame's time, in creation order.
  static void AdvanceAll();

  struct State;

 private:
  explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}
  // apply(eased) sets the value for an eased progress (exactly 1 at the end).
  static Tween Make(float seconds, std::function<void()> start, std::function<void(float)> apply);

  std::shared_ptr<State> state_;
};

namespace tween_detail {
template <class T>
T Lerp(const T& a, const T& b, float t) {
  if (t == 1.0f) return b;
  if constexpr (std::same_as<T, float>)
    return Mathf::LerpUnclamped(a, b, t);
  else
    return T::LerpUnclamped(a, b, t);
}
}  // namespace tween_detail

// Calls on_update directly, not through a second std::function as Value<float> would.
inline Tween Tween::Float(float from, float to, float seconds,
                          std::function<void(float)> on_update) {
  return Make(seconds, nullptr, [from, to, on_update = std::move(on_update)](float eased) {
    if (on_update) on_update(tween_detail::Lerp(from, to, eased));
  });
}

template <Tweenable T>
Tween Tween::Value(T from, T to, float seconds,
                   std::type_identity_t<std::function<void(const T&)>> on_update) {
  return Make(seconds, nullptr, [from, to, on_update = std::move(on_update)](float eased) {
    if (on_update) on_update(tween_detail::Lerp(from, to, eased));
  });
}

template <Tweenable T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(const T&)>> setter, T to, float seconds) {
  auto from = std::make_shared<T>(to);
  return Make(
      seconds,
      [from, getter = std::move(getter)] {
        if (getter) *from = getter();
      },
      [from, to, setter = std::move(setter)](float eased) {
        if (setter) setter(tween_detail::Lerp(*from, to, eased));
      });
}

}  // namespace engine
