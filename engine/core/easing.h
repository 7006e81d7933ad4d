// Easing curves for tweens: Penner's standard set mapping progress t in [0, 1] to an
// eased progress (0 at t = 0, 1 at t = 1; back and elastic overshoot in between).
// The default easing of the tween system is out-quad.
#pragma once

namespace mw {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;         // in and out
inline constexpr float kElasticPeriodInOut = 0.45f;   // 0.3 × 1.5

// Eased progress with the standard parameters. t is clamped to [0, 1]; both ends are
// exact for every curve.
float ease(Ease e, float t);

// Parametrised curves. Elastic: the amplitude is the size of the first swing relative to
// the change; as in the standard formula, an amplitude below 1 cannot reach the target and
// is taken as 1, so only amplitudes above 1 change the curve (they also shift its phase).
// The period is in units of the duration.
float easeInElastic(float t, float amplitude = 1.0f, float period = kElasticPeriod);
float easeOutElastic(float t, float amplitude = 1.0f, float period = kElasticPeriod);
float easeInOutElastic(float t, float amplitude = 1.0f, float period = kElasticPeriodInOut);
// Back: the overshoot sets how far the curve goes past its end (1.70158 → about 10 %).
float easeInBack(float t, float overshoot = kBackOvershoot);
float easeOutBack(float t, float overshoot = kBackOvershoot);
float easeInOutBack(float t, float overshoot = kBackOvershoot);

// "outElastic", "inOutQuad" …; nullptr-free: unknown values give "?".
const char* easeName(Ease e);
bool parseEase(const char* name, Ease& out);

// A curve with its parameters, as a tween keeps it.
struct Easing {
  Ease kind = kDefaultEase;
  float a = 0;  // amplitude (elastic) or overshoot (back); 0 = standard
  float b = 0;  // period (elastic); 0 = standard
  float operator()(float t) const;
};

}  // namespace mw
