/*
 * Computes the hall's decisions from the arguments alone and keeps nothing between calls that
 * could change a later answer. Texts from the game tree and from JSON go through trim, wholeNumber
 * or textField first, which turn missing or malformed input into an empty or absent value instead
 * of an error. The public functions build on that: parseWealthRange, for one, yields the range
 * that isNodeShown tests. Only getRightGameList changes what it is given; the others return their
 * result.
 */
#include "hall/uibehave_3/ui/lobby/HallRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "hall/HallContext.h"
#include "native/Defines.h"

namespace hall::HallRules {

namespace {

// A text of blanks only gives an empty text. Only space, tab, carriage return and line feed count
// as blanks.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// " 42 " and "+42" give 42; "", "4 2", "42x" and a number beyond 64 bits give nothing.
std::optional<int64_t> wholeNumber(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    int64_t v = 0;
    const char* first = t.data();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// An entry that is no object reads as if the key were missing, so adTapAction can take whatever
// JSON it is handed.
std::string textField(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return {};
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// The ranges are spelled out, so the locale has no say. Dots and slashes fail, which keeps the
// name a single part of a module path.
bool isPlainName(const std::string& s) {
    if (s.empty()) return false;
    for (const char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The nodes are shared with the lists, not copied. As cleared positions drop out, an index in the
// result is not an index in mainGame or subGame.
std::vector<NodePtr> TreeLists::combined() const {
    std::vector<NodePtr> out;
    for (const auto& n : mainGame)
        if (n) out.push_back(n);
    for (const auto& n : subGame)
        if (n) out.push_back(n);
    return out;
}

// "100~5000" gives both ends, "100" only a minimum and "~5000" only a maximum. In "1~2~3" the part
// behind the first "~" is "2~3", no whole number, so the maximum is absent.
WealthRange parseWealthRange(const std::string& text) {
    WealthRange r;
    const auto sep = text.find('~');
    r.min = wholeNumber(text.substr(0, sep));
    if (sep != std::string::npos) r.max = wholeNumber(text.substr(sep + 1));
    return r;
}

// "a, b;;c" gives a, b and c: blanks around a name are cut and empty names are dropped.
std::vector<std::string> splitChannels(const std::string& blackChannel) {
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        std::string t = trim(cur);
        if (!t.empty()) out.push_back(std::move(t));
        cur.clear();
    };
    for (const char c : blackChannel) {
        if (c == ',' || c == ';' || c == '|') {
            flush();
        } else {
            cur += c;
        }
    }
    // The last name has no separator behind it, so it is added here.
    flush();
    return out;
}

bool isNodeShown(const WealthRange& range, const std::string& blackChannel, const std::string& channel,
                 int64_t wealth) {
    // Without an app channel the black list is not consulted. Names must match exactly, upper and
    // lower case included.
    if (!channel.empty()) {
        for (const auto& name : splitChannels(blackChannel))
            if (name == channel) return false;
    }
    if (range.min) {
        if (wealth < *range.min) return false;
        if (range.max && wealth > *range.max) return false;
    }
    return true;
}

// The count runs on from the main list into the sub list: with the box hall hidden and one main
// entry, that entry and the first two sub entries are cleared. Positions already cleared are not
// counted, so a second call clears further entries; call it once for each fresh pair of lists.
void getRightGameList(TreeLists& lists, bool boxHallHidden) {
    int left = boxHallHidden ? 3 : 2;
    for (auto* list : {&lists.mainGame, &lists.subGame}) {
        for (auto& n : *list) {
            if (left == 0) return;
            if (!n) continue;
            n.reset();
            --left;
        }
    }
}

// The node's own icon number wins, then the game logo, then the category picture. Whether the
// files exist is not tested here.
std::optional<NodePictures> nodePictures(const NodeFacts& node, PicturePlace place) {
    // The id is cut to its rest below kSubGameBase: 100000007 gives icon 7, and 100000000 gives 0,
    // which means no icon and leads on to the node's type.
    const int64_t icon = getGameIconId(node.uiBehaveId);
    std::string img, title;
    switch (place) {
        case PicturePlace::HallMain:
            img = "newMain/img/", title = "newMain/title/";
            break;
        case PicturePlace::HallSub:
            img = "newSub/img/", title = "newSub/title/";
            break;
        case PicturePlace::ListMain:
            img = "main/";
            break;
        case PicturePlace::ListSub:
            img = "sub/";
            break;
    }
    // Icon 7 in HallMain becomes images/addin/gametree/uibehave/newMain/img/7.png, with the title
    // beside it under newMain/title. The list places set no title folder, so their title stays
    // empty.
    auto named = [&](const std::string& base, int64_t number) {
        const std::string file = std::to_string(number) + ".png";
        return NodePictures{base + img + file, title.empty() ? std::string{} : base + title + file};
    };
    if (icon != 0) return named("images/addin/gametree/uibehave/", icon);
    if (node.type == native::GameDefine::GTI_GAME) {
        if (place == PicturePlace::ListSub) return std::nullopt;
        return named("images/addin/game/logo/", node.data);
    }
    if (node.type == native::GameDefine::GTI_CATEGORY && node.hasCategory) {
        // Match categories share fixed pictures for each place; other categories are told apart by
        // their id in the file name.
        if (node.categoryType == native::GameDefine::CATEGORY_TYPE_MATCH) {
            switch (place) {
                case PicturePlace::HallMain:
                    return NodePictures{"images/addin/category/newMain/img/match_main_img.png",
                                        "images/addin/category/newMain/title/match_main_title.png"};
                case PicturePlace::HallSub:
                    return NodePictures{"images/addin/category/newSub/img/match_sub_img.png",
                                        "images/addin/category/newSub/title/match_sub_title.png"};
                case PicturePlace::ListMain:
                    return NodePictures{"images/addin/category/main/match_main_btn.png", {}};
                case PicturePlace::ListSub:
                    return NodePictures{"images/addin/category/main/match_sub_btn.png", {}};
            }
        }
        return named("images/addin/category/", node.categoryId);
    }
    return std::nullopt;
}

std::optional<std::vector<engine::Vec2>> centredRow(int count, engine::Size entry, engine::Size view) {
    // No entries is an empty row, not "does not fit", so the caller is not sent to the scrolling
    // layout.
    if (count <= 0) return std::vector<engine::Vec2>{};
    const float n = static_cast<float>(count);
    if (n * entry.width > view.width) return std::nullopt;
    // Three entries 200 wide in a view of 1000 leave 1000 - 600 - 50 = 350, so the row starts at
    // 175 and the entries stand at 175, 400 and 625.
    const float left = std::floor((view.width - n * entry.width - (n - 1) * kRowGap) / 2);
    std::vector<engine::Vec2> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(left + static_cast<float>(i) * (entry.width + kRowGap), view.height - 0.3f * entry.height);
    return out;
}

// The upper bounds belong to the better level: 200 is still level 1 and 300 still level 2. Exactly
// 0 has a grey level of its own, and a negative delay falls through to level 3.
LagLook lagLook(int64_t delayMs) {
    LagLook look;
    if (delayMs == 0) {
        look.level = 4, look.colour = {127, 127, 127};
    } else if (delayMs > 0 && delayMs <= 200) {
        look.level = 1, look.colour = {87, 252, 42};
    } else if (delayMs > 200 && delayMs <= 300) {
        look.level = 2, look.colour = {255, 248, 36};
    } else {
        look.level = 3, look.colour = {251, 3, 15};
    }
    // A delay below zero is no delay the player could have: it reads 0, never
    // the wrapped unsigned number.
    look.text = std::to_string(delayMs < 0 ? 0 : delayMs) + "ms";
    return look;
}

AdTap adTapAction(const nlohmann::json& entry) {
    AdTap tap;
    if (const std::string url = textField(entry, "urlEvent"); !url.empty()) {
        tap.kind = AdTap::Kind::AppUrl;
        tap.value = url;
        return tap;
    }
    if (const std::string event = textField(entry, "event"); !event.empty()) {
        // Data names the screen; only a plain name reaches the registry, so
        // no entry can name a module outside the hall's screens.
        if (!isPlainName(event)) {
            // A refused event ends the search: a webUrl in the same entry is not tried instead.
            // The filled reason also tells this case from an entry that simply has no action.
            tap.refused = "advertisement event '" + event + "' is not a screen name";
            return tap;
        }
        tap.kind = AdTap::Kind::Module;
        tap.value = std::string(UIBehave) + ".ui." + event + "Layer";
        return tap;
    }
    if (const std::string web = textField(entry, "webUrl"); !web.empty()) {
        tap.kind = AdTap::Kind::WebPage;
        tap.value = web;
    }
    return tap;
}

std::string withoutSessionKey(std::string url) {
    static const std::string key = "$SessionKey$";
    // After an erase the search goes on at the same position, as the rest of the text has moved up
    // to it. "a?k=$SessionKey$&b=1" becomes "a?k=&b=1".
    for (size_t p = url.find(key); p != std::string::npos; p = url.find(key, p)) url.erase(p, key.size());
    return url;
}

}  // namespace hall::HallRules
