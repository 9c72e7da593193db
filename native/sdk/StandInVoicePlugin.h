#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "native/SdkAgent.h"
#include "native/sdk/StandInPlugins.h"

namespace native::sdk {

// A voice plug-in for desktop builds and tests. Nothing is really recorded:
// a stopped recording "uploads" to an address on the first service host, and
// a play reports its end as planned. Answers follow PluginAnswer: Now inside
// the request, Later on the next drain of the main loop, Held until the test
// releases them (finishPlay / finishUpload), Never not at all.
class StandInVoicePlugin : public VoicePlugin {
public:
    static constexpr const char* DEFAULT_HOST = "voice.vesk.local";

    StandInVoicePlugin();
    ~StandInVoicePlugin() override;
    StandInVoicePlugin(const StandInVoicePlugin&) = delete;
    StandInVoicePlugin& operator=(const StandInVoicePlugin&) = delete;

    void startService() override { ++_serviceStarts; }
    void setResultListener(std::function<void(int, const std::string&, int)> cb) override;
    void startRecord() override;
    void stopRecord() override;
    void cancelRecord() override;
    std::string getLastUploadUrl() const override { return _lastUrl; }
    std::vector<std::string> getServiceHosts() const override { return _hosts; }
    int play(const std::string& url) override;

    // Plans: the code (6 or 7 for uploads, 8 or 9 for plays) and when it comes.
    void setUploadAnswer(PluginAnswer a) { _uploadAnswer = std::move(a); }
    void setPlayAnswer(PluginAnswer a) { _playAnswer = std::move(a); }
    void setServiceHosts(std::vector<std::string> hosts) { _hosts = std::move(hosts); }
    // Sends a result as the service would, at once (any code, any play id).
    void report(int code, const std::string& msg, int playId = 0);

    // Ends a held play with its planned code, or with the given one.
    bool finishPlay(int playId);
    bool finishPlay(int playId, int code);
    bool finishUpload();
    std::vector<int> heldPlays() const;

    int serviceStarts() const { return _serviceStarts; }
    int listenerSets() const { return _listenerSets; }
    int recordStarts() const { return _recordStarts; }
    int recordCancels() const { return _recordCancels; }
    bool isRecording() const { return _recording; }
    const std::vector<std::string>& played() const { return _played; }

private:
    struct Pending {
        int code;
        std::string msg;
        int playId;
    };
    void deliver(const PluginAnswer& when, Pending p);

    std::function<void(int, const std::string&, int)> _listener;
    PluginAnswer _uploadAnswer{kVoiceUploadSuccess, "upload ok", PluginAnswer::When::Later};
    PluginAnswer _playAnswer{kVoicePlaySuccess, "play ok", PluginAnswer::When::Later};
    std::vector<std::string> _hosts{DEFAULT_HOST};
    std::deque<Pending> _heldUploads;
    std::deque<Pending> _heldPlays;
    std::string _lastUrl;
    std::vector<std::string> _played;
    bool _recording = false;
    int _recordings = 0;
    int _nextPlay = 1;
    int _serviceStarts = 0;
    int _listenerSets = 0;
    int _recordStarts = 0;
    int _recordCancels = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace native::sdk
