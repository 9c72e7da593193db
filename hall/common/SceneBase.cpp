#include "hall/common/SceneBase.h"

#include <algorithm>
#include <map>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"
#include "hall/HallContext.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace hall {

std::vector<int> TentBlur::offsets() const {
    std::vector<int> out;
    if (radius <= 0 || samples <= 1) return out;
    const int step = std::max(1, radius / samples);
    for (int x = -radius; x < radius; x += step) out.push_back(x);
    return out;
}

std::shared_ptr<engine::Texture2D> TentBlur::apply(const engine::Texture2D& source, int outW, int outH) const {
    const int sw = source.getPixelsWide(), sh = source.getPixelsHigh();
    if (outW <= 0 || outH <= 0 || sw <= 0 || sh <= 0) return nullptr;
    const auto pixel = [&](int x, int y) {
        return source.getPixel(std::clamp(x, 0, sw - 1), std::clamp(y, 0, sh - 1));
    };
    const auto srcX = [&](int x) { return std::min(sw - 1, static_cast<int>((x + 0.5) * sw / outW)); };
    const auto srcY = [&](int y) { return std::min(sh - 1, static_cast<int>((y + 0.5) * sh / outH)); };
    std::vector<uint8_t> out(static_cast<size_t>(outW) * outH * 4);
    const auto offs = offsets();
    if (offs.empty()) {
        for (int y = 0; y < outH; ++y)
            for (int x = 0; x < outW; ++x) {
                const auto c = pixel(srcX(x), srcY(y));
                auto* o = &out[(static_cast<size_t>(y) * outW + x) * 4];
                o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
            }
        return std::make_shared<engine::Texture2D>(outW, outH, std::move(out));
    }
    // The weight is a product of one factor per axis and the edge clamp is per
    // axis too, so two one-dimensional passes give the same sums as the 100
    // samples at a fifth of the cost.
    int64_t axisSum = 0;
    for (int o : offs) axisSum += weight(o);
    const int64_t total = axisSum * axisSum;
    // Pass 1 along x, for one source row at each output column; the rows are
    // made as pass 2 first needs them and dropped once no later output row
    // reads them, so only the blur's window of rows is held, not the picture.
    std::map<int, std::vector<int64_t>> rows;
    const auto rowSums = [&](int y) -> const std::vector<int64_t>& {
        auto& r = rows[y];
        if (!r.empty()) return r;
        r.assign(static_cast<size_t>(outW) * 4, 0);
        for (int x = 0; x < outW; ++x) {
            const int cx = srcX(x);
            int64_t acc[4] = {0, 0, 0, 0};
            for (int o : offs) {
                const int w = weight(o);
                if (w == 0) continue;
                const auto c = pixel(cx + o, y);
                acc[0] += int64_t{c.r} * w, acc[1] += int64_t{c.g} * w, acc[2] += int64_t{c.b} * w,
                    acc[3] += int64_t{c.a} * w;
            }
            for (int k = 0; k < 4; ++k) r[static_cast<size_t>(x) * 4 + k] = acc[k];
        }
        return r;
    };
    // Pass 2: along y, then the division by the sum of all weights.
    for (int y = 0; y < outH; ++y) {
        const int cy = srcY(y);
        // The source row of each output row never goes down, so neither does
        // the lowest row it reads.
        rows.erase(rows.begin(), rows.lower_bound(std::clamp(cy + offs.front(), 0, sh - 1)));
        std::vector<std::pair<const int64_t*, int>> reads;
        for (int o : offs)
            if (const int w = weight(o); w != 0) reads.emplace_back(rowSums(std::clamp(cy + o, 0, sh - 1)).data(), w);
        for (int x = 0; x < outW; ++x) {
            int64_t acc[4] = {0, 0, 0, 0};
            for (const auto& [r, w] : reads)
                for (int k = 0; k < 4; ++k) acc[k] += r[static_cast<size_t>(x) * 4 + k] * w;
            auto* d = &out[(static_cast<size_t>(y) * outW + x) * 4];
            for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>((acc[k] + total / 2) / total);
        }
    }
    return std::make_shared<engine::Texture2D>(outW, outH, std::move(out));
}

namespace {

const char* kHallBg = "images/Hall3/bg.png";
const char* kAddinBg = "images/addin/hall/bg.png";

std::string backgroundImage() {
    bool animated = true;
    if (native::Runtime::current())
        animated = native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION);
    if (animated) return kHallBg;
    if (HallContext::current() && theHallServices().isFileExist(kAddinBg)) return kAddinBg;
    return kHallBg;
}

}  // namespace

void SceneBase::initSceneBase() {
    init();
    setName("SceneBase");
    installListeners();

    const auto win = engine::Director::getInstance()->getWinSize();
    const std::string image = backgroundImage();
    auto source = engine::TextureCache::getInstance()->addImage(image);
    if (!source) {
        engine::cclog("SceneBase: background missing: " + image);
        return;
    }
    engine::Size size = source->getContentSize();
    if (win.width > size.width) size = win;
    auto texture = blurredBackground(image, static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) return;
    _background = engine::Sprite::createWithTexture(texture);
    // A render target's picture is upside down in its texture.
    _background->setFlippedY(true);
    _background->setPosition(win.width / 2, win.height / 2);
    addChild(_background);
}

std::shared_ptr<engine::Texture2D> SceneBase::blurredBackground(const std::string& image, int w, int h) {
    auto source = engine::TextureCache::getInstance()->addImage(image);
    if (!source) return nullptr;
    // Kept by the run's context; without one each page blurs its own.
    auto* context = HallContext::current();
    if (context) {
        const auto& made = context->pageBackground();
        if (made.blurred && made.image == image && made.width == w && made.height == h &&
            made.source.lock() == source)
            return made.blurred;
    }
    // The filter stands where a blur shader would: it gives what the stretched
    // source sprite draws, and that is drawn once, as it is, into the target.
    auto blurred = TentBlur{}.apply(*source, w, h);
    auto target = engine::RenderTexture::create(w, h);
    if (!blurred || !target) return nullptr;
    auto filtered = engine::Sprite::createWithTexture(blurred);
    filtered->setAnchorPoint(engine::Vec2::ZERO);
    filtered->setBlendFunc(engine::BlendFunc::DISABLE);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(*filtered);
    target->end();
    if (context) context->pageBackground() = HallContext::PageBackground{image, w, h, source, target->getTexture()};
    return target->getTexture();
}

void SceneBase::showEnterAnimation(const std::shared_ptr<engine::Node>&, std::function<void()> callback) {
    if (callback) callback();
}

void SceneBase::runCloseAnimationAndRemove(const std::shared_ptr<engine::Node>&, std::function<void()> callback) {
    auto keep = shared_from_this();
    removeFromParent();
    if (callback) callback();
}

}  // namespace hall
