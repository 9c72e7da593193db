// Mails and their attachments.
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

// The caller's mails; a user the web API has not seen yet starts with the
// world's. A world mail may give its expiry as `ExpireIn`, seconds after the
// user's copy is made.
json& mailsOf(WebCall& c) {
    if (!c.web().contains("Mails")) {
        json mails = c.world.value("mails", json::array());
        for (json& m : mails) {
            if (!m.is_object() || !m.contains("ExpireIn")) continue;
            m["ExpireTime"] = static_cast<int64_t>(c.now) + num(m, "ExpireIn");
            m.erase("ExpireIn");
        }
        c.web()["Mails"] = std::move(mails);
    }
    return arrayAt(c.web(), "Mails");
}

json* mailAt(WebCall& c, int64_t id) {
    for (json& m : mailsOf(c)) {
        if (num(m, "Id") == id) return &m;
    }
    return nullptr;
}

bool expired(const WebCall& c, const json& m) {
    return num(m, "ExpireTime") <= static_cast<int64_t>(c.now);
}

json rewardOfGift(const json& g) {
    const int64_t n = num(g, "GiveItemCount");
    switch (num(g, "GiveItemType", -1)) {
        case 0:
            return {{"WealthCount", n}};
        case 11:
            return {{"DiamondCount", n}};
        case 4:
            return {{"TicketCount", n}};
        case 2:
            return {{"Items", json::array({{{"ItemId", num(g, "GiveItemParam1")}, {"ItemCount", n}}})}};
        default:
            return json::object();
    }
}

// An attachment's parts as gifts: type 1 is one item (Item {Id, Count}),
// type 2 a package (Package.Items of gifts).
json giftsOf(const json& a) {
    json gifts = json::array();
    if (num(a, "Type") == 1) {
        const json item = a.value("Item", json::object());
        gifts.push_back({{"GiveItemType", 2},
                         {"GiveItemParam1", num(item, "Id")},
                         {"GiveItemName", ""},
                         {"GiveItemCount", num(item, "Count")}});
    } else if (num(a, "Type") == 2) {
        const json items = a.value("Package", json::object()).value("Items", json::array());
        for (const json& g : items)
            if (g.is_object()) gifts.push_back(g);
    }
    return gifts;
}

// Takes the mail's attachment into the caller's balances; the refusal's
// reason when there is none to take, the mail has expired or the attachment
// does not fit. A package's gifts are answered in `group`, an item
// attachment's item in `items`.
std::optional<std::string> takeAttachment(WebCall& c, json& m, json& group, json& items) {
    // A mail without an attachment stays without one.
    if (!m.contains("Attachment") || !m["Attachment"].is_object()) return "No attachment to collect";
    json& a = m["Attachment"];
    if (a.value("Acquired", true)) return "No attachment to collect";
    if (expired(c, m)) return "This mail has expired";
    const json gifts = giftsOf(a);
    // The whole attachment is one change of the ledger: all of it fits or none is taken.
    Change all;
    for (const json& g : gifts)
        if (!all.merge(changeOf(rewardOfGift(g)))) return "The attachment does not fit";
    if (const auto r = c.store.apply(c.userId, all); !r) return "The attachment does not fit: " + r.reason;
    for (const json& g : gifts) {
        if (num(a, "Type") == 1)
            items.push_back({{"Id", num(g, "GiveItemParam1")}, {"Count", num(g, "GiveItemCount")}});
        else
            group.push_back(g);
    }
    a["Acquired"] = true;
    return std::nullopt;
}

json attachmentAnswer(const json& group, const json& items) {
    return ok({{"Attachment", {{"PackageItemsGroup", group}, {"ItemsGroup", items}}}});
}

json mailList(WebCall& c) {
    return mailsOf(c);
}

json mailListDelete(WebCall& c) {
    json kept = json::array();
    for (const json& m : mailsOf(c)) {
        const bool pending = !m.value("Attachment", json::object()).value("Acquired", true);
        if (!m.value("Readed", false) || pending) kept.push_back(m);
    }
    c.web()["Mails"] = kept;
    return ok();
}

json mailAttachments(WebCall& c) {
    json group = json::array(), items = json::array();
    bool any = false;
    for (size_t i = 0; i < mailsOf(c).size(); ++i) any = !takeAttachment(c, mailsOf(c)[i], group, items) || any;
    if (!any) return refusal("No attachment to collect");
    return attachmentAnswer(group, items);
}

json mailAttachment(WebCall& c) {
    const int64_t id = c.pathValue("MailId");
    if (!mailAt(c, id)) return refusal("No such mail");
    json group = json::array(), items = json::array();
    if (const auto refused = takeAttachment(c, *mailAt(c, id), group, items)) return refusal(*refused);
    (*mailAt(c, id))["Readed"] = true;
    return attachmentAnswer(group, items);
}

json mailRead(WebCall& c) {
    json* m = mailAt(c, c.pathValue("MailId"));
    if (!m) return refusal("No such mail");
    (*m)["Readed"] = true;
    return ok();
}

json mailReadAll(WebCall& c) {
    for (json& m : mailsOf(c)) m["Readed"] = true;
    return ok();
}

json mailDetail(WebCall& c) {
    json* m = mailAt(c, c.integer("MailId"));
    return m ? ok({{"Mail", *m}}) : refusal("No such mail");
}

json mailDelete(WebCall& c) {
    json& mails = mailsOf(c);
    for (size_t i = 0; i < mails.size(); ++i) {
        if (num(mails[i], "Id") == c.integer("MailId")) {
            mails.erase(i);
            return ok();
        }
    }
    return refusal("No such mail");
}

}  // namespace

void addMailHandlers(WebHandlers& h) {
    at(h, WebApi::MailList) = mailList;
    at(h, WebApi::MailListDelete) = mailListDelete;
    at(h, WebApi::MailAttachments) = mailAttachments;
    at(h, WebApi::MailAttachment) = mailAttachment;
    at(h, WebApi::MailRead) = mailRead;
    at(h, WebApi::MailReadAll) = mailReadAll;
    at(h, WebApi::MailDetail) = mailDetail;
    at(h, WebApi::MailDelete) = mailDelete;
}

}  // namespace sim::webapi
