/*
 * Simulates recording, upload and playback of voice messages without touching audio. Stopping a
 * recording or starting a play builds a Pending result, and deliver() reports it at once, posts it
 * to the main loop, holds it or drops it. Play id 0 marks an upload throughout.
 */
#include "native/sdk/StandInVoicePlugin.h"

#include <algorithm>

#include "engine/base/MainQueue.h"

namespace native::sdk {

StandInVoicePlugin::StandInVoicePlugin() = default;

StandInVoicePlugin::~StandInVoicePlugin() {
    *_alive = false;
}

void StandInVoicePlugin::setResultListener(std::function<void(int, const std::string&, int)> cb) {
    _listener = std::move(cb);
    ++_listenerSets;
}

void StandInVoicePlugin::startRecord() {
    _recording = true;
    ++_recordStarts;
}

void StandInVoicePlugin::stopRecord() {
    // A stop without a running recording, or after a cancel, reports nothing.
    if (!_recording) return;
    _recording = false;
    if (_uploadAnswer.code == kVoiceUploadSuccess) {
        const std::string host = _hosts.empty() ? DEFAULT_HOST : _hosts.front();
        // The address is set before the result goes out, so a listener can read it. The first
        // success on the default host ends in "/rec/1.amr", while a failed upload keeps the
        // previous address.
        _lastUrl = "https://" + host + "/rec/" + std::to_string(++_recordings) + ".amr";
    }
    deliver(_uploadAnswer, {_uploadAnswer.code, _uploadAnswer.message, 0});
}

void StandInVoicePlugin::cancelRecord() {
    _recording = false;
    ++_recordCancels;
}

int StandInVoicePlugin::play(const std::string& url) {
    // Ids start at 1, which keeps 0 free for uploads. With an immediate answer the listener hears
    // the id before play() returns it.
    const int id = _nextPlay++;
    _played.push_back(url);
    deliver(_playAnswer, {_playAnswer.code, _playAnswer.message, id});
    return id;
}

void StandInVoicePlugin::report(int code, const std::string& msg, int playId) {
    if (_listener) _listener(code, msg, playId);
}

void StandInVoicePlugin::deliver(const PluginAnswer& when, Pending p) {
    switch (when.when) {
        case PluginAnswer::When::Now:
            report(p.code, p.msg, p.playId);
            break;
        case PluginAnswer::When::Later:
            // The flag guards this, as the step may run after the destructor.
            engine::MainQueue::instance().post([this, alive = std::weak_ptr<bool>(_alive), p] {
                auto on = alive.lock();
                if (on && *on) report(p.code, p.msg, p.playId);
            });
            break;
        case PluginAnswer::When::Held:
            (p.playId ? _heldPlays : _heldUploads).push_back(std::move(p));
            break;
        case PluginAnswer::When::Never:
            break;
    }
}

bool StandInVoicePlugin::finishPlay(int playId) {
    auto it = std::find_if(_heldPlays.begin(), _heldPlays.end(), [&](const Pending& p) { return p.playId == playId; });
    if (it == _heldPlays.end()) return false;
    return finishPlay(playId, it->code);
}

bool StandInVoicePlugin::finishPlay(int playId, int code) {
    auto it = std::find_if(_heldPlays.begin(), _heldPlays.end(), [&](const Pending& p) { return p.playId == playId; });
    if (it == _heldPlays.end()) return false;
    // Copied and erased before the report, so the listener may start or finish other plays without
    // disturbing this one.
    Pending p = *it;
    _heldPlays.erase(it);
    report(code, p.msg, p.playId);
    return true;
}

bool StandInVoicePlugin::finishUpload() {
    if (_heldUploads.empty()) return false;
    Pending p = _heldUploads.front();
    _heldUploads.pop_front();
    report(p.code, p.msg, 0);
    return true;
}

std::vector<int> StandInVoicePlugin::heldPlays() const {
    std::vector<int> out;
    for (const auto& p : _heldPlays) out.push_back(p.playId);
    return out;
}

}  // namespace native::sdk
