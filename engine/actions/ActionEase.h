/*
 * Declares the easing actions and the curves behind them. ActionEase holds an inner action and
 * sends it reshaped fractions, while each concrete class supplies only its curve, its factory and
 * its clone. Two macros generate those classes, one for fixed curves and one for curves with a
 * parameter, and are undefined again at the end. None of them overrides reverse(), so an ease
 * reports nullptr there, and so does a sequence or spawn that contains one.
 */
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

// Runs an inner action on a reshaped time curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Gets the linear fraction and may return values outside 0..1. It is not asked at t >= 1,
    // where update() passes exactly 1, so a curve need not be exact at its end.
    virtual float ease(float t) const = 0;
    const std::shared_ptr<ActionInterval>& getInnerAction() const { return _inner; }

protected:
    // A null action is accepted: the duration is then 0 and updates do nothing.
    void initWithAction(const std::shared_ptr<ActionInterval>& action, float rate = 0);
    // Shared with whoever passed it in. It carries running state, so it must not run elsewhere at
    // the same time.
    std::shared_ptr<ActionInterval> _inner;
    // The meaning depends on the curve: an exponent for EaseIn, EaseOut and EaseInOut, a period
    // for the elastic ones. Fixed curves leave it at 0.
    float _rate = 0;
};

// The easing curves, as free functions so rules can reuse them.
namespace tweenfunc {
float easeIn(float t, float rate);
// Raises t to 1 / rate, so rate must not be 0.
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);
float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);
float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);
// The period is the length of one swing in units of t; it is a divisor and must not be 0.
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
// Computed as the out curve mirrored in both time and value, so a change to bounceEaseOut changes
// this one too.
float bounceEaseIn(float t);
float bounceEaseOut(float t);
}  // namespace tweenfunc

// EXPR is pasted into ease(), where t is in scope. The clone gets its own copy of the inner
// action, because two eases sharing one would overwrite each other's target and progress.
#define VESK_EASE_CLASS(NAME, EXPR)                                                                                   \
    class NAME : public ActionEase {                                                                                  \
    public:                                                                                                           \
        static std::shared_ptr<NAME> create(const std::shared_ptr<ActionInterval>& a) {                               \
            auto e = std::make_shared<NAME>();                                                                        \
            e->initWithAction(a);                                                                                     \
            return e;                                                                                                 \
        }                                                                                                             \
        std::shared_ptr<Action> clone() const override { return create(_inner ? _inner->cloneInterval() : nullptr); } \
        float ease(float t) const override { return EXPR; }                                                           \
    };

// As above, but EXPR may also read _rate, and the clone carries the rate over.
#define VESK_EASE_RATE_CLASS(NAME, EXPR, DEFAULT_RATE)                                                             \
    class NAME : public ActionEase {                                                                               \
    public:                                                                                                        \
        static std::shared_ptr<NAME> create(const std::shared_ptr<ActionInterval>& a, float rate = DEFAULT_RATE) { \
            auto e = std::make_shared<NAME>();                                                                     \
            e->initWithAction(a, rate);                                                                            \
            return e;                                                                                              \
        }                                                                                                          \
        std::shared_ptr<Action> clone() const override {                                                           \
            return create(_inner ? _inner->cloneInterval() : nullptr, _rate);                                      \
        }                                                                                                          \
        float ease(float t) const override { return EXPR; }                                                        \
    };

// The last argument is the rate used when create() is called without one.
VESK_EASE_RATE_CLASS(EaseIn, tweenfunc::easeIn(t, _rate), 2.0f)
VESK_EASE_RATE_CLASS(EaseOut, tweenfunc::easeOut(t, _rate), 2.0f)
VESK_EASE_RATE_CLASS(EaseInOut, tweenfunc::easeInOut(t, _rate), 2.0f)
VESK_EASE_CLASS(EaseSineIn, tweenfunc::sineEaseIn(t))
VESK_EASE_CLASS(EaseSineOut, tweenfunc::sineEaseOut(t))
VESK_EASE_CLASS(EaseSineInOut, tweenfunc::sineEaseInOut(t))
VESK_EASE_CLASS(EaseExponentialIn, tweenfunc::expoEaseIn(t))
VESK_EASE_CLASS(EaseExponentialOut, tweenfunc::expoEaseOut(t))
VESK_EASE_CLASS(EaseExponentialInOut, tweenfunc::expoEaseInOut(t))
VESK_EASE_CLASS(EaseBackIn, tweenfunc::backEaseIn(t))
VESK_EASE_CLASS(EaseBackOut, tweenfunc::backEaseOut(t))
VESK_EASE_CLASS(EaseBackInOut, tweenfunc::backEaseInOut(t))
VESK_EASE_RATE_CLASS(EaseElasticIn, tweenfunc::elasticEaseIn(t, _rate), 0.3f)
VESK_EASE_RATE_CLASS(EaseElasticOut, tweenfunc::elasticEaseOut(t, _rate), 0.3f)
VESK_EASE_CLASS(EaseBounceIn, tweenfunc::bounceEaseIn(t))
VESK_EASE_CLASS(EaseBounceOut, tweenfunc::bounceEaseOut(t))

#undef VESK_EASE_CLASS
#undef VESK_EASE_RATE_CLASS

}  // namespace engine
