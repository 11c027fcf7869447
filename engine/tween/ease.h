// The easing curves tweens can follow. EaseValue maps the linear progress t
// in [0, 1] to the eased progress; every curve gives exactly 0 at t = 0 and
// exactly 1 at t = 1. The Back and Elastic curves overshoot in between.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  InBounce,
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace engine
