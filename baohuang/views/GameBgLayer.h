#pragma once

#include <memory>
#include <optional>
#include <string>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace baohuang {

// The table's background, with the table theme the player wears laid over it.
class GameBgLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameBgLayer.csb";
    static constexpr int TAG_THEME = 4097;

    static std::shared_ptr<GameBgLayer> create() { return CCSLayerLoaderBase::create<GameBgLayer>(); }
    const char* getTypeName() const override { return "GameBgLayer"; }

    void updateTheme();
    // The theme layout applied, if any.
    const std::optional<std::string>& theme() const { return _theme; }

protected:
    GameBgLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void applyTheme(const std::string& layout);

    std::shared_ptr<engine::Node> _layoutTheme;
    std::optional<std::string> _theme;
};

}  // namespace baohuang
