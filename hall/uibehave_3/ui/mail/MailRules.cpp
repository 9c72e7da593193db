/*
 * Turns the loosely typed JSON of mails, answers and message files into plain values that the two
 * dialogs can show. Small readers at the top absorb missing fields and wrong types, so the rules
 * below them fall back to an empty or zero value instead of throwing on a bad field. The functions
 * keep no state: the time and the services are passed in. Order matters between two of them:
 * expiryText is meant for mails that listMails let through with the same time.
 */
#include "hall/uibehave_3/ui/mail/MailRules.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"

namespace hall::MailRules {

using nlohmann::json;

namespace {

// Reads a whole number, cutting a fraction off towards zero, so 12.7 gives 12. Text is not
// converted, not even "12".
std::optional<int64_t> wholeOf(const json& j, const char* key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // The limit lies just inside the range of int64_t, about 9.22e18, since casting a larger
        // double is undefined. NaN fails both comparisons and gives nothing.
        if (d >= -9.2e18 && d <= 9.2e18) return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

int64_t amountOf(const json& j, const char* key) {
    return wholeOf(j, key).value_or(0);
}

std::string textOf(const json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only the JSON value true counts; the number 1 and the text "true" compare unequal.
bool isTrue(const json& j, const char* key) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    return it != j.end() && *it == json(true);
}

// The pointer leads into the given mail, so it must not outlive it. An Attachment that is null or
// no object counts as none.
const json* attachmentOf(const json& mail) {
    if (!mail.is_object()) return nullptr;
    auto it = mail.find("Attachment");
    return it != mail.end() && it->is_object() ? &*it : nullptr;
}

// Fills in the first mark only; a text without the mark comes back unchanged.
std::string replaced(std::string text, const std::string& mark, int64_t value) {
    const auto p = text.find(mark);
    if (p != std::string::npos) text.replace(p, mark.size(), std::to_string(value));
    return text;
}

// Rounds up for a of 0 or above and b above 0, the only use made of it here: 90000 / 86400 is 1
// with a remainder, so 2.
int64_t ceilDiv(int64_t a, int64_t b) {
    return a / b + (a % b != 0 ? 1 : 0);
}

}  // namespace

std::optional<ExpiryText> expiryText(int64_t secondsLeft) {
    if (secondsLeft <= 0) return std::nullopt;
    // Exactly 86400 seconds is not past a day, so it reads as 24 hours in red, while 86401 reads
    // as 2 days. At the low end, 1 second still reads as 1 hour.
    if (secondsLeft > kDaySeconds)
        return ExpiryText{replaced(ClientString::get("STRING_MAIL_DEL_TIME1"), "$d$", ceilDiv(secondsLeft, kDaySeconds)),
                          false};
    return ExpiryText{replaced(ClientString::get("STRING_MAIL_DEL_TIME2"), "$h$", ceilDiv(secondsLeft, kHourSeconds)),
                      true};
}

bool isListed(const json& mail, int64_t now) {
    const auto expire = wholeOf(mail, "ExpireTime");
    return expire && *expire > now;
}

bool hasReadLook(const json& mail) {
    if (!isTrue(mail, "Readed")) return false;
    const json* a = attachmentOf(mail);
    // Acquired must be true here. An attachment without that field keeps the unread look, although
    // attachmentTaken counts it as taken.
    return !a || isTrue(*a, "Acquired");
}

bool countsUnread(const json& mail) {
    return !isTrue(mail, "Readed");
}

bool holdsAttachment(const json& mail) {
    return !attachmentTaken(mail);
}

Listing listMails(const json& answer, int64_t now) {
    Listing out;
    if (!answer.is_array()) return out;
    for (const json& m : answer) {
        // Mails without a usable ExpireTime drop out along with expired ones, and neither kind
        // adds to the unread count.
        if (!m.is_object() || !isListed(m, now)) continue;
        if (countsUnread(m)) ++out.unread;
        out.mails.push_back(m);
    }
    return out;
}

std::optional<std::string> mailIdText(const json& mail) {
    if (!mail.is_object()) return std::nullopt;
    auto it = mail.find("Id");
    if (it == mail.end()) return std::nullopt;
    // Unsigned is asked first because is_number_integer is true for unsigned numbers as well, and
    // a value above the int64_t range would not survive the signed read.
    if (it->is_number_unsigned()) return std::to_string(it->get<uint64_t>());
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        return v >= 0 ? std::optional(std::to_string(v)) : std::nullopt;
    }
    if (!it->is_string()) return std::nullopt;
    const std::string s = it->get<std::string>();
    // The largest int64_t has 19 digits, so a longer text is turned away. With the digit check
    // below, signs, blanks and slashes cannot get into the id; leading zeros stay as given.
    if (s.empty() || s.size() > 19) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    return s;
}

std::vector<AttachmentEntry> attachmentEntries(const json& mail) {
    std::vector<AttachmentEntry> out;
    const json* a = attachmentOf(mail);
    if (!a) return out;
    const auto type = wholeOf(*a, "Type");
    // An empty optional equals neither 1 nor 2, so an attachment without a readable Type falls
    // through to no entries.
    if (type == 1) {
        auto item = a->find("Item");
        if (item != a->end() && item->is_object())
            out.push_back({kItemRewardType, amountOf(*item, "Id"), {}, amountOf(*item, "Count")});
    } else if (type == 2) {
        auto package = a->find("Package");
        if (package == a->end() || !package->is_object()) return out;
        auto items = package->find("Items");
        if (items == package->end() || !items->is_array()) return out;
        for (const json& g : *items) {
            if (!g.is_object()) continue;
            const auto kind = wholeOf(g, "GiveItemType");
            // The kind is narrowed to int below; one out of range is skipped so that it cannot
            // wrap into another reward type.
            if (!kind || *kind < std::numeric_limits<int>::min() || *kind > std::numeric_limits<int>::max()) continue;
            out.push_back({static_cast<int>(*kind), amountOf(g, "GiveItemParam1"), textOf(g, "GiveItemName"),
                           amountOf(g, "GiveItemCount")});
        }
    }
    return out;
}

bool attachmentTaken(const json& mail) {
    const json* a = attachmentOf(mail);
    if (!a) return true;
    auto it = a->find("Acquired");
    return it == a->end() || *it == json(true);
}

json receivedRewards(const json& attachment, const HallServices& services) {
    json list = json::array();
    // Both groups go through this one helper. mailRewardConfig gets the list itself along with
    // type and id, which it needs to add up equal rewards.
    auto add = [&](int type, int64_t id, const std::string& name, int64_t count) {
        const auto [icon, shown] = GameClientLibUtil::getRewardIconPathAndName(
            services, type, id, name.empty() ? std::nullopt : std::optional(name));
        GameClientLibUtil::mailRewardConfig(list, count, icon, shown, std::nullopt, type, id);
    };
    if (!attachment.is_object()) return list;
    if (auto g = attachment.find("PackageItemsGroup"); g != attachment.end() && g->is_array()) {
        for (const json& e : *g) {
            // wholeOf copes with an element that is no object, so reading before the check on the
            // next line is harmless.
            const auto kind = wholeOf(e, "GiveItemType");
            if (!e.is_object() || !kind || *kind < std::numeric_limits<int>::min() ||
                *kind > std::numeric_limits<int>::max())
                continue;
            add(static_cast<int>(*kind), amountOf(e, "GiveItemParam1"), textOf(e, "GiveItemName"),
                amountOf(e, "GiveItemCount"));
        }
    }
    if (auto g = attachment.find("ItemsGroup"); g != attachment.end() && g->is_array()) {
        for (const json& e : *g) {
            if (!e.is_object()) continue;
            add(kItemRewardType, amountOf(e, "Id"), {}, amountOf(e, "Count"));
        }
    }
    return list;
}

json detailRewards(const std::vector<AttachmentEntry>& entries, const HallServices& services) {
    json list = json::array();
    for (const auto& e : entries) {
        const auto [icon, shown] = GameClientLibUtil::getRewardIconPathAndName(
            services, e.type, e.id, e.name.empty() ? std::nullopt : std::optional(e.name));
        // Unlike the list of a receive-all, type and id are not passed on, and two entries of the
        // same item stay two entries.
        GameClientLibUtil::rewardConfig(list, e.count, icon, shown, false);
    }
    return list;
}

json systemMessages(const json& xml) {
    json out = json::array();
    if (!xml.is_object() || xml.value("name", std::string()) != "ActivityList") return out;
    const json children = xml.value("children", json::array());
    if (!children.is_array()) return out;
    // Ids already put out; the first element with an id wins and later ones are dropped.
    std::vector<int64_t> seen;
    for (const json& activity : children) {
        if (!activity.is_object() || activity.value("name", std::string()) != "Activity") continue;
        json message = json::object();
        const json fields = activity.value("children", json::array());
        if (!fields.is_array()) continue;
        for (const json& f : fields) {
            if (!f.is_object()) continue;
            const std::string name = f.value("name", std::string());
            const json text = f.value("text", json(""));
            if (!text.is_string()) continue;
            if (name == "Id") {
                const std::string t = text.get<std::string>();
                size_t used = 0;
                try {
                    const long long v = std::stoll(t, &used);
                    // stoll stops at the first character it cannot use: "12abc" gives 12 with used
                    // = 2 against a length of 5, so no Id is stored. Text that is no number, or
                    // too large, throws and also leaves the Id out.
                    if (used == t.size()) message["Id"] = static_cast<int64_t>(v);
                } catch (const std::exception&) {
                }
            } else if (name == "Name" || name == "ItemName" || name == "Info" || name == "TimeText" || name == "Url") {
                message[name] = text;
            }
        }
        // The Id can stand anywhere among the children, so this is tested only after the whole
        // element has been read.
        if (!message.contains("Id")) continue;
        const int64_t id = message["Id"].get<int64_t>();
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        out.push_back(std::move(message));
    }
    return out;
}

std::string captionOf(const json& message) {
    const std::string item = textOf(message, "ItemName");
    return item.empty() ? textOf(message, "Name") : item;
}

std::string messageOf(const json& answer) {
    return textOf(answer, "Message");
}

bool isSuccess(const json& answer) {
    return isTrue(answer, "IsSuccess");
}

}  // namespace hall::MailRules
