/*
 * Turns a match room's raw numbers and reward text into the strings, picture paths and positions
 * that the match screens show. The functions keep no state and touch no widgets; besides their
 * arguments they read the string table, constants and the local time zone. Stage and mode pass
 * through one shared test for whether sign-up is open, so the date text and the sign button agree
 * on it. Reward text is split into lines, then tokens, then a count and tag, and the tag later
 * selects a picture. An empty optional tells the caller to leave what it already has.
 */
#include "hall/uibehave_3/ui/match/MatchRules.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <sstream>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall::MatchRules {

namespace {
namespace HC = HallConstants;

// Formats epoch seconds in the device's time zone. strftime returns 0 when the result does not fit
// the 64 bytes, which yields an empty string here, so keep new formats short.
std::string localFormat(int64_t epoch, const char* format) {
    const std::time_t t = static_cast<std::time_t>(epoch);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

// A looping match still takes sign-ups while it is being played; other modes take them in the
// accept-sign stage alone.
bool openStage(int stage, int mode) {
    return stage == HC::MATCH_STATUS_STAGE_ACCEPTSIGN ||
           (stage == HC::MATCH_STATUS_STAGE_MATCHING && mode == HC::MATCH_MODE_LOOP);
}

// The cast matters: isalpha and isdigit are undefined for negative values, which the bytes of
// Chinese text become where char is signed.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Letters then digits, either part possibly empty.
bool isTag(const std::string& tag) {
    size_t i = 0;
    while (i < tag.size() && isLetter(tag[i])) ++i;
    while (i < tag.size() && isDigit(tag[i])) ++i;
    return i == tag.size();
}

// Splits one token at its first '<' and the next '>'. "500<wealth>" gives count "500" and tag
// "wealth"; text after the '>' is joined to the count, so "5<a1>x" gives "5x" and "a1". Without a
// closed pair the whole token is the count.
Reward readReward(const std::string& token) {
    const auto open = token.find('<');
    const auto close = open == std::string::npos ? std::string::npos : token.find('>', open + 1);
    if (close == std::string::npos) return {token, ""};
    const std::string tag = token.substr(open + 1, close - open - 1);
    // Anything but letters then digits is part of the text, never a tag.
    if (!isTag(tag)) return {token, ""};
    return {token.substr(0, open) + token.substr(close + 1), tag};
}
}  // namespace

// A wealth, item or diamond fee of value 0 falls out of the switch to the free text, as does an
// unknown type. For an item, feeValue merely tells that there is a fee, and the number shown is
// feeCount.
std::optional<std::string> feeText(int feeType, int feeValue, int feeCount,
                                   const std::optional<std::string>& itemName) {
    switch (feeType) {
        case HC::MATCH_FEE_TYPE_WEALTH:
            if (feeValue != 0) return std::to_string(feeValue) + ClientString::get("STRING_SCORE_TYPE_WEALTH");
            break;
        case HC::MATCH_FEE_TYPE_ITEM:
            if (feeValue != 0) {
                if (!itemName) return std::nullopt;
                return std::to_string(feeCount) + ClientString::get("STRING_CHN_GE") + *itemName;
            }
            break;
        case HC::MATCH_FEE_TYPE_UNACCEPT: return ClientString::get("STRING_MATCH_FEE_TYPE_UNACCEPT");
        case HC::MATCH_FEE_TYPE_CONTINUE: return ClientString::get("STRING_MATCH_FEE_TYPE_CONTINUE");
        case HC::MATCH_FEE_TYPE_DIAMOND:
            if (feeValue != 0) return std::to_string(feeValue) + ClientString::get("STRING_SCORE_TYPE_DIAMOND");
            break;
        default: break;
    }
    return ClientString::get("STRING_MATCH_FREE");
}

// A valid time wins over everything else. Without one, an open match that also has no end time
// counts as running all day; with an end time it falls through to its stage's text.
std::optional<std::string> dateText(int64_t validTime, int64_t invalidTime, int stage, int mode, int64_t today) {
    if (validTime != 0) {
        const std::string date = localFormat(validTime, "%m月%d日");
        return date == localFormat(today, "%m月%d日") ? std::string("今天") : date;
    }
    if (invalidTime == 0 && openStage(stage, mode)) return std::string("全天");
    switch (stage) {
        case HC::MATCH_STATUS_STAGE_NOTOPEN: return ClientString::get("STRING_MATCH_NOT_OPEN");
        case HC::MATCH_STATUS_STAGE_PREPARE: return ClientString::get("STRING_MATCH_PREPARE");
        case HC::MATCH_STATUS_STAGE_ACCEPTSIGN: return ClientString::get("STRING_MATCH_ACCEPT_SIGN");
        case HC::MATCH_STATUS_STAGE_MATCHING: return ClientString::get("STRING_MATCH_MATCHING");
        case HC::MATCH_STATUS_PAUSED: return ClientString::get("STRING_MATCH_PAUSED");
        case HC::MATCH_STATUS_STAGE_ENDING: return ClientString::get("STRING_MATCH_ENDING");
        default: return std::nullopt;
    }
}

std::string conditionText(int signMode, int signValue, int64_t validTime) {
    if (signMode == HC::MATCH_SIGN_MODE_MATCHERS) {
        std::string text = ClientString::get("STRING_MATCHERS_MATCH_INFO");
        const std::string key = "$requireCount$";
        const std::string value = std::to_string(signValue);
        // Replaces each occurrence of the key and resumes after the inserted number, so the search
        // moves forward and ends. With signValue 6, "$requireCount$" becomes "6".
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
        return text;
    }
    if (validTime != 0) return localFormat(validTime, "%H:%M");
    return "";
}

// The open test has to come first: a looping match in the matching stage would otherwise show as
// matched and hide its sign-up state.
SignPicture signPicture(int stage, int mode, bool signedUp) {
    if (openStage(stage, mode)) return signedUp ? SignPicture::Signed : SignPicture::Sign;
    if (stage == HC::MATCH_STATUS_STAGE_MATCHING) return SignPicture::Matched;
    return SignPicture::Sign;
}

const char* signPicturePath(SignPicture p) {
    switch (p) {
        case SignPicture::Signed: return "images/Match3/signed_btn.png";
        case SignPicture::Matched: return "images/Match3/matched_btn.png";
        case SignPicture::Sign: break;
    }
    return "images/Match3/sign_btn.png";
}

bool sortsBefore(const SortKey& a, const SortKey& b) {
    if (a.sort != b.sort) return a.sort < b.sort;
    // Once either side starts when full, valid times are not compared. Two such matches come out
    // equal, which keeps this a strict ordering as std::stable_sort requires.
    if (a.matchers || b.matchers) return a.matchers && !b.matchers;
    return a.validTime > b.validTime;
}

// The first word of a line is the place and the rest are its rewards: "1 500<wealth> 2<ticket>"
// gives place "1" with two rewards. Blank lines add nothing, while a place without rewards is
// kept.
std::vector<RewardLine> parseRewards(const std::string& text) {
    std::vector<RewardLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string token;
        RewardLine out;
        bool first = true;
        while (words >> token) {
            if (first) {
                out.place = token;
                first = false;
            } else {
                out.rewards.push_back(readReward(token));
            }
        }
        if (!first) lines.push_back(std::move(out));
    }
    return lines;
}

