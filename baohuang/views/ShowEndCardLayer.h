#pragma once

#include <array>
#include <memory>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}

namespace baohuang {

class OutCardView;

// The remaining cards of every seat after a round (module
// "baohuang.views.ShowEndCardLayer"), until the next round, ready or change
// table.
class ShowEndCardLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/ShowEndCardLayer.csb";

    static std::shared_ptr<ShowEndCardLayer> create() { return CCSLayerLoaderBase::create<ShowEndCardLayer>(); }
    const char* getTypeName() const override { return "ShowEndCardLayer"; }

    // The row of a view (0 own, at the bottom).
    const std::shared_ptr<OutCardView>& row(int view) const { return _rows.at(view); }
    void hideRows();

protected:
    ShowEndCardLayer() = default;
    friend class CCSLayerLoaderBase;

    void onMemberAsigned() override;
    void onNodeLoaded() override;
    void registEvent() override;
    void unregistEvent() override;

private:
    void onGameResult(engine::EventCustom*);
    void onHide(engine::EventCustom*);

    std::array<std::shared_ptr<OutCardView>, 5> _rows;
    bool _eventsAdded = false;
};

}  // namespace baohuang
