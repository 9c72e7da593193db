#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "native/SdkAgent.h"

namespace native {
class GameTable;
class TableUser;
}  // namespace native

namespace baohuang {

// The payload of "event_voice": every result of the voice plug-in.
struct VoiceEventPayload {
    int resultId = 0;
    std::string msg;
    std::optional<std::string> chat_msg;  // only with kVoiceUploadSuccess: the line to send
};

// What a chat line starting with "/voice" may be. Anyone at the table can type
// one, so a line is played only when a seated player sent it and it points at
// one of the voice service's own recordings over https.
struct VoiceLineCheck {
    enum Kind { NotVoice, Accepted, Rejected };
    Kind kind = NotVoice;
    std::string url;
    std::string reason;  // why a rejected line is dropped
};
VoiceLineCheck checkVoiceLine(const std::string& text, bool senderSeated, const std::vector<std::string>& hosts);
// The sender is the user on their chair at this table.
bool isSeatedAt(const native::TableUser* sender, const native::GameTable* table);

// Voice messages at the table over the SDK agent's voice plug-in: record,
// let the plug-in upload, turn the address into a chat line, and play the
// voice lines that arrive. One shared state for the whole package, reached
// through the class.
class VoiceModule {
public:
    static constexpr const char* cmd = "/voice";
    static constexpr const char* Event = "event_voice";
    static constexpr size_t MAX_URL_BYTES = 512;

    static constexpr int kVoiceInitSuccess = native::kVoiceInitSuccess;
    static constexpr int kVoiceInitFail = native::kVoiceInitFail;
    static constexpr int kVoiceLoginSuccess = native::kVoiceLoginSuccess;
    static constexpr int kVoiceLoginFail = native::kVoiceLoginFail;
    static constexpr int kVoiceReconnectSuccess = native::kVoiceReconnectSuccess;
    static constexpr int kVoiceRecordError = native::kVoiceRecordError;
    static constexpr int kVoiceUploadSuccess = native::kVoiceUploadSuccess;
    static constexpr int kVoiceUploadFail = native::kVoiceUploadFail;
    static constexpr int kVoicePlaySuccess = native::kVoicePlaySuccess;
    static constexpr int kVoicePlayFail = native::kVoicePlayFail;
    static constexpr int kVoiceExtension = native::kVoiceExtension;

    // Off: no plug-in is looked for and every voice operation does nothing.
    static bool _ON;

    using PlayCallback = std::function<void(bool finished)>;

    static void initModule();
    static std::shared_ptr<native::VoicePlugin> initVoice();
    static void onVoiceCallback(int resultId, const std::string& msg, int playId);
    static std::string convertToChatMsg(const std::string& url);
    // True when the text is a voice line: it is played when the rules allow,
    // else dropped with a log line; either way it is no chat text.
    static bool handleChatMsg(const std::string& text, PlayCallback callback, const native::TableUser* sender,
                              const native::GameTable* table);
    // Each play keeps its own callback, called once when that play ends.
    static void playVoice(const std::string& url, PlayCallback callback);
    static void startVoice();
    static void stopVoice();
    static void cancelVoice();
    static std::optional<std::string> getUrl();
    static bool isAllVoicePlayFinished();
    static int getPlayingCount();
    static void sendVoice() {}
};

}  // namespace baohuang
