#pragma once

namespace native {

// The sub-opcodes of the table protocol's game packets, as both ends speak
// them: the card game's client and the simulated table server.
struct TableOpcodes {
    // Client to server.
    static constexpr int SUB_C_SHORT_MSG = 1;
    static constexpr int SUB_C_DELEGATE = 2;
    static constexpr int SUB_C_OUT_CARD = 3;
    static constexpr int SUB_C_PASS = 4;
    static constexpr int SUB_C_ASCEND = 5;
    static constexpr int SUB_C_PROTECT_REVOLT = 6;
    static constexpr int SUB_C_KICK = 7;

    // The init packet that asks for the scene packet.
    static constexpr int SUB_C_INIT = 1000;

    // Server to client; there is no 215.
    static constexpr int SUB_S_GAME_START = 201;
    static constexpr int SUB_S_SHORT_MSG = 202;
    static constexpr int SUB_S_TUO_GUAN = 203;
    static constexpr int SUB_S_OUT_CARD = 204;
    static constexpr int SUB_S_PASS = 205;
    static constexpr int SUB_S_GAME_END = 206;
    static constexpr int SUB_S_UPDATE_RANK = 207;
    static constexpr int SUB_S_DENGJI = 208;
    static constexpr int SUB_S_PROTECT_REVOLT_RESULT = 209;
    static constexpr int SUB_S_KICK_RESULT = 210;
    static constexpr int SUB_S_PROTECT_REVLOT_SINGLE = 211;
    static constexpr int SUB_S_GAME_PLAY = 212;
    static constexpr int SUB_S_GUARD_INFO = 213;
    static constexpr int SUB_S_REVOLT_SINGLE = 214;
    static constexpr int SUB_S_ALL_USE_TOOL = 216;
};

}  // namespace native
