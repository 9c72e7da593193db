#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace native {

// A picture a server sent as Base64 text (PNG, JPEG, GIF, ...), as a sprite
// of its own size; nullptr when the text is not Base64 or not an image.
std::shared_ptr<engine::Sprite> createSpriteFromBase64(const std::string& text);

}  // namespace native
