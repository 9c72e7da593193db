#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/Records.h"

// The login road's decisions, kept out of the screens so each can be checked
// by a table: which buttons show and where, which automatic login runs, what
// a guest registration answer leads to, where a login success goes, and how
// the account chooser orders its rows.
namespace hall::LoginRules {

// --- Login buttons -----------------------------------------------------------

struct ButtonFlags {
    bool showLoginBtn = false;  // CONFIG_BOOL_SHOW_LOGIN_BTN
    bool has3rdLogin = false;   // the user plug-in offers a third-platform login
    bool showWechat = false;    // CONFIG_BOOL_SHOW_WECHAT
    bool showGuest = false;     // CONFIG_BOOL_SHOW_GUEST
    bool govExamine = false;    // CONFIG_BOOL_GOVEXAMINE
    bool windows = false;
    float screenWidth = 1364;
};

// One button: hidden, shown where the layout put it, or shown at x.
struct ButtonPlace {
    bool visible = false;
    std::optional<float> x;  // nothing: the layout's own x
};
struct ButtonLayout {
    ButtonPlace guest, account, third;
};

// The counted buttons cut the screen into equal columns, left to right guest,
// account, third-platform; with none counted the account button stands alone
// where the layout puts it.
ButtonLayout layoutButtons(const ButtonFlags& f);

// --- Automatic login ------------------------------------------------------------

enum class AutoLogin { ThirdPlatform, MobileToken, SavedAccount, Nothing };

// The first road that holds, in order: a third-platform token of the last
// login (only with a third-platform plug-in), a mobile token of the last
// login, any saved account.
AutoLogin chooseAutoLogin(bool has3rdLogin, const std::optional<native::AccountRecord>& last, bool anySaved);

// A saved token is still good while its expiry is not earlier than now; one
// that expires this very second is still used.
bool tokenStillValid(int64_t expireSeconds, int64_t nowSeconds);

// --- Guest registration answer ---------------------------------------------------

struct GuestAnswer {
    enum Kind { OfferAccounts, LoginWithDeviceId, Toast } kind = Toast;
    nlohmann::json accounts;  // OfferAccounts: the UserInfos list
    std::string toast;        // Toast: the text to show (a ClientString text already)
};
GuestAnswer readGuestRegister(bool ok, const nlohmann::json& data);

// A refusal's own message when it has one, else the screen's fixed text.
std::string refusalText(const nlohmann::json& data, const std::string& fallbackKey);
// Fields of a server answer read without trusting their types: a text field
// that is missing or not a text is "", an id that is not a whole number 0.
std::string textOf(const nlohmann::json& record, const char* key);
int64_t idOf(const nlohmann::json& record, const char* key);

// --- After a login success ------------------------------------------------------

// The module name of the next scene; nothing leaves the login scene in place.
std::optional<std::string> nextSceneAfterLogin(uint32_t uiBehave, int lastHallScene);

// --- Account chooser ------------------------------------------------------------

struct ChooserRow {
    nlohmann::json account;
    bool enabled = false;
};
// Accounts that may log in (LoginRight 1) go to the top as they come, each
// later one above the earlier; the others follow at the bottom in list order.
std::vector<ChooserRow> orderChooserRows(const nlohmann::json& accounts);

// --- Saved-password mask ------------------------------------------------------

// What the password box sends. The mask is a state: set when a saved record
// fills the box, cleared by any edit of the box. The box's text never decides,
// so a typed "*******" is a typed password like any other.
class SavedPassword {
public:
    static constexpr const char* kMask = "*******";

    void fillFromSaved(std::string keptForm) {
        _kept = std::move(keptForm);
        _masked = !_kept.empty();
    }
    void edited() { _masked = false; }
    void clear() {
        _kept.clear();
        _masked = false;
    }
    bool masked() const { return _masked; }
    // The kept form to send for the text in the box; keepTyped turns a typed
    // text into its kept form.
    template <typename F>
    std::string toSend(const std::string& boxText, F keepTyped) {
        if (_masked) return _kept;
        _kept = keepTyped(boxText);
        return _kept;
    }

private:
    std::string _kept;
    bool _masked = false;
};

// --- Guest client key ------------------------------------------------------------

// The key a device registers with: its device id alone. Serials derived from
// network addresses are left out; they identify the hardware to the server.
std::string guestClientKey(const std::string& deviceId);

}  // namespace hall::LoginRules
