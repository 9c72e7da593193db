#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "baohuang/views/TableLayerContracts.h"

namespace engine {
class EventCustom;
namespace ui {
class Button;
class ImageView;
class Text;
class TextAtlas;
}  // namespace ui
}  // namespace engine

namespace baohuang {

class GameClient;

// The round's result popup (module "baohuang.views.GameResultLayerNew"): a
// win, lose or draw banner and one row per seat in the order of the
// finishing ranks, shown a second after the result.
//
// It is in use from a result until it is hidden, whichever road hides it
// (its close button, the play layer on ready or change table, a dismissed
// box): the table scene holds a system kick back only while it is in use,
// and hears E_EVENT_ON_RET_CLOSED when it goes.
class GameResultLayerNew : public CCSLayerLoaderBase, public ResultLayerContract {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameResultLayerNew.csb";
    static constexpr const char* kWinSound = "sound/victory.mp3";
    static constexpr const char* kLoseSound = "sound/lose.mp3";
    static constexpr const char* kButtonSound = "sound/button.mp3";
    static constexpr float kShowDelay = 1.0f;

    static std::shared_ptr<GameResultLayerNew> create() { return CCSLayerLoaderBase::create<GameResultLayerNew>(); }
    const char* getTypeName() const override { return "GameResultLayerNew"; }

    bool isUsage() const override { return _isUsage; }
    void hideGameResult();
    void runShowAction();
    void updateGameEndUI(const std::vector<int64_t>& scores);

    void setVisible(bool visible) override;

protected:
    GameResultLayerNew() = default;
    friend class CCSLayerLoaderBase;

    void onInit() override;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;
    void unregistEvent() override;

private:
    struct Row {
        std::shared_ptr<engine::ui::ImageView> head;
        std::shared_ptr<engine::ui::Text> name;
        std::shared_ptr<engine::ui::TextAtlas> plus;
        std::shared_ptr<engine::ui::TextAtlas> minus;
        std::shared_ptr<engine::ui::ImageView> highlight;
        std::shared_ptr<engine::ui::ImageView> rank;
    };

    void onReinit(engine::EventCustom*);
    void onGameResult(engine::EventCustom*);
    void onGameStart(engine::EventCustom*);
    void onBoxResult(engine::EventCustom*);
    void onFlagBoxDismiss(engine::EventCustom*);
    void onCloseBtnClick();

    std::shared_ptr<GameClient> _client;
    std::shared_ptr<engine::Node> _bg;
    std::shared_ptr<engine::Node> _win, _lose, _draw;
    std::shared_ptr<engine::ui::Button> _close;
    std::array<Row, 5> _rows;

    bool _isUsage = false;
    bool _boxDismissed = false;
    bool _boxTotalPending = false;
    // The close button posts the closing itself, after the box hand-over.
    bool _closing = false;
    uint64_t _resultSeq = 0;
    bool _eventsAdded = false;
};

}  // namespace baohuang