bool isItemTag(const std::string& tag) {
    return !tag.empty() && tag != "wealth" && tag != "ticket" && tag != "diamond";
}

std::string rewardPicture(const std::string& tag) {
    // The tag becomes part of a file name below, so it is held to letters then digits; another
    // shape gets no picture.
    if (tag.empty() || !isTag(tag)) return "";
    if (tag == "wealth") return "images/Misc3/wealth_img.png";
    if (tag == "ticket") return "images/Misc3/ticket_img.png";
    if (tag == "diamond") return "images/Misc3/diamond_img.png";
    return "images/addin/package/" + tag + ".png";
}

std::optional<float> scrollDistance(const std::vector<float>& entryWidths, float margin, float listWidth) {
    if (entryWidths.empty()) return std::nullopt;
    // The empty list has returned by now, so size() - 1 cannot wrap around. Widths 100, 100 and
    // 100 with margin 10 make 320, which in a list 250 wide scrolls by 70.
    float content = margin * static_cast<float>(entryWidths.size() - 1);
    for (float w : entryWidths) content += w;
    if (content <= listWidth) return std::nullopt;
    return content - listWidth;
}

// Minutes are not capped at an hour: 75 gives "01.15" and 3600 gives "60.00".
std::string countdownText(int seconds) {
    char buf[32];
    if (seconds < 0) return "00.00";
    if (seconds < 60) {
        std::snprintf(buf, sizeof buf, "00.%02d", seconds);
    } else {
        std::snprintf(buf, sizeof buf, "%02d.%02d", seconds / 60, seconds % 60);
    }
    return buf;
}

// Compares how far off centre the point is on each axis as a share of that axis; the larger share
// picks the axis to snap, and a tie goes to top or bottom. On a 1000 by 600 screen, (900, 300)
// gives 0.9 against 0.5, so a box 100 wide moves to x = 900 and keeps y = 300.
std::pair<float, float> snapToEdge(float x, float y, float screenW, float screenH, float w, float h) {
    const float ratioX = std::max(x, screenW - x) / screenW;
    const float ratioY = std::max(y, screenH - y) / screenH;
    if (ratioX > ratioY) {
        x = screenW - x < x ? screenW - w : 0.0f;
    } else {
        y = screenH - y < y ? screenH - h : 0.0f;
    }
    // The axis that was not snapped may still push the box past the screen. The inner max keeps
    // the upper bound at 0 or more when the box is larger than the screen, because clamp needs low
    // <= high.
    return {std::clamp(x, 0.0f, std::max(0.0f, screenW - w)), std::clamp(y, 0.0f, std::max(0.0f, screenH - h))};
}

}  // namespace hall::MatchRules
