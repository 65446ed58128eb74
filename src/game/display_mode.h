#pragma once

namespace game {

// How the board shows a position again: what the move list and the status line beside the
// board take from it.
enum class DisplayMode {
    AppendMove, // a move was made or received: it goes into the list
    SideLabel, // the status line names the side to move
    RedrawOnly, // the board alone
    SolutionListing, // a move of a running solution, in the listing's layout
};

} // namespace game
