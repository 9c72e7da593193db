#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "hall/uibehave_3/ui/rewards/TaskLayer.h"

namespace baohuang {

// The task centre at the card table: a claim marks its row in place instead
// of reloading the list, and keeps the table's task copy current so the
// treasure box follows.
class GameTaskLayer : public hall::TaskLayer {
public:
    static constexpr const char* kClaimedImg = "images/Task3/getted_text.png";

    static std::shared_ptr<GameTaskLayer> create() { return hall::DialogBase::create<GameTaskLayer>(std::nullopt); }
    const char* getTypeName() const override { return "GameTaskLayer"; }

    void handleQuestReward(bool ok, const nlohmann::json& answer) override;
};

}  // namespace baohuang
