// How the resource-file fuzz target reads its input: the first byte picks the
// reader, the second the table (or the variant); the rest is the file. The
// seed generator writes its seeds in the same numbering.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "hall/uibehave_3/config/ConfigMgr.h"

namespace fuzzsupport {

// These numbers are stored as the first byte of each saved input. Renumbering sends existing seeds
// to a different reader, so a new one belongs after the last.
enum ResourceReader : uint8_t {
    kHallTable = 0,
    kHallHelpers = 1,
    kHallUserFiles = 2,
    kNativeIni = 3,
    kDeviceStore = 4,
    kAccountStore = 5,
    kNativeXml = 6,
    kEngineFiles = 7,
    // Must stay one above the highest reader, because the target takes the first byte modulo this
    // value. A reader added without its own case there would run as engine files.
    kReaderCount = 8,
};

// The hall's resource tables, each with the getter that reads it.
struct HallTable {
    // Relative to res/: the target writes the fuzzed file under this path, and the seed generator
    // reads the real one from it.
    const char* path;
    // Results are dropped inside the lambdas; the call is there to run the parsing.
    std::function<void(hall::ConfigMgr&)> read;
};

inline const std::vector<HallTable>& hallTables() {
    using M = hall::ConfigMgr;
    // The position in this list is the table's number in saved inputs. Inserting or removing an
    // entry shifts the later ones, and a new size also changes what picks beyond the list's end
    // select: 144 gives entry 0 with 24 tables but entry 19 with 25.
    static const std::vector<HallTable> t{
        {"signin/signin.json", [](M& m) { m.getSignInJson(); }},
        {"config/ShareInfo.json", [](M& m) { m.getShareInfo(); }},
        {"award/award.json", [](M& m) { m.getAwardJson(); }},
        {"config/popup.json", [](M& m) { m.getPopupJson(); }},
        {"recharge/newRechargeEx.json", [](M& m) { m.getRechargeJson(); }},
        {"recharge/newRecharge.json", [](M& m) { m.getRechargeJson(); }},
        {"recharge/newDiamond.json", [](M& m) { m.getDiamondJson(); }},
        {"recharge/first_recharge.json", [](M& m) { m.getFirstRechargeJson(); }},
        {"lottery/lottery.json", [](M& m) { m.getLotteryJson(); }},
        {"lottery/approach.json", [](M& m) { m.getApproachJson(); }},
        {"prize/prizes.json", [](M& m) { m.getPrizeJson(); }},
        {"activities/uibehave_3/activities.json", [](M& m) { m.getActivityJson(); }},
        {"lottery/collection_lottery.json", [](M& m) { m.getCollectionLotteryJson(); }},
        {"images/addin/hall/extra_activity/extra_activity.json", [](M& m) { m.getExtraActivityJson(); }},
        {"plugin/pluginlistEx.json",
         [](M& m) {
             // Both button lists are asked for, so one input runs both getters over the same file.
             m.getTopBtnsJson();
             m.getBottomBtnsJson();
         }},
        {"plugin/pluginlist.json",
         [](M& m) {
             m.getTopBtnsJson();
             m.getBottomBtnsJson();
         }},
        {"config/face.json", [](M& m) { m.getFaceJson(); }},
        {"config/Geography.json", [](M& m) { m.getGeographyJson(); }},
        {"recharge/vbEx.json", [](M& m) { m.getVBJson(); }},
        {"recharge/vb.json", [](M& m) { m.getVBJson(); }},
        {"recharge/black_pay_channel.json", [](M& m) { m.getBlackPayChannelJson(); }},
        {"hallAds/ads.json", [](M& m) { m.getAdsJson(); }},
        {"recharge/activity_recharge.json", [](M& m) { m.getActivityRechargeJson(); }},
        {"config/config.ini",
         [](M& m) {
             // The file is loaded before the password getter is called, so the getter runs after
             // the fuzzed settings were read.
             m.loadConfig();
             m.defaultBankPassword();
         }},
    };
    return t;
}

}  // namespace fuzzsupport
