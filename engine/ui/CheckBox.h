/*
 * Holds a two-state widget as one flag, two stored image names, an image size and a single
 * callback. Code flips the flag through setSelected, which does nothing but store it. Cloning is
 * split in two: createCloneInstance supplies a bare box, and copyProperties carries state over
 * from the source.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A box that a tap turns on or off. Setting the state from code raises no event.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Widget* sender, EventType type)>;

    static std::shared_ptr<CheckBox> create();
    static std::shared_ptr<CheckBox> create(const std::string& background, const std::string& cross,
                                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    // One callback is held, so a later call replaces the earlier one, and passing nullptr leaves
    // the box without a listener.
    void addEventListener(ccCheckBoxCallback callback) { _checkBoxCallback = std::move(callback); }
    Size getVirtualRendererSize() const override { return _imageSize; }
    void releaseUpEvent() override;

    std::string getDescription() const override { return "CheckBox"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return CheckBox::create(); }
    void copyProperties(const Node& source) override;

    bool _selected = false;
    std::string _background;
    std::string _cross;
    // Reported by getVirtualRendererSize as the natural size; it is separate from the content
    // size.
    Size _imageSize;
    ccCheckBoxCallback _checkBoxCallback;
};

}  // namespace engine::ui
