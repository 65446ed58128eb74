#pragma once

// Who moves at each side of the board. The board's input reaches the game only when the
// player to move is the person at the board; another kind of player (the machine) is one
// class that says it takes no board input and brings its moves itself.

#include "game/mode_run_state.h"
#include "rules/game_history.h"

#include <optional>
#include <string>

namespace game {

class Player {
public:
    virtual ~Player() = default;
    // Whether this player's moves come from the board (the person sitting at it).
    virtual bool TakesBoardInput() const = 0;
};

// The person at the board: every game has one, playing every side not seated otherwise.
class PersonAtBoard final : public Player {
public:
    bool TakesBoardInput() const override { return true; }
};

// The two seats of the board. A seat nobody took is the person's.
class Seats {
public:
    void Seat(Colour colour, const Player& player);
    // Every seat back to the person.
    void Clear();
    const Player& Of(Colour colour) const;
    const Player& ToMove(const ModeRunState& state) const;
    // Whether the board's input may reach the game now.
    bool BoardTakesInput(const ModeRunState& state) const
    {
        return ToMove(state).TakesBoardInput();
    }

private:
    PersonAtBoard m_person;
    const Player* m_white = nullptr;
    const Player* m_black = nullptr;
};

// The draws the rules decide besides stalemate, for the current position of a game:
// threefold repetition, the fifty-move rule, too little material to mate.
enum class RuleDraw { Repetition, FiftyMoves, InsufficientMaterial };
std::optional<RuleDraw> DrawByRule(const rules::GameHistory& history);
// The user's line for such a draw.
std::string RuleDrawText(RuleDraw draw);

} // namespace game
