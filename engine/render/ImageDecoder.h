#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture2D;

// The pixels of an image file (PNG, JPEG, ... through SDL_image), RGBA rows
// bottom first as render targets hold them, decoded once per path. nullptr
// when the file is missing or does not decode.
std::shared_ptr<const Texture2D> decodeImageFile(const std::string& path);
// The pixels of image data held in memory (a picture a server sent);
// nullptr when it does not decode. Nothing is cached.
std::shared_ptr<Texture2D> decodeImageData(std::string_view bytes);
// Forgets the decoded pictures (tests that rewrite a file under one name).
void clearDecodedImages();

}  // namespace engine
