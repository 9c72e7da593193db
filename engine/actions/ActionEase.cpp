/*
 * Bends the time of an inner action: the outer action keeps the clock, and each update passes the
 * curved fraction on to the inner update(). The inner step() is not called from here, so the inner
 * clock stands still. The curves are plain functions of a 0..1 fraction.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

void ActionEase::initWithAction(const std::shared_ptr<ActionInterval>& action, float rate) {
    _inner = action;
    _rate = rate;
    // The duration is copied once; changing the inner one later has no effect here.
    setDuration(action ? action->getDuration() : 0.0f);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action stops first, while this one still has its target.
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curve may overshoot on the way, but the end is the inner end.
    if (_inner) _inner->update(t >= 1 ? 1.0f : ease(t));
}

namespace tweenfunc {

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}
float easeOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}
// Two mirrored halves: with rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float sineEaseIn(float t) {
    return -std::cos(t * kPi / 2) + 1;
}
float sineEaseOut(float t) {
    return std::sin(t * kPi / 2);
}
float sineEaseInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}

// The ends are pinned because the power alone would give 2^-10 at 0, not 0.
float expoEaseIn(float t) {
    return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2.0f, 10 * (t - 1)));
}
float expoEaseOut(float t) {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float expoEaseInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (t * 2 - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t * 2 - 1)));
}

// Dips below zero before rising: 0.5 gives about -0.088.
float backEaseIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float backEaseOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backEaseInOut(float t) {
    const float o = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((o + 1) * t - o) / 2;
    t -= 2;
    return t * t * ((o + 1) * t + o) / 2 + 1;
}

float elasticEaseIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
// A decaying sine around 1. With period 0.3, s is 0.075 and t = 0.15 hits a crest: 2^-1.5 + 1,
// about 1.354.
float elasticEaseOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}

// Four parabolas that meet at 1. The first reaches it at t = 1 / 2.75, as 7.5625 is 2.75 squared;
// the next dips to 0.75.
float bounceEaseOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceEaseIn(float t) {
    return 1 - bounceEaseOut(1 - t);
}

}  // namespace tweenfunc

}  // namespace engine
