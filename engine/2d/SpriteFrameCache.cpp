/*
 * Turns JSON sprite sheets into named frames and hands them out by name. Loading reads the file,
 * settles which image it belongs to, parses every frame into a temporary map, and only then stores
 * them. Two tables work together: one maps names to frames, the other records which names each
 * sheet brought, so a sheet can be dropped as a whole. Frames are shared pointers, so a sprite
 * keeps its frame after the cache lets go of it.
 */
#include "engine/2d/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    auto f = createWithTexture(TextureCache::getInstance()->addImage(textureFile), rect);
    // Set even when the image gave no texture, so a sprite using this frame can still pass the
    // file name to the renderer.
    f->_textureFile = textureFile;
    return f;
}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                            bool rotated, const Vec2& offset,
                                                            const Size& originalSize) {
    auto f = std::make_shared<SpriteFrame>();
    if (texture) f->_textureFile = texture->getPath();
    f->_texture = std::move(texture);
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    // A size of zero by zero means none was given, and the rectangle's size stands in; a 32 by 16
    // rectangle then has an original size of 32 by 16.
    f->_originalSize = (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
    return f;
}

// Swaps a known ending for .json: "ui/a.plist" becomes "ui/a.json". Other names, and a name that
// is nothing but the ending, come back unchanged.
std::string jsonPathFor(const std::string& path) {
    for (const char* ext : {".csb", ".plist", ".ExportJson"}) {
        const std::string e = ext;
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
            return path.substr(0, path.size() - e.size()) + ".json";
    }
    return path;
}

namespace {
// Holding the cache in a local static creates the holder on first use. After destroyInstance()
// empties it, the next getInstance() builds a new, empty cache, and pointers from before are dead.
std::unique_ptr<SpriteFrameCache>& slot() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

bool readNumbers(const nlohmann::json& j, size_t n, float* out) {
    // The length must match exactly. On failure out may be partly filled, so callers must not use
    // it after false.
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const auto v = jsonFloat(j[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // Keeps the slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", and a
    // path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& c = slot();
    if (!c) c = std::make_unique<SpriteFrameCache>();
    return c.get();
}

void SpriteFrameCache::destroyInstance() {
    slot().reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const auto text = FileUtils::getInstance().readFile(jsonPathFor(plist));
    const auto doc = text ? parseJson(*text) : std::nullopt;
    // The order matters: each test relies on the one before, and nothing is looked up until the
    // document is known to be an object.
    if (!doc || !doc->is_object() || !doc->contains("frames") || !(*doc)["frames"].is_object()) {
        cclog("SpriteFrameCache: cannot load sprite sheet " + plist);
        return false;
    }
    const auto tex = doc->find("texture");
    if (tex != doc->end() && !tex->is_string()) {
        cclog("SpriteFrameCache: \"texture\" is not a file name in sprite sheet " + plist);
        return false;
    }
    // The caller's image wins, then the sheet's "texture" entry, taken relative to the sheet's
    // folder, then the sheet's own name. For "ui/a.plist", an entry "b.png" gives "ui/b.png" and
    // no entry gives "ui/a.png".
    std::string texPath = textureFile;
    if (texPath.empty()) {
        const std::string t = tex != doc->end() ? tex->get<std::string>() : std::string();
        texPath = t.empty() ? plist.substr(0, plist.rfind('.')) + ".png" : folderOf(plist) + t;
    }
    auto texture = TextureCache::getInstance()->addImage(texPath);
    // Frames collect here first, so a broken one found halfway returns false without leaving part
    // of the sheet in the cache.
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> parsed;
    for (const auto& [name, f] : (*doc)["frames"].items()) {
        float r[4];
        if (!f.is_object() || !f.contains("rect") || !readNumbers(f["rect"], 4, r)) {
            cclog("SpriteFrameCache: broken frame \"" + name + "\" in " + plist);
            return false;
        }
        // Zeros stand for absent entries: no offset, and a source size that createWithTexture
        // replaces with the rectangle's.
        float off[2] = {0, 0}, src[2] = {0, 0};
        if (f.contains("offset") && !readNumbers(f["offset"], 2, off)) return false;
        if (f.contains("sourceSize") && !readNumbers(f["sourceSize"], 2, src)) return false;
        const auto rot = f.find("rotated");
        if (rot != f.end() && !rot->is_boolean()) {
            cclog("SpriteFrameCache: broken frame \"" + name + "\" in " + plist);
            return false;
        }
        const bool rotated = rot != f.end() && rot->get<bool>();
        auto frame = SpriteFrame::createWithTexture(texture, Rect(r[0], r[1], r[2], r[3]), rotated,
                                                    Vec2(off[0], off[1]), Size(src[0], src[1]));
        parsed[name] = std::move(frame);
    }
    // The key is the path as the caller wrote it, not the .json path, so the loaded check and
    // removal need the same spelling. A sheet with no frames still gets an entry and counts as
    // loaded.
    auto& names = _framesOfFile[plist];
    for (auto& [name, frame] : parsed) {
        names.insert(name);
        // A frame already stored under this name is replaced for later lookups; sprites holding
        // the old one keep it.
        _frames[name] = std::move(frame);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesOfFile.count(plist) > 0;
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    // Null is ignored. The name is not tied to a sheet here, so removing by sheet reaches it only
    // if a sheet lists the same name.
    if (frame) _frames[name] = std::move(frame);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) return;
    // Takes the frames out of lookup; those still held by sprites live on until released. An
    // unknown sheet is a no-op.
    for (const auto& n : it->second) _frames.erase(n);
    _framesOfFile.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of one means the cache is the sole owner. The iterator moves on through erase's
        // return value, because the erased one is no longer valid.
        if (it->second.use_count() == 1)
            it = _frames.erase(it);
        else
            ++it;
    }
    // A sheet counts as loaded only while one of its frames is.
    for (auto it = _framesOfFile.begin(); it != _framesOfFile.end();) {
        // Drops names whose frames are gone, including those taken out by removeSpriteFrameByName.
        // If a sheet brought two frames and one is still in use, it keeps that name and stays
        // loaded.
        for (auto n = it->second.begin(); n != it->second.end();) {
            if (_frames.count(*n) == 0)
                n = it->second.erase(n);
            else
                ++n;
        }
        if (it->second.empty())
            it = _framesOfFile.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _framesOfFile.clear();
}

}  // namespace engine
