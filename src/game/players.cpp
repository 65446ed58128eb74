/*
 * Decides who moves for each colour and which rule draws apply. Seats holds non-owning pointers to
 * seated players and falls back to its own PersonAtBoard for an empty seat, so ToMove and
 * BoardTakesInput always yield a player. DrawByRule checks the current node for too little
 * material, then the half-move clock, then threefold repetition over the history up to that node.
 * NamePlayers and Orient write names, formatted clocks and orientation into the state.
 */
#include "game/players.h"

#include "files/game_header.h"
#include "game/clock_text.h"
#include "game/game_core.h"
#include "rules/move_counters.h"

#include <algorithm>
#include <cstring>

namespace game {

void Seats::Seat(Colour colour, const Player& player)
{
    (colour == Colour::White ? m_white : m_black) = &player;
}

void Seats::Clear() { m_white = m_black = nullptr; }

const Player& Seats::Of(Colour colour) const
{
    const Player* seated = colour == Colour::White ? m_white : m_black;
    return seated ? *seated : m_person;
}

const Player& Seats::ToMove(const ModeRunState& state) const
{
    if (!state.game.history)
        return m_person;
    return Of(
        state.game.history->Current().sideToMove == rules::White ? Colour::White : Colour::Black);
}

namespace {

bool SamePosition(const rules::PositionNode& a, const rules::PositionNode& b)
{
    // Move counters are left out, so the same position reached at different move numbers counts as
    // a repeat.
    return std::memcmp(a.board, b.board, sizeof a.board) == 0 && a.sideToMove == b.sideToMove
        && a.castleWhiteShort == b.castleWhiteShort && a.castleWhiteLong == b.castleWhiteLong
        && a.castleBlackShort == b.castleBlackShort && a.castleBlackLong == b.castleBlackLong
        && a.epSquare == b.epSquare;
}

bool CannotMate(const rules::PositionNode& node)
{
    int minors = 0;
    int bishopSquareColours = 0; // bit 0: a bishop on a dark square, bit 1: on a light one
    for (int index = 0; index < 64; ++index) {
        const int piece = node.board[index];
        const int kind = piece < 0 ? -piece : piece;
        if (kind == rules::Empty || kind == rules::King)
            continue;
        if (kind != rules::Bishop && kind != rules::Knight)
            return false;
        ++minors;
        if (kind == rules::Bishop)
            bishopSquareColours |= 1 << ((index / 8 + index % 8) % 2);
        else
            bishopSquareColours |= 4;
    }
    // A lone minor piece, or bishops all on squares of one colour.
    return minors <= 1 || bishopSquareColours == 1 || bishopSquareColours == 2;
}

} // namespace

std::optional<RuleDraw> DrawByRule(const rules::GameHistory& history)
{
    const std::size_t now = history.CurrentIndex();
    const rules::PositionNode& current = history.At(now);
    if (CannotMate(current))
        return RuleDraw::InsufficientMaterial;
    if (rules::CountersAt(history, now).halfMoveClock >= 100)
        return RuleDraw::FiftyMoves;
    int seen = 0;
    // The current node is counted too, so three means two earlier matches.
    for (std::size_t index = 0; index <= now; ++index)
        if (SamePosition(history.At(index), current))
            ++seen;
    if (seen >= 3)
        return RuleDraw::Repetition;
    return std::nullopt;
}

std::string RuleDrawText(RuleDraw draw)
{
    switch (draw) {
    case RuleDraw::Repetition:
        return "Döntetlen - háromszori ismétlés";
    case RuleDraw::FiftyMoves:
        return "Döntetlen - 50 lépés ütés és gyaloglépés nélkül";
    case RuleDraw::InsufficientMaterial:
        return "Döntetlen - nincs elég anyag a mattra";
    }
    return "Döntetlen";
}

void GameCore::NamePlayers(const std::string& serverName, const std::string& clientName,
    int serverSeconds, int clientSeconds)
{
    files::GameHeader& header = m_state.game.gameHeader;
    files::TextFieldWriter(serverName, header.serverName);
    files::TextFieldWriter(clientName, header.clientName);
    files::TextFieldWriter(FormatClock(serverSeconds), header.serverClock);
    files::TextFieldWriter(FormatClock(clientSeconds), header.clientClock);
}

void GameCore::Orient(bool whiteAtBottom) { m_state.board.WhiteAtBottom = whiteAtBottom; }

} // namespace game
