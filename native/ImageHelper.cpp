/*
 * Turns Base64 text into bytes, the bytes into a texture and the texture into a sprite. A failure
 * in either of the first two steps leaves the texture null and takes the same logged exit.
 */
#include "native/ImageHelper.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/text/Codecs.h"

namespace native {

std::shared_ptr<engine::Sprite> createSpriteFromBase64(const std::string& text) {
    const auto bytes = engine::base64Decode(text);
    auto texture = bytes ? engine::decodeImageData(*bytes) : nullptr;
    if (!texture) {
        engine::cclog("native: a picture from Base64 text does not decode");
        return nullptr;
    }
    return engine::Sprite::createWithTexture(texture);
}

}  // namespace native
