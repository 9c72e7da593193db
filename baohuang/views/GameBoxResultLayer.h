#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}

namespace baohuang {

// The private box's total result, with a screenshot to share and the way
// back to the hall.
class GameBoxResultLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameBoxResultLayer.csb";
    // One fixed file in the writable folder, replaced at every share.
    static constexpr const char* kShareFile = "gd_total_result.jpg";

    static std::shared_ptr<GameBoxResultLayer> create() { return CCSLayerLoaderBase::create<GameBoxResultLayer>(); }
    const char* getTypeName() const override { return "GameBoxResultLayer"; }

    static std::string shareFilePath();
    void onShareBtnClick();
    void onExitBtnClick();

    void onEnter() override;
    void onExit() override;

protected:
    GameBoxResultLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void onGameResult(engine::EventCustom*);
    void onShowBoxResult(engine::EventCustom*);
    void fillRow(int n, const std::string* face, const std::string* name, const int64_t* total);
    bool saveScreenshot(const std::string& path);
    void share(const std::string& path);

    struct Result {
        std::map<int, std::string> names;
        std::map<int, std::string> faces;
        std::vector<int64_t> totals;
    } result;
};

}  // namespace baohuang
