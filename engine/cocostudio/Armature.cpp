/*
 * Keeps skeletal-animation descriptions read from JSON files and plays their movements as timed
 * events on a node. A file has to be added to the manager first; creating an armature then looks
 * its name up among the loaded files and copies the description into the node. Playing a movement
 * schedules an update on the owning node, which counts time and reports start, loop and completion
 * through one callback.
 */
#include "engine/cocostudio/Armature.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"

namespace engine::cocostudio {

namespace {
std::unique_ptr<ArmatureDataManager>& slot() {
    static std::unique_ptr<ArmatureDataManager> m;
    return m;
}
const char* const kUpdateKey = "__armature_animation";
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    auto& m = slot();
    if (!m) m = std::make_unique<ArmatureDataManager>();
    return m.get();
}

void ArmatureDataManager::destroyInstance() {
    // Pointers handed out earlier by getInstance() dangle after this; the next getInstance() call
    // makes a new, empty manager.
    slot().reset();
}

// The list is built aside and stored only when the whole file has been read, so a bad armature
// halfway leaves nothing of its file behind. A file already stored under the same string is not
// read again until it is removed.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (_files.count(file)) return true;
    const auto text = FileUtils::getInstance().readFile(jsonPathFor(file));
    const auto doc = text ? parseJson(*text) : std::nullopt;
    if (!doc || !doc->is_object() || !doc->contains("armatures") || !(*doc)["armatures"].is_array()) {
        cclog("ArmatureDataManager: cannot load " + file);
        return false;
    }
    std::vector<ArmatureData> list;
    for (const auto& a : (*doc)["armatures"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            cclog("ArmatureDataManager: an armature without a name in " + file);
            return false;
        }
        ArmatureData d;
        d.name = a["name"].get<std::string>();
        if (a.contains("movements")) {
            if (!a["movements"].is_array()) return false;
            for (const auto& m : a["movements"]) {
                if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
                    cclog("ArmatureDataManager: a movement without a name in " + file);
                    return false;
                }
                MovementData md;
                md.name = m["name"].get<std::string>();
                if (m.contains("duration"))
                    if (const auto v = jsonFloat(m["duration"])) md.duration = *v;
                if (m.contains("loop") && m["loop"].is_boolean()) md.loop = m["loop"].get<bool>();
                d.movements.push_back(std::move(md));
            }
        }
        list.push_back(std::move(d));
    }
    _files[file] = std::move(list);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    _files.erase(file);
}

// Files are searched in the order of their names and the first match wins. The pointer leads into
// the map: it survives the adding of other files, but not the removal of its own file or of the
// manager.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    for (const auto& [file, list] : _files)
        for (const auto& d : list)
            if (d.name == name) return &d;
    return nullptr;
}

// --- ArmatureAnimation ---------------------------------------------------------------

bool ArmatureAnimation::play(const std::string& name, int, int loop) {
    for (const auto& m : _owner._data.movements)
        if (m.name == name) return start(m, loop);
    cclog("Armature " + _owner._data.name + ": no movement " + name);
    return false;
}

bool ArmatureAnimation::playWithIndex(int index, int, int loop) {
    const auto& ms = _owner._data.movements;
    if (index < 0 || static_cast<size_t>(index) >= ms.size()) return false;
    return start(ms[static_cast<size_t>(index)], loop);
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(_owner._data.movements.size());
}

bool ArmatureAnimation::start(const MovementData& m, int loop) {
    _current = m.name;
    _duration = m.duration;
    _elapsed = 0;
    _loop = loop < 0 ? m.loop : loop > 0;
    _playing = true;
    _paused = false;
    _owner.schedule([this](float dt) { update(dt); }, kUpdateKey);
    fire(MovementEventType::START);
    return true;
}

void ArmatureAnimation::stop() {
    _playing = false;
    _owner.unschedule(kUpdateKey);
}

void ArmatureAnimation::fire(MovementEventType type) {
    if (_callback) {
        // Both are copied because the callback may set another callback or start another movement,
        // which would change the function being run or the name it was given.
        auto cb = _callback;
        const std::string id = _current;
        cb(&_owner, type, id);
    }
}

void ArmatureAnimation::update(float dt) {
    if (!_playing || _paused) return;
    // The callback may drop the last outside reference to the owner, and this object is a member
    // of that owner.
    auto keep = _owner.shared_from_this();
    _elapsed += dt * _speed;
    if (_elapsed + 1e-6f < _duration) return;
    if (_loop && _duration > 0) {
        // Time past the end is carried over: 1.6 elapsed of 1.5 leaves about 0.1 for the next
        // round. A looped movement of duration 0 takes the other branch and completes once.
        _elapsed -= _duration;
        fire(MovementEventType::LOOP_COMPLETE);
    } else {
        // Stopping comes before the event, so that a movement started by the callback keeps
        // running.
        stop();
        fire(MovementEventType::COMPLETE);
    }
}

// --- Armature ---------------------------------------------------------------------------

Armature::Armature() : _animation(*this) {}

std::shared_ptr<Armature> Armature::create(const std::string& name) {
    const ArmatureData* d = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!d) {
        cclog("Armature: no data for " + name);
        return nullptr;
    }
    auto a = std::make_shared<Armature>();
    a->_data = *d;
    a->setAnchorPoint(Vec2(0.5f, 0.5f));
    return a->init() ? a : nullptr;
}

}  // namespace engine::cocostudio
