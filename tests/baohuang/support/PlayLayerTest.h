/*
 * Extends PlayLayerFixture so that the layer is already on the scene when a test body starts, and
 * adds queries that read its node tree and card view. No round has been dealt by then; a test
 * starts one itself, for instance by passing kHand to startRound.
 */
#pragma once

// The play layer mounted on a table scene, with a hand that leads and beats.

#include <functional>
#include <string>
#include <vector>

#include "PlayLayerFixture.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameAniLayer.h"
#include "baohuang/views/GameClockNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "native/AppDelegateBase.h"
#include "engine/ui/Text.h"
#include "baohuang/models/VoiceModule.h"
#include "baohuang/views/GameScene.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"

namespace testsupport {

// 3 3 4 7 7 7 10 K: leads of every size, and something over an 8.
inline const std::vector<uint8_t> kHand{0x13, 0x23, 0x14, 0x17, 0x27, 0x37, 0x1A, 0x1D};

class PlayLayerTest : public PlayLayerFixture {
protected:
    void SetUp() override {
        PlayLayerFixture::SetUp();
        // Has to follow the base SetUp, which creates the scene that mount adds the layer to.
        mount();
    }
    bool shown(const char* name) const {
        auto n = layer->rootNode()->seekByName(name);
        // A missing node also gives false, so a false result does not prove that the node exists.
        return n && n->isVisible();
    }
    float groupX() const { return layer->rootNode()->seekByName("node_outcard")->getPositionX(); }
    std::vector<uint8_t> raised() const { return layer->handCardView()->getSelectCard().first; }
};

}  // namespace testsupport
