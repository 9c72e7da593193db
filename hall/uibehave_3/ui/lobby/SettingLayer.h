#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class ImageView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// The maker's mobile web site, where the help and notice pages lie.
inline constexpr const char* kMobileSite = "https://m.vesk.com";

// The game ids of the hall's main games, in list order: entries that are an
// id, or a record with "gameId", "id" or "data".
std::vector<int64_t> mainGameIds(const nlohmann::json& hallMainGame);
// The game help page: /gamerule/<app id>.html with the games as one query
// value, "?gameid=225,528" (each id encoded, every game sent); no games, no query.
std::string helpPageUrl(const std::string& site, int64_t appId, const std::vector<int64_t>& gameIds);

// The hall's settings dialog: music and sound switches, switching account,
// the help and notice pages, the version check, customer service and, on
// Android, leaving the app.
class SettingLayer : public DialogBase {
public:
    static std::shared_ptr<SettingLayer> create() { return DialogBase::create<SettingLayer>(std::nullopt); }
    const char* getTypeName() const override { return "SettingLayer"; }

    void onCreate();
    void onEnter() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onCloseBtnClick();
    void onMusicOnBtnClick();
    void onMusicOffBtnClick();
    void onSoundOnBtnClick();
    void onSoundOffBtnClick();
    void onSwitchAccountBtnClick();
    void onHelpBtnClick();
    void onCheckVerBtnClick();
    void onOnlineServiceBtnClick();
    void onUserAgreeBtnClick();
    void onPrivacyClauseBtnClick();
    void onParentCustodyBtnClick();
    void onCloseGameBtnClick();

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    struct SwitchGroup {
        std::shared_ptr<engine::ui::Widget> onImg, offImg;
        std::shared_ptr<engine::ui::Button> onBtn, offBtn;
        void show(bool on) const;
    };
    SwitchGroup findGroup(const std::string& holder);
    void setMusic(bool on);
    void setSound(bool on);
    void logEvent(const char* id);
    void openPage(const char* analyticsId, const std::string& url);
    void close(bool click);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    SwitchGroup _music, _sound;
    bool _closing = false;
};

}  // namespace hall
