/*
 * Eases a value towards a target step by step; the caller keeps velocity between calls and passes
 * it back in.
 */
#include "engine/math/mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smooth_time,
                        float max_speed, float delta_time) {
  smooth_time = Max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * delta_time;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float max_change = max_speed * smooth_time;
  // Capping the distance caps the speed: with max_speed 10 and smooth_time 0.5, a gap of 20 is
  // treated as 5.
  float change = Clamp(current - target, -max_change, max_change);
  float goal = current - change;
  float temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * decay;
  float result = goal + (change + temp) * decay;
  // Never overshoot the original target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = delta_time > 0.0f ? (result - target) / delta_time : 0.0f;
  }
  return result;
}

}  // namespace engine
