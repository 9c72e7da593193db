/*
 * Declares the dismissal vote dialog, which is driven by game events and by its two buttons. Both
 * click methods lead to answer, which needs the chair kept in _outUserId.
 */
#pragma once

#include <memory>
#include <optional>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}
namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace baohuang {

class GameClockNode;

// The vote on dismissing a private box: the other players answer within
// 300 seconds, and silence counts as agreement.
class GameBoxExitLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameBoxExitLayer.csb";
    static constexpr int kVoteSeconds = 300;
    // Seconds the dialog stays visible after the vote is decided.
    static constexpr float kHideDelay = 1.5f;

    static std::shared_ptr<GameBoxExitLayer> create() { return CCSLayerLoaderBase::create<GameBoxExitLayer>(); }
    const char* getTypeName() const override { return "GameBoxExitLayer"; }

    bool isDialogShown() const;
    const std::shared_ptr<GameClockNode>& clock() const { return _clock; }
    std::optional<int> requester() const { return _outUserId; }
    void onAgreeBtnClick() { answer(true); }
    void onRejectBtnClick() { answer(false); }

protected:
    // Protected, with the loader base as friend, so that instances are made through create().
    GameBoxExitLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void onShowDismissBox(engine::EventCustom*);
    void onStandUpReq(engine::EventCustom* e);
    void onStandUpAns(engine::EventCustom* e);
    void onReqShowDismiss(engine::EventCustom*);
    void answer(bool agree);
    void showDialog(bool withButtons);
    void hideLater();

    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Button> _agree, _reject;
    std::shared_ptr<GameClockNode> _clock;
    // The requester's chair number, not a user id. Being optional, it tells chair 0 from no
    // request so far.
    std::optional<int> _outUserId;
    // Set by an answer other than 1, cleared by an answer of 1 and by E_REQ_SHOWDISMISS.
    bool _isShowAllAgreeDismiss = false;
};

}  // namespace baohuang
