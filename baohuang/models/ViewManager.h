#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {
class Node;
}

namespace baohuang {

// The roles under which table views find one another. The values are what
// the layers store and look up; two of them have always been spelled oddly
// (Game_SETTING, "GAME_ENDCATD") and stay so.
namespace ViewKey {
inline constexpr const char* GAME_BOXRESULT = "GAME_BOXRESULT";
inline constexpr const char* GAME_CARD = "GAME_CARD";
inline constexpr const char* GAME_CHAT = "GAME_CHAT";
inline constexpr const char* GAME_CLOCK = "GAME_CLOCK";
inline constexpr const char* GAME_ENDCARD = "GAME_ENDCATD";
inline constexpr const char* GAME_INFO = "GAME_INFO";
inline constexpr const char* GAME_OUTPUT = "GAME_OUTPUT";
inline constexpr const char* GAME_RESULT = "GAME_RESULT";
inline constexpr const char* GAME_SCENE = "GAME_SCENE";
inline constexpr const char* GAME_SET = "GAME_SET";
inline constexpr const char* GAME_TIPS = "GAME_TIPS";
// The box table banner's own tip, apart from the play layer's.
inline constexpr const char* GAME_BOX_TIPS = "GAME_BOX_TIPS";
inline constexpr const char* GAME_USERINFO = "GAME_USERINFO";
inline constexpr const char* Game_SETTING = "GAME_SETTING";
inline constexpr const char* PLAYER_STATE = "PLAYER_STATE";
}  // namespace ViewKey

// The live table views by role, one registry per table visit. A view stores
// itself when it enters the stage and clears its key when it leaves; the
// registry holds views weakly, so a view that is gone is never handed out.
class ViewManager {
public:
    // The visit's registry (module "baohuang.models.ViewManager"), made on
    // the first call of the visit.
    static std::shared_ptr<ViewManager> getInstance();

    // A null view removes the entry.
    void setView(const std::string& key, const std::shared_ptr<engine::Node>& view);
    std::shared_ptr<engine::Node> getView(const std::string& key) const;
    template <typename T>
    std::shared_ptr<T> getView(const std::string& key) const {
        return std::dynamic_pointer_cast<T>(getView(key));
    }
    size_t size() const { return _views.size(); }

private:
    std::map<std::string, std::weak_ptr<engine::Node>> _views;
};

}  // namespace baohuang
