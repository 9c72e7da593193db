#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/views/TableLayerContracts.h"
#include "engine/2d/Layer.h"

namespace engine {
class EventCustom;
}
namespace native {
class RoomSession;
}

namespace baohuang {

class GameClient;
class GameCore;

// The root layer of the card table (module "baohuang.views.GameScene"): it
// creates the protocol client through the game core, loads the card sheets,
// builds the stack of table layers from the module registry and, once every
// layer has entered, asks for a seat or sends the init request. While shown
// it plays the table music, takes the app URLs the hall would carry out, and
// shows a system kick with its way out; leaving the stage ends the game.
class GameScene : public engine::Layer, public SeatRequestContract {
public:
    struct LayerSlot {
        const char* className;  // baohuang.views.<className>
        const char* field;
        int zOrder;
    };
    // The stack in the order of creation.
    static const std::vector<LayerSlot>& layerStack();

    static constexpr int kRechargeZOrder = 20;
    static constexpr float kSitDownTimeout = 10;
    static constexpr const char* kMusic = "sound/bgm.mp3";
    static constexpr const char* kPlayingRefusal = "游戏正在进行中，暂时不能进行此操作。";
    static constexpr const char* kSitDownFailed = kSitDownFailedText;
    // The setting that holds the customer-service contact of the kick texts.
    static constexpr const char* kCustomerServiceSetting = "Public.CustomerService";

    static std::shared_ptr<GameScene> create();
    const char* getTypeName() const override { return "GameScene"; }

    void onEnter() override;
    void onExit() override;

    void bindingSingal();
    void onGameReset(engine::EventCustom* e);
    void onGameReInit(engine::EventCustom* e);
    void handleKickedBySys(engine::EventCustom* e);
    void ShowKickedBySystem(std::optional<int> code);
    void GameProcessAppUrl(const std::string& url);

    // Asks the room session for a seat anywhere; an answer that does not come
    // within kSitDownTimeout seconds counts as a failed sit-down.
    void requestSeat() override;

    // The layer built for a field of the stack ("GameInfoLayer",
    // "InfoLayer"...), or nullptr when its module is not registered.
    std::shared_ptr<engine::Node> layer(const std::string& field) const;
    const std::shared_ptr<GameClient>& client() const { return _client; }

    // The text a kick code shows, placeholders filled.
    static std::string kickText(int code);
    // The share platform code of a query's platform name.
    static std::string sharePlatformCode(const std::string& platform);

private:
    bool init() override;
    void buildLayers();
    void onSitDownAnswer(engine::EventCustom* e);
    void leaveToHall();

    std::shared_ptr<GameCore> _core;
    std::shared_ptr<GameClient> _client;
    std::shared_ptr<native::RoomSession> _roomSession;
    std::map<std::string, std::shared_ptr<engine::Node>> _layers;
};

// Whether the text is a positive whole number that fits an int (a quest id
// from outside); nothing else is sent on.
std::optional<int> positiveWholeNumber(const std::string& text);

}  // namespace baohuang
