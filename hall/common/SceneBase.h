#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Texture2D.h"
#include "hall/common/ScreenHooks.h"

namespace engine {
class Sprite;
}

namespace hall {

// The tent blur of the full-screen page's background: for each output pixel,
// the weighted mean of the source texels at offsets -radius..radius-step in
// steps of radius / samples, weights (radius - |x|) * (radius - |y|).
// Source texels are taken at the output pixel's place in the source (the
// source is stretched over the output) and clamped at the edges.
struct TentBlur {
    int radius = 15;
    int samples = 5;
    // Per-axis offsets and weights, in order.
    std::vector<int> offsets() const;
    int weight(int offset) const { return radius - (offset < 0 ? -offset : offset); }
    // Output of outW x outH pixels, rows bottom-up like the source.
    std::shared_ptr<engine::Texture2D> apply(const engine::Texture2D& source, int outW, int outH) const;
};

// Base of the full-screen page laid over the hall with a blurred copy of the
// hall's background. Made through create<T>(args...); T's onCreate(args...)
// runs once the background is there.
class SceneBase : public ScreenHooks<engine::Layer> {
public:
    template <typename T, typename... A>
        requires CreatableWith<T, A...>
    static std::shared_ptr<T> create(A&&... args) {
        auto page = std::make_shared<T>();
        page->initSceneBase();
        runOnCreate(*page, std::forward<A>(args)...);
        return page;
    }
    static std::shared_ptr<SceneBase> create() { return create<SceneBase>(); }

    const char* getTypeName() const override { return "SceneBase"; }

    // The page has no pop-in: it shows as it is, and the callback runs at once.
    void showEnterAnimation(const std::shared_ptr<engine::Node>& node, std::function<void()> callback = {});
    // The page goes at once; the callback runs right after, so it may add
    // another page.
    void runCloseAnimationAndRemove(const std::shared_ptr<engine::Node>& node, std::function<void()> callback = {});

    const std::shared_ptr<engine::Sprite>& background() const { return _background; }

    // The blurred background of one image at one size, made once a run and
    // shared by every page until either changes (the blur costs about 0.2 s).
    static std::shared_ptr<engine::Texture2D> blurredBackground(const std::string& image, int width, int height);

protected:
    void initSceneBase();

    std::shared_ptr<engine::Sprite> _background;
};

}  // namespace hall
