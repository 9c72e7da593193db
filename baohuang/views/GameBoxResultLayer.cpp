/*
 * Shows the totals of a private box game in five rows and lets the player share a picture of them
 * or leave. Each E_GAME_RESULT updates the stored result and refills the rows, even while the
 * layer is hidden. E_TOUCH_SHOW_BOX_RESULT makes it visible. Sharing runs from screenshot through
 * a white flash to AppShare, and leaving stands the player up before the game core is deleted.
 */
#include "baohuang/views/GameBoxResultLayer.h"

#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/utility.h"
#include "baohuang/views/TableLayerRules.h"
#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/common/AppShare.h"
#include "native/AppDelegateBase.h"
#include "native/MessageBoxLayer.h"

namespace baohuang {

namespace {
// True only with a client in box mode, so a caller that has passed this check may use the client
// without testing it again.
bool atBoxTable() {
    auto client = GameCore::getInstance()->getClient();
    return client && client->GetBoxMode();
}
std::string faceOf(const native::TableUser& u) {
    return native::AppDelegateBase::getInstance().loadFace(u.GetCustomFace(), u.GetFaceId());
}
}  // namespace

// The same path on every call, so each new picture goes where the last one was.
std::string GameBoxResultLayer::shareFilePath() {
    return engine::FileUtils::getInstance().getWritablePath() + kShareFile;
}

void GameBoxResultLayer::onMemberAsigned() {
    findWidget<engine::Node>("Panel_result");
    // Rows count from 1 while chairs count from 0: chair 2 is shown in row 3, with widgets such as
    // img_head_3.
    for (int n = 1; n <= 5; ++n) {
        const auto k = std::to_string(n);
        for (const auto& name : {"img_info_" + k, "img_head_" + k, "text_name_" + k, "text_score_plus_" + k,
                                 "text_score_min_" + k})
            findWidget<engine::Node>(name);
    }
}

void GameBoxResultLayer::onLinkBtnCallBack() {
    std::weak_ptr<GameBoxResultLayer> weak = std::static_pointer_cast<GameBoxResultLayer>(shared_from_this());
    if (auto b = findWidget<engine::ui::Button>("btn_share")) b->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onShareBtnClick();
    });
    if (auto b = findWidget<engine::ui::Button>("btn_exit_total"))
        b->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->onExitBtnClick();
        });
}

// Puts stand-by content in the rows until the first result: my own face, no name and a total of 0.
// Without a user of my own the rows stay as the layout has them.
void GameBoxResultLayer::onNodeLoaded() {
    setVisible(false);
    auto client = GameCore::getInstance()->getClient();
    const auto me = client ? client->GetMyself() : nullptr;
    if (!me) return;
    const std::string face = faceOf(*me), empty;
    const int64_t zero = 0;
    for (int n = 1; n <= 5; ++n) fillRow(n, &face, &empty, &zero);
}

void GameBoxResultLayer::registEvent() {
    addEvent(GameEvents::E_GAME_RESULT, this, &GameBoxResultLayer::onGameResult);
    addEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT, this, &GameBoxResultLayer::onShowBoxResult);
    addEvent(GameEvents::E_EVENT_REINIT, this, [](engine::EventCustom*) {});
}

void GameBoxResultLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
    // Makes the layer reachable through ViewManager while it is on stage. onExit clears the entry,
    // so lookups do not return a layer that has left.
    ViewManager::getInstance()->setView(ViewKey::GAME_BOXRESULT, shared_from_this());
}

void GameBoxResultLayer::onExit() {
    CCSLayerLoaderBase::onExit();
    ViewManager::getInstance()->setView(ViewKey::GAME_BOXRESULT, nullptr);
}

// Fills row n from 1 to 5. A null pointer means "leave this part as it is", which differs from an
// empty name, since that clears the text. An empty face path also keeps the current picture.
void GameBoxResultLayer::fillRow(int n, const std::string* face, const std::string* name, const int64_t* total) {
    if (!m_rootNode) return;
    const auto k = std::to_string(n);
    if (face && !face->empty())
        if (auto head = std::dynamic_pointer_cast<engine::ui::ImageView>(m_rootNode->seekByName("img_head_" + k)))
            head->loadTexture(*face);
    if (name)
        if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(m_rootNode->seekByName("text_name_" + k)))
            text->setString(*name);
    if (!total) return;
    const auto label = TableLayerRules::boxTotalLabel(*total);
    auto plus = std::dynamic_pointer_cast<engine::ui::TextAtlas>(m_rootNode->seekByName("text_score_plus_" + k));
    auto minus = std::dynamic_pointer_cast<engine::ui::TextAtlas>(m_rootNode->seekByName("text_score_min_" + k));
    // Exactly one of the two score labels is shown, chosen by label.plus. Both are switched each
    // time because a total can change sign between rounds.
    if (plus) {
        plus->setVisible(label.plus);
        if (label.plus) plus->setString(label.text);
    }
    if (minus) {
        minus->setVisible(!label.plus);
        if (!label.plus) minus->setString(label.text);
    }
}

