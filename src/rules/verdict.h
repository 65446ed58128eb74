#pragma once

// Check, mate and stalemate verdicts on a freshly made position, and the pre-selection of
// pieces that may answer a check.

#include "rules/position.h"

#include <cstdint>
#include <string>

namespace rules {

// Verdict codes of JudgePosition.
namespace VerdictCode {
constexpr int Check = 1;
constexpr int Mate = 2;
constexpr int Stalemate = 3;
constexpr int None = 4;
} // namespace VerdictCode

// Sound levels a verdict raises (0 none).
constexpr int SoundCheck = 3;
constexpr int SoundGameEnd = 4;

// Result texts of the verdict.
inline constexpr const char* MateText = " MATT";
inline constexpr const char* StalemateText = " PATT";

// What a verdict decides about a position.
struct Verdict {
    int code = VerdictCode::None;
    bool checkSign = false; // "+" belongs after the move text
    std::string resultText; // " MATT", " PATT" or empty
    int soundLevel = 0; // 0, SoundCheck or SoundGameEnd
    std::uint8_t resultCode = 0; // the node's `result` after the verdict
};

// Judges the side to move: mate (result 5 when white is mated, 4 when black is), stalemate
// (9 white to move, 8 black to move), check, or none; other verdicts keep the node's result.
// Mate and stalemate are decided with legal moves (those of LegalMoves), so a side whose
// only movable pieces are pinned is stalemated. A king square off the board means no king:
// never in check, and without other moves stalemated.
Verdict JudgePosition(const PositionNode& node);

// Records a verdict: writes node.result, appends "+" to the move text when due, and pads it.
void ApplyVerdict(const Verdict& verdict, PositionNode& node, std::string& moveText);

// While the side to move is in check: tells whether the piece on `picked` could take part in
// answering it (king with a safe non-castling step; capture of a single checker, also en
// passant; blocking a line check by a piece or a pawn step). A pre-selection only: pins are
// left to MakeMove. Not in check (or no king on the board): true. Off-board `picked`: false.
bool CanAnswerCheck(const PositionNode& node, SquareCode picked);

// Tells whether the user may pick up the piece on `picked`: not when the side to move is in
// check and the piece cannot answer it.
bool MayPickUp(const PositionNode& node, SquareCode picked);

} // namespace rules
