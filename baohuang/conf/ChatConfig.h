#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RepeatForever;
}

namespace baohuang {

// The table's chat data: phrases, emoticon commands and the emoticon frames.
struct ChatConfig {
    struct Size {
        int width, height;
    };
    struct Emoji {
        std::string_view cmd;
        int id;
    };
    struct EmojiIndex {
        int id, index;
    };

    static constexpr Size emojiSize{200, 200};
    // Numbered from 1 where the chat shows them.
    static const std::array<std::string_view, 10> CommonStr;
    static const std::array<Emoji, 13> EmojiStr;
    static const std::array<EmojiIndex, 13> EmojIndex;
    static const std::array<std::string_view, 9> recordsStr;

    // "images/emoji/<folder>/1000<n>.png"; frame 1 when none is given.
    static std::string getEmojiFrameName(const std::string& folder, std::optional<int> n = std::nullopt);
    static std::optional<std::string_view> getEmojiCmd(int id);
    static std::optional<int> getEmojiIndexByEmojId(int id);
    static std::optional<int> getEmojIdByEmojIndex(int index);
    // The five frames of the emoticon from the frame cache, 0.1 s each, without
    // end; nullptr (and a log line) when the cache has none of them.
    static std::shared_ptr<engine::RepeatForever> getEmojiSpriteAni(const std::string& folder);
};

}  // namespace baohuang
