#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture2D;

// The pixels of an image file (PNG, JPEG, ... through SDL_image), RGBA rows
// bottom first as render targets hold them, decoded once per path. nullptr
// when the file is missing or does not decode.
std::shared_ptr<const Texture2D> decodeImageFile(const std::string& path);
// Forgets the decoded pictures (tests that rewrite a file under one name).
void clearDecodedImages();

}  // namespace engine
