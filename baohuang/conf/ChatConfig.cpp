/*
 * Holds the table's fixed chat data and answers lookups over it. The id and index lookups scan
 * small constant tables from the front and answer an empty optional when nothing matches. The
 * looping emoticon action takes its frame names from the same helper that names a single picture.
 * The data is static, so the registered module object carries no state of its own.
 */
#include "baohuang/conf/ChatConfig.h"

#include "engine/2d/Animation.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

const std::array<std::string_view, 10> ChatConfig::CommonStr = {
    "大家好,很高兴见到各位!",
    "快点吧，我等到花儿也谢了",
    "你的牌打得太好了",
    "各位，真不好意思，我要离开一会儿",
    "又断线了，网络怎么这么差啊?",
    "不要吵了，有什么好吵的，专心玩游戏",
    "你是MM，还是GG?",
    "再见了，我会想念大家的",
    "和你合作真是太愉快啦",
    "不要走，决战到天亮!",
};

// The ids have gaps (3007, 3008, 3014 and 3016 are absent), so a position in this array can't be
// computed from an id.
const std::array<ChatConfig::Emoji, 13> ChatConfig::EmojiStr = {{
    {"/xz", 3001},
    {"/xz", 3002},
    {"/xz", 3003},
    {"/xz", 3004},
    {"/xz", 3005},
    {"/xz", 3006},
    {"/xz", 3009},
    {"/xz", 3010},
    {"/xz", 3011},
    {"/xz", 3012},
    {"/xz", 3013},
    {"/xz", 3015},
    {"/xz", 3017},
}};

// Must list the same ids as EmojiStr: an id missing here still has a command but no index.
const std::array<ChatConfig::EmojiIndex, 13> ChatConfig::EmojIndex = {{
    {3001, 1},
    {3002, 2},
    {3003, 3},
    {3004, 4},
    {3005, 5},
    {3006, 6},
    {3009, 9},
    {3010, 10},
    {3011, 11},
    {3012, 12},
    {3013, 13},
    {3015, 15},
    {3017, 17},
}};

const std::array<std::string_view, 9> ChatConfig::recordsStr = {
    "1号:聊天记录1", "1号:聊天记录2", "1号:聊天记录3", "1号:聊天记录4", "1号:聊天记录5",
    "1号:聊天记录6", "1号:聊天记录7", "1号:聊天记录8", "1号:聊天记录9",
};

// The number is appended as text, not added: folder "7" with n = 3 gives
// "images/emoji/7/10003.png".
std::string ChatConfig::getEmojiFrameName(const std::string& folder, std::optional<int> n) {
    return "images/emoji/" + folder + "/1000" + std::to_string(n.value_or(1)) + ".png";
}

std::optional<std::string_view> ChatConfig::getEmojiCmd(int id) {
    for (const auto& e : EmojiStr)
        if (e.id == id) return e.cmd;
    return std::nullopt;
}

std::optional<int> ChatConfig::getEmojiIndexByEmojId(int id) {
    for (const auto& e : EmojIndex)
        if (e.id == id) return e.index;
    return std::nullopt;
}

std::optional<int> ChatConfig::getEmojIdByEmojIndex(int index) {
    for (const auto& e : EmojIndex)
        if (e.index == index) return e.id;
    return std::nullopt;
}

std::shared_ptr<engine::RepeatForever> ChatConfig::getEmojiSpriteAni(const std::string& folder) {
    auto animation = engine::Animation::create();
    for (int i = 1; i <= 5; ++i) animation->addSpriteFrameWithFileName(getEmojiFrameName(folder, i));
    if (animation->getFrames().empty()) {
        // A repeat of nothing would spin without time passing.
        engine::cclog("ChatConfig: no frames for emoticon " + folder);
        return nullptr;
    }
    // Five frames at 0.1 s make a loop of half a second.
    animation->setDelayPerUnit(0.1f);
    return engine::RepeatForever::create(engine::Animate::create(animation));
}

VESK_REGISTER_MODULE("baohuang.conf.ChatConfig", ChatConfig,
                     [](const engine::ModuleArgs&) { return std::make_shared<ChatConfig>(); });

}  // namespace baohuang
