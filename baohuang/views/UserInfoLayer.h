#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}
namespace engine::ui {
class ImageView;
class ListView;
class Text;
class TextAtlas;
class Widget;
}  // namespace engine::ui

namespace baohuang {

// The player card of the table: pops up on a seat's head with that player's
// figures and, on another player's card, the items that can be thrown at
// them. Unrelated to the hall's user-centre dialog of the same name.
class UserInfoLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/UserInfoLayer.csb";
    static constexpr const char* kButtonSound = "sound/button.mp3";

    static std::shared_ptr<UserInfoLayer> create() { return CCSLayerLoaderBase::create<UserInfoLayer>(); }
    const char* getTypeName() const override { return "UserInfoLayer"; }

    void showView(int view);
    void showItemsList(int view);
    void showInteractiveItems(int view);
    void updateInteractiveItems();
    static int64_t getItemCount(int itemId);
    void hideCard();

    std::optional<int64_t> currentUserId() const { return _current_cid; }

    void onEnter() override;
    void onExit() override;

protected:
    UserInfoLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void onShowUserInfo(engine::EventCustom* e);
    void onHideUserInfo(engine::EventCustom* e);
    void onItemResult(engine::EventCustom* e);
    void onItemPicked(int index);

    std::shared_ptr<engine::ui::Widget> _panelTouch;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Text> _name, _gold, _win, _lose, _winRatio, _fleeRate, _tick, _charm;
    std::shared_ptr<engine::ui::ImageView> _head;
    std::shared_ptr<engine::ui::Widget> _titleInteractive, _titleUseself;
    std::shared_ptr<engine::ui::ListView> _interactive, _useself;
    std::shared_ptr<engine::ui::Widget> _itemModel;
    std::optional<int64_t> _current_cid;
    std::optional<int> _current_vid;
};

}  // namespace baohuang