// Merges the new data into result and redraws all five rows from it. Names and faces are
// overwritten only for occupied chairs, so a player who has left the table keeps the last ones
// known.
void GameBoxResultLayer::onGameResult(engine::EventCustom*) {
    if (!atBoxTable()) return;
    auto client = GameCore::getInstance()->getClient();
    // An empty list keeps the totals of the previous result.
    if (const auto& totals = client->GetTotalResult(); !totals.empty()) result.totals = totals;
    if (const auto table = client->GetTable()) {
        for (int chair = 0; chair < 5; ++chair) {
            const auto user = table->GetChair(chair);
            if (!user) continue;
            result.names[chair] = utility::GetShortName(user->GetNickName());
            result.faces[chair] = faceOf(*user);
        }
    }
    for (int n = 1; n <= 5; ++n) {
        const int chair = n - 1;
        const auto face = result.faces.find(chair);
        const auto name = result.names.find(chair);
        // The list may be shorter than five. With three totals, chairs 3 and 4 get nullptr, and
        // their score labels stay unchanged.
        const int64_t* total = static_cast<size_t>(chair) < result.totals.size() ? &result.totals[chair] : nullptr;
        fillRow(n, face != result.faces.end() ? &face->second : nullptr,
                name != result.names.end() ? &name->second : nullptr, total);
    }
}

void GameBoxResultLayer::onShowBoxResult(engine::EventCustom*) {
    if (!atBoxTable()) return;
    setVisible(true);
    // Hides the single round's result, so that the two result views are not shown together.
    if (auto round = ViewManager::getInstance()->getView(ViewKey::GAME_RESULT); round && round->isVisible())
        round->setVisible(false);
}

// Draws the parent node, and so the whole table with this layer in it, into a texture of half the
// window's size: 1280 x 720 becomes 640 x 360. Returns false when there is no parent, no texture
// or the file cannot be written.
bool GameBoxResultLayer::saveScreenshot(const std::string& path) {
    auto table = getParent();
    if (!table) return false;
    const auto win = engine::Director::getInstance()->getWinSize();
    const int w = static_cast<int>(win.width / 2), h = static_cast<int>(win.height / 2);
    auto target = engine::RenderTexture::create(w, h);
    if (!target) return false;
    target->beginWithClear(0, 0, 0, 0);
    const float sx = table->getScaleX(), sy = table->getScaleY();
    // Halves the table's own scale rather than setting 0.5, so a table at 1.2 is drawn at 0.6. The
    // saved values are put back right after the drawing, otherwise the table on screen would stay
    // shrunk.
    table->setScale(sx * 0.5f, sy * 0.5f);
    target->drawNode(*table);
    table->setScale(sx, sy);
    target->end();
    const auto& r = target->getRenderer();
    std::string error;
    if (!engine::saveRgbaJpeg(r.getPixels(), r.getWidth(), r.getHeight(), path, &error)) {
        engine::cclog("GameBoxResultLayer: the share picture is not saved: " + error);
        return false;
    }
    return true;
}

void GameBoxResultLayer::onShareBtnClick() {
    if (!atBoxTable()) return;
    const std::string path = shareFilePath();
    // Taken before the flash is added, so the white layer cannot get into the picture.
    const bool saved = saveScreenshot(path);
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto flash = engine::LayerColor::create(engine::Color4B{255, 255, 255, 255});
    scene->addChild(flash, 10000);
    std::weak_ptr<GameBoxResultLayer> weak = std::static_pointer_cast<GameBoxResultLayer>(shared_from_this());
    // The flash owns the action that holds this callback, so a strong pointer to it would form a
    // cycle.
    std::weak_ptr<engine::Node> weakFlash = flash;
    // Holds the white for 0.1 s and fades it in 0.5 s, so sharing starts after about 0.6 s. The
    // flash plays even if saving failed, but then nothing is shared. The same holds if the layer
    // is gone by that time.
    flash->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeOut::create(0.5f),
                                              engine::CallFunc::create([weak, weakFlash, path, saved] {
                                                  if (auto f = weakFlash.lock()) f->removeFromParent();
                                                  auto s = weak.lock();
                                                  if (s && saved) s->share(path);
                                              })));
}

void GameBoxResultLayer::share(const std::string& path) {
    nlohmann::json info = {{"title", std::string(GameString::STRING_50)},
                           {"text", std::string(GameString::STRING_51)},
                           {"imagePath", path},
                           {"type", "2"}};
    // The callback captures nothing, so it does not matter whether this layer still exists when
    // the result comes. Codes without a text show no message.
    hall::AppShare::share(&info, [](int code, const std::string&) {
        if (const auto text = TableLayerRules::shareResultText(code))
            native::MessageBoxLayer::show(std::string(*text), native::MSGBOX_TYPE_OK);
    });
}

void GameBoxResultLayer::onExitBtnClick() {
    auto core = GameCore::getInstance();
    // The stand-up request goes out before deletIntance, because the client is reached through the
    // core. Without a table there is no seat to leave, and only the core is deleted.
    if (auto client = core->getClient(); client && client->GetTable()) client->SendSafeStandUp();
    core->deletIntance();
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameBoxResultLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameBoxResultLayer::create(); });
