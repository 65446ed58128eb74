#pragma once

// The messages the server and the client exchange, as types. Text fields hold UTF-8; on the
// wire they are code page 1250. Clock fields keep the eight characters as they came, so a
// receiver can tell a malformed clock from a real one.
//
// Layouts (positions from 1, "hh:mm:ss" a clock, [b] a byte as two letters 0x40 + nibble):
//
// Colours travel as letters: V white, S black.
//
//  wire                              sender  type
//  N + marker + nickname             client  Login
//  N1 + nickname                     server  NamesAgreed
//  N2 + nickname                     server  NamesClashed
//  S + V|S                           server  ColourChange       (the client's colour)
//  SVT + V|S                         server  ColourReset        (the client's colour)
//  Start                             server  StartGame
//  FStart                            server  TransferStart
//  F + 88 [b]                        server  TransferRecord     (177 characters)
//  FEnde + file name                 server  TransferEnd
//  G + marker                        client  TransferAck
//  G + marker + Ende                 client  TransferComplete
//  L + V|S [result][from][to][piece] + notation(7) + clock + result text
//                                    both    Move               (25, or 30 with " MATT"/" PATT")
//  M + text                          both    Chat
//  Z1 + V|S [result] + clock         client  GameEndConfirmed   (13)
//  Z2 + V|S [result] + clock         both    ResultDeclared     (13)
//  Z3 + V|S [result] + clock + name  server  GameSaved
//  XI | XN                           server  MateWatchSwitch

#include "game/player_colour.h"
#include "rules/position.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace net {

using game::Colour;

struct Login {
    std::string nickname;
    friend bool operator==(const Login&, const Login&) = default;
};
struct NamesAgreed {
    std::string serverNickname;
    friend bool operator==(const NamesAgreed&, const NamesAgreed&) = default;
};
struct NamesClashed {
    std::string serverNickname;
    friend bool operator==(const NamesClashed&, const NamesClashed&) = default;
};
struct ColourChange {
    Colour clientColour = Colour::Black;
    friend bool operator==(const ColourChange&, const ColourChange&) = default;
};
struct ColourReset {
    Colour clientColour = Colour::Black;
    friend bool operator==(const ColourReset&, const ColourReset&) = default;
};
struct StartGame {
    friend bool operator==(const StartGame&, const StartGame&) = default;
};
struct TransferStart {
    friend bool operator==(const TransferStart&, const TransferStart&) = default;
};
struct TransferRecord {
    rules::NodeBytes bytes {};
    friend bool operator==(const TransferRecord&, const TransferRecord&) = default;
};
struct TransferEnd {
    std::string fileName;
    friend bool operator==(const TransferEnd&, const TransferEnd&) = default;
};
struct TransferAck {
    friend bool operator==(const TransferAck&, const TransferAck&) = default;
};
struct TransferComplete {
    friend bool operator==(const TransferComplete&, const TransferComplete&) = default;
};
struct Move {
    Colour mover = Colour::White;
    std::uint8_t result = 0;
    rules::SquareCode from = 0;
    rules::SquareCode to = 0;
    // Signed code on `to` after the move; a promotion's new piece.
    std::int8_t piece = 0;
    // Exactly seven characters, space-padded.
    std::string moveText;
    std::string clock;
    // " MATT", " PATT" or empty.
    std::string resultText;
    friend bool operator==(const Move&, const Move&) = default;
};
struct Chat {
    std::string text;
    friend bool operator==(const Chat&, const Chat&) = default;
};
struct GameEndConfirmed {
    Colour colour = Colour::White;
    std::uint8_t result = 0;
    std::string clock;
    friend bool operator==(const GameEndConfirmed&, const GameEndConfirmed&) = default;
};
struct ResultDeclared {
    Colour colour = Colour::White;
    std::uint8_t result = 0;
    std::string clock;
    friend bool operator==(const ResultDeclared&, const ResultDeclared&) = default;
};
struct GameSaved {
    Colour colour = Colour::White;
    std::uint8_t result = 0;
    std::string clock;
    std::string fileName;
    friend bool operator==(const GameSaved&, const GameSaved&) = default;
};
struct MateWatchSwitch {
    bool on = false;
    friend bool operator==(const MateWatchSwitch&, const MateWatchSwitch&) = default;
};

using Message = std::variant<Login, NamesAgreed, NamesClashed, ColourChange, ColourReset, StartGame,
    TransferStart, TransferRecord, TransferEnd, TransferAck, TransferComplete, Move, Chat,
    GameEndConfirmed, ResultDeclared, GameSaved, MateWatchSwitch>;

// Which role sent a text: the same first letter means different things in each direction.
enum class Sender { Server, Client };

} // namespace net
