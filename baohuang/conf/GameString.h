#pragma once

#include <array>
#include <string_view>

namespace baohuang {

// The card game's own user-facing texts. The punctuation is part of each
// text: some end in ASCII marks, others in full-width ones.
struct GameString {
    static constexpr std::string_view STRING_34 = "是否返回游戏大厅?";
    static constexpr std::string_view STRING_35 = "游戏正在进行中，不能退出！";
    static constexpr std::string_view STRING_36 = "是否退出当前房间？";
    static constexpr std::string_view STRING_40 = "分享成功!";
    static constexpr std::string_view STRING_41 = "分享失败！";
    static constexpr std::string_view STRING_42 = "分享取消！";
    static constexpr std::string_view STRING_50 = "Vesk惯蛋";
    static constexpr std::string_view STRING_51 =
        "在手机上也能玩惯蛋啦，一起约战Vesk游戏中心吧！还能赢取话费等实物奖励哦~";
    static constexpr std::string_view STRING_52 = "说点什么吧";
    static constexpr std::string_view STRING_53 = "包厢房不能托管！";
    static constexpr std::string_view STRING_54 = "升%d级";
    static constexpr std::string_view STRING_55 = "有玩家不同意解散包厢";
    static constexpr std::string_view STRING_56 = "4人都同意解散包厢";
    static constexpr std::string_view STRING_57 = "是否申请解散房间？";
    static constexpr std::string_view STRING_60 = "返回大厅您的包厢会保留10分钟哦！";
    // The own auto-play cover: what covers the hand, and how it ends.
    static constexpr std::string_view STRING_TUOGUAN = "托管中";
    static constexpr std::string_view STRING_TUOGUAN_TAP = "点击任意处取消托管";

    static constexpr std::string_view STRING_FRAME_TABLE_LESSTHANROOMMINSCORE = "您的金蛋不足，是否马上补充？";
    static constexpr std::string_view STRING_FRAME_TABLE_GREATERTHANROOMMAXSCORE = "超出房间最大限制,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_TABLE_LOCK_WEALTH_FAILURE =
        "游戏币锁定失败,请确定是否在其他地方使用游戏币.";
    static constexpr std::string_view STRING_FRAME_TABLE_PLAYER_LEFT = "有用户离开,本桌解散.";
    static constexpr std::string_view STRING_FRAME_TABLE_MIN_ROUND_COMPLETED = "您已打满规定局数,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_TABLE_LESSTHANROOMMINROUND =
        "您的局数少于房间最小限制,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_TABLE_GREATERTHANROOMMAXROUND =
        "您的局数超过房间最大限制,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_TABLE_LESSTHANTABLEMINSCORE =
        "您的积分少于桌子最小限制,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_TABLE_GREATERTHANTABLEMAXSCORE =
        "您的积分超出桌子最大限制,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_NOT_SUITFORTABLE = "您的队友不符合入座条件，请您重新选择！";
    static constexpr std::string_view STRING_FRAME_SIT_DOWN_ERR_NO_PLAY_WEALTH_RIGHT =
        "您无法在金蛋场内游戏，如有疑问请与我们客服$CustomerService$联系！";
    static constexpr std::string_view STRING_FRAME_TABLE_NO_PLAY_RIGHT = "您失去了游戏权限,自动离开桌子.";
    static constexpr std::string_view STRING_FRAME_NOT_STARTFORTIME =
        "您长时间未开始游戏，系统请你离开座位，休息一下！";
    static constexpr std::string_view STRING_FRAME_BOX_CLOSE = "游戏房间关闭，请您选择其他房间进行游戏，谢谢！";
    static constexpr std::string_view STRING_FRAME_BOX_TABLE_PREDISMISS = "包厢提前解散";
    static constexpr std::string_view STRING_FRAME_BOX_ISKICKEDB_UNKNOWN = "未知原因,您被踢出房间";
    static constexpr std::string_view STRING_FRAME_KICKED_OUT_BY_SYSTEM = "您被系统要求离开桌子.";

    // Texts for the item-use result codes 1, 2 and 3.
    static constexpr std::array<std::string_view, 3> STRING_USE_ITEM = {"", "您的金蛋不足，补充点再试试吧",
                                                                        "道具不存在"};

    // The text of a key, or nullptr for a key the table does not hold.
    static const std::string_view* get(std::string_view key);
    // The text for item-use result n (1..3), or nullptr when there is none.
    static const std::string_view* useItemText(int n);
};

}  // namespace baohuang
