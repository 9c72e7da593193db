/*
 * Declares two percent-driven widgets: a slider that the user can drag, and a bar that just
 * displays progress. Both report the bar image's size as their natural size and clone themselves
 * by creating an empty instance that copyProperties fills. Slider percents are whole steps up to
 * an adjustable maximum, while LoadingBar uses a float from 0 to 100.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A bar with a ball. Touching or dragging along it sets the percent from the
// touch's x; setting it from code raises no event.
class Slider : public Widget {
public:
    // A touch reports DOWN first and UP or CANCEL last, with a percentage event in between for
    // each actual change.
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Widget* sender, EventType type)>;

    static std::shared_ptr<Slider> create();
    bool init() override;

    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Stores the name alone; the widget's natural size follows the bar image, not this one.
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL) {
        _progressBar = file;
    }
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL) {
        _ball = normal;
    }
    // Out-of-range values are clamped to 0 and the current maximum, so a larger maximum has to be
    // set first.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }
    // Holds one listener: a new one replaces the last, and an empty function turns the events off.
    void addEventListener(ccSliderCallback callback) { _sliderCallback = std::move(callback); }
    Size getVirtualRendererSize() const override { return _barSize; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    std::string getDescription() const override { return "Slider"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Slider::create(); }
    void copyProperties(const Node& source) override;
    // Expects world coordinates and converts them to the slider's own space.
    void setPercentFromTouch(const Vec2& worldPoint);
    void fire(EventType type);

    // The setters and touch handling keep this between 0 and _maxPercent, and _maxPercent at 1 or
    // more.
    int _percent = 0;
    int _maxPercent = 100;
    std::string _bar, _progressBar, _ball;
    Size _barSize;
    ccSliderCallback _sliderCallback;
};

// A progress bar filled from the left (or the right) by percent.
class LoadingBar : public Widget {
public:
    // Names the side the fill starts from, not the way it moves: LEFT grows towards the right.
    enum class Direction { LEFT, RIGHT };

    static std::shared_ptr<LoadingBar> create();
    // Starts empty by default, whereas a bar from the plain create() starts full because _percent
    // begins at 100.
    static std::shared_ptr<LoadingBar> create(const std::string& texture, float percent = 0);
    bool init() override;

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _texture; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    Size getVirtualRendererSize() const override { return _barSize; }

    std::string getDescription() const override { return "LoadingBar"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return LoadingBar::create(); }
    void copyProperties(const Node& source) override;

    std::string _texture;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
    bool _scale9Enabled = false;
    Size _barSize;
};

}  // namespace engine::ui
