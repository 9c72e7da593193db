#include <gtest/gtest.h>

#include "baohuang/models/core/Card.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/models/pkui/CardDef.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {
namespace {

TEST(CardCode, SuitAndValueOfEdgeCodes) {
    struct Case {
        int code, color, value;
    };
    for (const Case c :
         {Case{0x6E, 96, 14}, Case{0, 0, 0}, Case{255, 240, 15}, Case{0x5F, 80, 15}, Case{0x11, 16, 1}}) {
        EXPECT_EQ(Card::color(c.code), c.color) << c.code;
        EXPECT_EQ(Card::value(c.code), c.value) << c.code;
        EXPECT_EQ(CardDef::color(c.code), c.color) << c.code;
        EXPECT_EQ(CardDef::value(c.code), c.value) << c.code;
    }
    EXPECT_EQ(CardDef::make(80, 14), CardDef::CARD_BJOKER);
    EXPECT_EQ(CardDef::make(80, 15), CardDef::CARD_RJOKER);
    EXPECT_EQ(Card::COLOR_NULL, 0);
    EXPECT_EQ(CardDef::COLOR_NULL, -1);
    EXPECT_EQ(GameShare::CARD_TYPE_NULL, GameShare::USER_RANK_NULL);
}

TEST(GameShare, ChatPhrasesAreNumberedFromOne) {
    EXPECT_EQ(GameShare::chatStringAt(1), "等的都快睡着了");
    EXPECT_EQ(GameShare::chatStringAt(11), "逃哪里去~~");
    EXPECT_EQ(GameShare::chatStringAt(0), "");
    EXPECT_EQ(GameShare::chatStringAt(12), "");
}

TEST(GameDefine, KickCodesNameTheirTexts) {
    EXPECT_EQ(GameDefine::kickTextKey(1), "STRING_FRAME_TABLE_LESSTHANROOMMINSCORE");
    EXPECT_EQ(GameDefine::kickTextKey(10), "STRING_FRAME_NOT_SUITFORTABLE");
    EXPECT_EQ(GameDefine::kickTextKey(15), "STRING_FRAME_BOX_TABLE_PREDISMISS");
    EXPECT_EQ(GameDefine::kickTextKey(255), "STRING_FRAME_BOX_ISKICKEDB_UNKNOWN");
    for (int code : {0, 16, 254, -1}) EXPECT_EQ(GameDefine::kickTextKey(code), "STRING_FRAME_KICKED_OUT_BY_SYSTEM");
}

TEST(ConstantModules, AreRegistered) {
    for (const char* name :
         {"baohuang.models.core.Card", "baohuang.models.pkui.CardDef", "baohuang.models.core.GameShare",
          "baohuang.models.core.GameOpcode", "baohuang.models.core.GameDefine"})
        EXPECT_TRUE(engine::ModuleRegistry::instance().exists(name)) << name;
}

}  // namespace
}  // namespace baohuang
