#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hall {

class HallServices;

// The rules of the message centre and the mail detail, apart from their
// widgets: which mails are listed and how they look, the expiry text, the
// attachment entries and the rewards of a receive answer.
namespace MailRules {

// The text at key, or "" when the record has no text there.
inline std::string textField(const nlohmann::json& j, const char* key) {
    auto it = j.is_object() ? j.find(key) : j.end();
    return j.is_object() && it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline constexpr int64_t kDaySeconds = 86400;
inline constexpr int64_t kHourSeconds = 3600;
inline constexpr int kItemRewardType = 2;

// The expiry text of a mail with `secondsLeft` seconds left (above 0): days
// rounded up past one day, else hours rounded up, drawn in red.
struct ExpiryText {
    std::string text;
    bool red = false;
    bool operator==(const ExpiryText&) const = default;
};
std::optional<ExpiryText> expiryText(int64_t secondsLeft);

// A mail is listed while its ExpireTime is present and later than `now`.
bool isListed(const nlohmann::json& mail, int64_t now);
// Read, and nothing left to take: no attachment, or one already taken.
bool hasReadLook(const nlohmann::json& mail);
// A mail whose Readed is not true.
bool countsUnread(const nlohmann::json& mail);
// An attachment that is still to be taken (the opposite of attachmentTaken).
bool holdsAttachment(const nlohmann::json& mail);

// The mails of a list answer that are shown, in the answer's order, and how
// many of them are unread. An answer that is not a list holds none.
struct Listing {
    std::vector<nlohmann::json> mails;
    int unread = 0;
};
Listing listMails(const nlohmann::json& answer, int64_t now);

// The mail's id as a request path carries it: a whole number 0 or above,
// given as a number or as decimal text; anything else gives nothing.
std::optional<std::string> mailIdText(const nlohmann::json& mail);

// One entry of a mail's attachment, in display order.
struct AttachmentEntry {
    int type = -1;
    int64_t id = 0;
    std::string name;
    int64_t count = 0;
    // Items alone open the item information.
    bool showsItemInfo() const { return type == kItemRewardType; }
};
// Type 1: its one Item; type 2: every element of Package.Items; any other
// type, or no attachment, gives none.
std::vector<AttachmentEntry> attachmentEntries(const nlohmann::json& mail);
// Whether the attachment counts as taken: an attachment without an Acquired
// field counts as taken.
bool attachmentTaken(const nlohmann::json& mail);

// The rewards of a receive-all answer's Attachment: PackageItemsGroup, then
// ItemsGroup as items, with the amounts of one kind added up (one entry per
// reward type, per item id for items).
nlohmann::json receivedRewards(const nlohmann::json& attachment, const HallServices& services);
// The reward list of one mail: one entry per attachment entry, not summed.
nlohmann::json detailRewards(const std::vector<AttachmentEntry>& entries, const HallServices& services);

// The system messages of the message file as the XML reader gives it: the
// Activity elements of the root ActivityList, in document order, each an
// object of its child elements' texts (Id a number; Name, ItemName, Info,
// TimeText, Url texts, absent ones left out). Elements without a whole-number
// Id, or with an Id met before, are left out.
nlohmann::json systemMessages(const nlohmann::json& xml);
// The row caption of a system message: its ItemName, else its Name.
std::string captionOf(const nlohmann::json& message);

// The Message of an answer when it is a non-empty text.
std::string messageOf(const nlohmann::json& answer);
bool isSuccess(const nlohmann::json& answer);

}  // namespace MailRules
}  // namespace hall
