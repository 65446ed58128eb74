#include "rules/apply_move.h"
#include "rules/attacks.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules_reference.h"
#include "solver/check_reach.h"
#include "solver/genre_solver.h"
#include "solver/solution_tree.h"
#include "solver/solve_genre.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace solver {
namespace {

using testsupport::After;
using testsupport::FromFen;
using testsupport::Moves;

bool Mated(const rules::PositionNode& node)
{
    rules::MoveList list {};
    return rules::LegalMoves(node, list) == rules::NoMovesMated;
}

bool CanMate(const rules::PositionNode& node)
{
    const std::vector<rules::PackedMove> moves = Moves(node);
    return std::any_of(
        moves.begin(), moves.end(), [&](rules::PackedMove m) { return Mated(After(node, m)); });
}

bool Forced(const rules::PositionNode& defender, int k, Genre genre);

// Attacker to move: some move forces the defender to mate within k of its moves.
bool Wins(const rules::PositionNode& attacker, int k, Genre genre)
{
    if (k < 1 || (genre == Genre::Reflex && CanMate(attacker)))
        return false;
    for (const rules::PackedMove m : Moves(attacker)) {
        if (Forced(After(attacker, m), k, genre))
            return true;
    }
    return false;
}

// The defender's moves by the genre's rule: a reflex-mate's defender mates when it can.
std::vector<rules::PackedMove> Choices(const rules::PositionNode& defender, Genre genre)
{
    std::vector<rules::PackedMove> moves = Moves(defender);
    if (genre == Genre::Reflex && CanMate(defender))
        std::erase_if(moves, [&](rules::PackedMove m) { return !Mated(After(defender, m)); });
    return moves;
}

bool Forced(const rules::PositionNode& defender, int k, Genre genre)
{
    const std::vector<rules::PackedMove> moves = Choices(defender, genre);
    if (moves.empty())
        return false;
    for (const rules::PackedMove d : moves) {
        const rules::PositionNode after = After(defender, d);
        if (Mated(after))
            continue;
        if (!Wins(after, k - 1, genre))
            return false;
    }
    return true;
}

int Shortest(const rules::PositionNode& attacker, int k, Genre genre)
{
    for (int m = 1; m <= k; ++m) {
        if (Wins(attacker, m, genre))
            return m;
    }
    return 0;
}

std::set<std::string> Winning(const rules::PositionNode& attacker, int m, Genre genre)
{
    std::set<std::string> moves;
    if (genre == Genre::Reflex && CanMate(attacker))
        return moves;
    for (const rules::PackedMove a : Moves(attacker)) {
        if (Forced(After(attacker, a), m, genre))
            moves.insert(FromToText(a));
    }
    return moves;
}

// Every help-mate line of exactly `plies` moves, as from-to texts.
void HelpLines(
    const rules::PositionNode& node, int plies, std::string line, std::set<std::string>& out)
{
    for (const rules::PackedMove m : Moves(node)) {
        const rules::PositionNode after = After(node, m);
        const std::string next = line + (line.empty() ? "" : " ") + FromToText(m);
        if (plies == 1) {
            if (Mated(after))
                out.insert(next);
        } else {
            HelpLines(after, plies - 1, next, out);
        }
    }
}

std::set<std::string> Texts(const std::vector<std::vector<rules::PackedMove>>& lines)
{
    std::set<std::string> texts;
    for (const auto& line : lines) {
        std::string text;
        for (const rules::PackedMove m : line)
            text += (text.empty() ? "" : " ") + FromToText(m);
        texts.insert(text);
    }
    return texts;
}

std::set<std::string> Texts(const std::vector<rules::PackedMove>& moves)
{
    std::set<std::string> texts;
    for (const rules::PackedMove m : moves)
        texts.insert(FromToText(m));
    return texts;
}

std::set<std::string> Texts(const std::vector<TreeMove>& moves)
{
    std::set<std::string> texts;
    for (const TreeMove& m : moves)
        texts.insert(FromToText(m.move));
    return texts;
}

// A self- or reflex-mate tree's attacker move that wins within k as move `number` of a
// solution of `length`, against the reference; a try leaves its refutations out.
void CheckAttacker(const rules::PositionNode& before, const TreeMove& move, int k, int number,
    int length, Genre genre, const std::set<std::string>& refutations = {})
{
    SCOPED_TRACE(std::to_string(number) + "." + move.text);
    EXPECT_EQ(move.number, number);
    EXPECT_EQ(move.shortMate, number + k - 1 < length);
    const rules::PositionNode after = After(before, move.move);
    if (k >= 2 && !rules::IsInCheck(after)) {
        rules::PositionNode passed = after;
        passed.sideToMove = static_cast<std::int8_t>(-passed.sideToMove);
        passed.epSquare = 0;
        const int threat = Shortest(passed, k - 1, genre);
        EXPECT_EQ(move.zugzwang, threat == 0);
        if (threat > 0) {
            EXPECT_EQ(Texts(move.threat), Winning(passed, threat, genre));
            for (const TreeMove& t : move.threat)
                CheckAttacker(passed, t, threat, number + 1, length, genre);
        }
    }
    std::set<std::string> listed;
    for (const TreeDefence& d : move.defences) {
        SCOPED_TRACE(std::to_string(number) + "..." + d.text);
        EXPECT_TRUE(listed.insert(FromToText(d.move)).second) << "listed twice";
        const rules::PositionNode replied = After(after, d.move);
        EXPECT_EQ(d.mate, Mated(replied));
        if (d.mate) {
            EXPECT_TRUE(d.replies.empty());
            EXPECT_EQ(d.shortMate, number < length);
            continue;
        }
        const int mate = Shortest(replied, k - 1, genre);
        ASSERT_GT(mate, 0) << "a defence that holds out";
        EXPECT_EQ(Texts(d.replies), Winning(replied, mate, genre));
        EXPECT_EQ(d.dual, d.replies.size() > 1);
        for (const TreeMove& r : d.replies)
            CheckAttacker(replied, r, mate, number + 1, length, genre);
    }
    std::set<std::string> every;
    for (const rules::PackedMove d : Choices(after, genre)) {
        if (!refutations.contains(FromToText(d)))
            every.insert(FromToText(d));
    }
    EXPECT_EQ(listed, every);
}

// Keys, whole tree and single-refutation tries of a self- or reflex-mate against the
// reference; returns the reference's length (0: no solution).
int CheckGenre(const std::string& fen, Genre genre, int n)
{
    SCOPED_TRACE(fen + " " + StipulationText({ genre, n }));
    const rules::PositionNode start = FromFen(fen);
    const int length = Shortest(start, n, genre);
    GenreSolver solver(genre, 16);
    const MateOutcome outcome = SolveGenreKeys(solver, start, { genre, n }, true);
    EXPECT_EQ(outcome.length, length);
    EXPECT_EQ(outcome.status, length > 0 ? MateStatus::Solved : MateStatus::NotSolvable);
    if (length > 0) {
        EXPECT_EQ(Texts(outcome.keys), Winning(start, length, genre));
    }
    // Threads sharing the first moves find the same keys; the first key is the first.
    GenreSolver shared(genre, 16);
    const MateOutcome threaded = SolveGenreKeys(shared, start, { genre, n }, true, 3);
    EXPECT_EQ(threaded.keys, outcome.keys);
    EXPECT_EQ(threaded.length, outcome.length);
    GenreSolver firstOnly(genre, 16);
    const MateOutcome first = SolveGenreKeys(firstOnly, start, { genre, n }, false, 3);
    EXPECT_EQ(first.keys.size(), std::min<std::size_t>(outcome.keys.size(), 1));
    if (!first.keys.empty()) {
        EXPECT_EQ(first.keys.front(), outcome.keys.front());
    }
    TreeOptions options;
    options.tries = true;
    GenreSolver treeSolver(genre, 16);
    const SolutionTree tree = BuildGenreTree(treeSolver, start, { genre, n }, options);
    EXPECT_EQ(tree.length, length);
    EXPECT_FALSE(tree.stopped);
    EXPECT_EQ(tree.cut, 0u);
    const int depth = length > 0 ? length : n;
    for (const TreeMove& key : tree.keys)
        CheckAttacker(start, key, depth, 1, depth, genre);
    std::set<std::string> tries;
    if (!(genre == Genre::Reflex && CanMate(start))) {
        for (const rules::PackedMove m : Moves(start)) {
            const rules::PositionNode after = After(start, m);
            if (Forced(after, depth, genre))
                continue;
            std::vector<std::string> refuting;
            for (const rules::PackedMove d : Choices(after, genre)) {
                const rules::PositionNode replied = After(after, d);
                if (!Mated(replied) && !Wins(replied, depth - 1, genre))
                    refuting.push_back(FromToText(d));
            }
            if (refuting.size() == 1)
                tries.insert(FromToText(m));
        }
    }
    std::set<std::string> listed;
    for (const TreeTry& t : tree.tries) {
        listed.insert(FromToText(t.move.move));
        EXPECT_EQ(t.refutations.size(), 1u);
        if (t.refutations.size() == 1)
            CheckAttacker(start, t.move, depth, 1, depth, genre, { FromToText(t.refutations[0]) });
    }
    EXPECT_EQ(listed, tries);
    return length;
}

std::set<std::string> HelpReference(const std::string& fen, int n)
{
    std::set<std::string> lines;
    HelpLines(FromFen(fen), 2 * n, "", lines);
    return lines;
}

// A help-mate's solutions; threads sharing the first moves list the same lines in the same
// order.
std::set<std::string> HelpSolved(const std::string& fen, int n)
{
    GenreSolver solver(Genre::Help, 16);
    const HelpOutcome outcome = SolveHelpMate(solver, FromFen(fen), n, false);
    EXPECT_EQ(
        outcome.status, outcome.solutions.empty() ? MateStatus::NotSolvable : MateStatus::Solved);
    GenreSolver shared(Genre::Help, 16);
    EXPECT_EQ(SolveHelpMate(shared, FromFen(fen), n, false, 3).solutions, outcome.solutions);
    return Texts(outcome.solutions);
}

// Small positions set up at random, White to move with `white` men beside the king, Black with
// `black`, kept where the solver accepts them.
std::vector<std::string> RandomPositions(int count, int white, int black, std::uint32_t seed,
    const std::string& whiteMen = "QRBNP", const std::string& blackMen = "QRBNP")
{
    std::mt19937 random(seed);
    std::vector<std::string> fens;
    while (static_cast<int>(fens.size()) < count) {
        char board[64];
        std::fill(board, board + 64, '.');
        auto place = [&](char piece) {
            for (;;) {
                const int sq = static_cast<int>(random() % 64);
                const bool edge = sq < 8 || sq >= 56;
                if (board[sq] == '.' && !((piece == 'P' || piece == 'p') && edge)) {
                    board[sq] = piece;
                    return;
                }
            }
        };
        place('K');
        place('k');
        for (int i = 0; i < white; ++i)
            place(whiteMen[random() % whiteMen.size()]);
        for (int i = 0; i < black; ++i)
            place(static_cast<char>(blackMen[random() % blackMen.size()] - 'A' + 'a'));
        std::string fen;
        for (int rank = 7; rank >= 0; --rank) {
            int empty = 0;
            for (int file = 0; file < 8; ++file) {
                const char c = board[rank * 8 + file];
                if (c == '.') {
                    ++empty;
                    continue;
                }
                if (empty > 0)
                    fen += std::to_string(empty);
                empty = 0;
                fen += c;
            }
            if (empty > 0)
                fen += std::to_string(empty);
            if (rank > 0)
                fen += '/';
        }
        fen += " w - - 0 1";
        const rules::FenResult parsed = rules::NodeFromFen(fen);
        if (parsed.node && BoardFromNode(*parsed.node, nullptr))
            fens.push_back(fen);
    }
    return fens;
}

TEST(Stipulation, ReadAsProblemistsWriteIt)
{
    struct Case {
        const char* text;
        std::optional<Stipulation> expected;
    };
    const Case cases[] = {
        { "3", Stipulation { Genre::Direct, 3 } },
        { "#3", Stipulation { Genre::Direct, 3 } },
        { "h#2", Stipulation { Genre::Help, 2 } },
        { "s#9", Stipulation { Genre::Self, 9 } },
        { "r#1", Stipulation { Genre::Reflex, 1 } },
        { "h#0", std::nullopt },
        { "s#10", std::nullopt },
        { "x#2", std::nullopt },
        { "h2", std::nullopt },
        { "#", std::nullopt },
        { "h#", std::nullopt },
        { "", std::nullopt },
        { "s# 2", std::nullopt },
        { "-1", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStipulation(c.text), c.expected) << c.text;
    EXPECT_EQ(StipulationText({ Genre::Help, 2 }), "h#2");
    EXPECT_EQ(StipulationText({ Genre::Direct, 3 }), "#3");
}

// Problems with known answers: a promotion, castling, en passant, a stalemate trap.
TEST(GenreSolver, SmallProblemsWithKnownAnswers)
{
    // Help-mates: the side to move begins.
    EXPECT_EQ(
        HelpSolved("7k/8/6K1/8/8/8/8/R7 b - - 0 1", 1), (std::set<std::string> { "h8g8 a1a8" }));
    // A promotion to a queen or a rook mates, after either pawn step.
    EXPECT_EQ(HelpSolved("7k/p4P2/6K1/8/8/8/8/8 b - - 0 1", 1),
        (std::set<std::string> { "a7a6 f7f8q", "a7a6 f7f8r", "a7a5 f7f8q", "a7a5 f7f8r" }));
    // After Black's double step only the en-passant capture opens the rank for the rook.
    EXPECT_EQ(HelpSolved("2N5/2p5/p7/kP5R/8/K7/8/8 b - - 0 1", 1),
        (std::set<std::string> { "c7c6 b5c6", "c7c5 b5c6" }));
    // The long castling mates as the rook's own move does; a wasted pawn move comes first.
    EXPECT_EQ(HelpSolved("8/7p/8/2ppp3/2pkp3/2p1p3/8/R3K3 b Q - 0 1", 1),
        (std::set<std::string> { "h7h6 e1c1", "h7h6 a1d1", "h7h5 e1c1", "h7h5 a1d1" }));

    // Self-mate: only the rook's step to the fourth rank takes both flights and leaves Black
    // the pawn's mate; a check along the h-file lets the king out.
    GenreSolver self(Genre::Self, 16);
    const MateOutcome selfMate
        = SolveGenreKeys(self, FromFen("8/8/8/R7/8/6pk/7p/7K w - - 0 1"), { Genre::Self, 1 }, true);
    EXPECT_EQ(Texts(selfMate.keys), (std::set<std::string> { "a5a4" }));
    // A stalemate is no self-mate: the rook's capture leaves Black without a move.
    GenreSolver stalemate(Genre::Self, 16);
    EXPECT_EQ(SolveGenreKeys(
                  stalemate, FromFen("7k/5K2/6Rp/8/8/8/8/8 w - - 0 1"), { Genre::Self, 1 }, true)
                  .status,
        MateStatus::NotSolvable);
    // The reflex-mate: Black must mate whenever it can, so every rook move that neither
    // checks nor lets the rook take the mating pawn solves.
    GenreSolver reflex(Genre::Reflex, 16);
    const MateOutcome reflexMate = SolveGenreKeys(
        reflex, FromFen("8/8/8/R7/8/6pk/7p/7K w - - 0 1"), { Genre::Reflex, 1 }, true);
    EXPECT_EQ(Texts(reflexMate.keys),
        (std::set<std::string> {
            "a5b5", "a5c5", "a5d5", "a5e5", "a5f5", "a5a6", "a5a7", "a5a8", "a5a4", "a5a1" }));
}

TEST(GenreSolver, SelfAndReflexMatesMatchABruteForceSearch)
{
    int solved = 0;
    // A weak attacker against a strong defender: the defender often has mates to be forced.
    std::vector<std::string> positions = RandomPositions(14, 1, 3, 7);
    positions.push_back("8/8/8/R7/8/6pk/7p/7K w - - 0 1");
    for (const std::string& fen : positions) {
        for (const Genre genre : { Genre::Self, Genre::Reflex }) {
            solved += CheckGenre(fen, genre, 1) > 0;
            solved += CheckGenre(fen, genre, 2) > 0;
        }
    }
    EXPECT_GT(solved, 3) << solved; // the positions show something
}

TEST(GenreSolver, HelpMatesMatchABruteForceSearch)
{
    int solved = 0;
    // White begins here and Black mates: the stronger Black, the more lines.
    for (const std::string& fen : RandomPositions(12, 1, 2, 11)) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(fen + " h#" + std::to_string(n));
            const std::set<std::string> expected = HelpReference(fen, n);
            EXPECT_EQ(HelpSolved(fen, n), expected);
            solved += !expected.empty();
        }
    }
    EXPECT_GT(solved, 3) << solved;
}

// The bound on checks walks each man on an empty board: promotions, double steps, lines that
// a move opens, a king that steps or castles into reach.
TEST(CheckReach, BoundsTheChecksASideCanGive)
{
    struct Case {
        const char* fen;
        int colour;
        int moves;
        int otherMoves;
        bool may;
    };
    const Case cases[] = {
        // A bare king never checks.
        { "7k/8/8/8/8/8/8/K7 w - - 0 1", WhiteIndex, 9, 9, false },
        // The knight needs five moves to a square attacking h8 (f7 or g6).
        { "7k/8/8/8/8/8/8/NK6 w - - 0 1", WhiteIndex, 4, 0, false },
        { "7k/8/8/8/8/8/8/NK6 w - - 0 1", WhiteIndex, 5, 0, true },
        // ... or fewer when the king comes closer.
        { "7k/8/8/8/8/8/8/NK6 w - - 0 1", WhiteIndex, 3, 1, true },
        // A bishop of the other colour than the king's square checks only once the king steps.
        { "7k/8/8/8/8/8/8/KB6 w - - 0 1", WhiteIndex, 7, 0, false },
        { "7k/8/8/8/8/8/8/KB6 w - - 0 1", WhiteIndex, 1, 1, true },
        // A promoted queen checks g1 from no square of the eighth rank the pawn reaches...
        { "8/1P6/8/8/8/8/8/K5k1 w - - 0 1", WhiteIndex, 1, 0, false },
        // ... but h1 from a8 after taking there, and any square with a move more.
        { "8/1P6/8/8/8/8/8/K6k w - - 0 1", WhiteIndex, 1, 0, true },
        { "8/1P6/8/8/8/8/8/K5k1 w - - 0 1", WhiteIndex, 2, 0, true },
        // The knight a promotion may make checks from its square.
        { "8/1P6/3k4/8/8/8/8/K7 w - - 0 1", WhiteIndex, 1, 0, true },
        // The double step reaches e4, which attacks d5; d6 takes two moves.
        { "8/8/8/3k4/8/8/4P3/K7 w - - 0 1", WhiteIndex, 1, 0, true },
        { "8/8/3k4/8/8/8/4P3/K7 w - - 0 1", WhiteIndex, 1, 0, false },
        { "8/8/3k4/8/8/8/4P3/K7 w - - 0 1", WhiteIndex, 2, 0, true },
        // Black's pawns go down the board.
        { "K7/4p3/8/8/3k4/8/8/8 b - - 0 1", BlackIndex, 1, 0, false },
        { "8/4p3/8/3K4/8/8/8/7k b - - 0 1", BlackIndex, 1, 0, true },
        // A rook behind its own knight checks when the knight steps away.
        { "k7/8/8/N7/8/8/8/R6K w - - 0 1", WhiteIndex, 1, 0, true },
        // A king with a castling right reaches one square further: a dark one here.
        { "4k3/8/8/8/8/8/8/B3K3 w - - 0 1", WhiteIndex, 1, 0, false },
        { "r3k3/8/8/8/8/8/8/B3K3 w q - 0 1", WhiteIndex, 1, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        const std::optional<SearchBoard> b = BoardFromNode(FromFen(c.fen), nullptr);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(MayCheckWithin(*b, c.colour, c.moves, c.otherMoves), c.may);
    }
}

// Where the mating side has only minor pieces and pawns, the bound on checks cuts most lines:
// the solutions stay those of the brute-force search, with promotions, castling and en passant.
TEST(GenreSolver, HelpMatesWithFewCheckersMatchABruteForceSearch)
{
    int solved = 0;
    std::vector<std::string> positions = RandomPositions(6, 1, 3, 23, "RBNP", "BNNP");
    for (const char* fen : {
             // Black's mates by promotion, by minor pieces, with White's pawns in the way.
             "6n1/3P4/8/8/8/2n5/3Kp2k/8 w - - 0 1",
             "8/8/4p1P1/3P4/1n6/5k2/4p3/1K6 w - - 0 1",
             "8/8/8/8/6n1/3K2p1/1k4Bp/8 w - - 0 1",
             "8/8/1B6/8/3N2b1/2K5/4p3/k7 w - - 0 1",
             "8/8/b7/4k3/8/b4P2/p7/3K4 w - - 0 1",
             "8/8/8/8/4P3/P7/2b1p3/bK3k2 w - - 0 1",
             // Castling rights, a pawn that may step twice beside an enemy one, a pin.
             "r3k3/8/8/8/8/1N6/8/4K2B b q - 0 1",
             "8/8/8/8/k1p5/8/1P2N3/K7 w - - 0 1",
             "8/8/8/8/8/2k5/1r6/KB1N4 b - - 0 1",
         })
        positions.push_back(fen);
    for (const std::string& fen : positions) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(fen + " h#" + std::to_string(n));
            const std::set<std::string> expected = HelpReference(fen, n);
            EXPECT_EQ(HelpSolved(fen, n), expected);
            solved += !expected.empty();
        }
    }
    EXPECT_GT(solved, 3) << solved;
}

// A defender with only minor pieces and pawns: the bound cuts the self- and reflex-mates too.
TEST(GenreSolver, SelfAndReflexMatesWithAWeakDefenderMatchABruteForceSearch)
{
    for (const std::string& fen : RandomPositions(6, 1, 3, 31, "RBNP", "BNPP")) {
        for (const Genre genre : { Genre::Self, Genre::Reflex }) {
            CheckGenre(fen, genre, 1);
            CheckGenre(fen, genre, 2);
        }
    }
}

// A self-mate in 4 large enough that its last length is shared among the threads.
TEST(GenreSolver, ThreadsFindTheSameKeys)
{
    const rules::PositionNode start = FromFen("1N6/4P3/8/7R/n7/kp6/p7/K7 w - - 0 1");
    GenreSolver one(Genre::Self);
    const MateOutcome alone = SolveGenreKeys(one, start, { Genre::Self, 4 }, true, 1);
    ASSERT_EQ(alone.length, 4);
    EXPECT_EQ(Texts(alone.keys), (std::set<std::string> { "b8a6" }));
    GenreSolver several(Genre::Self);
    const MateOutcome shared = SolveGenreKeys(several, start, { Genre::Self, 4 }, true, 3);
    EXPECT_EQ(shared.keys, alone.keys);
    EXPECT_GT(several.PositionCounter(), one.PositionCounter()); // the helpers ran
    GenreSolver first(Genre::Self);
    EXPECT_EQ(SolveGenreKeys(first, start, { Genre::Self, 4 }, false, 3).keys, alone.keys);
}

TEST(GenreSolver, HelpMateSetPlayBeginsWithTheOtherSide)
{
    // White begins the set play of Black's h#1 and mates at once: 1...Ra1-a8#.
    const rules::PositionNode start = FromFen("7k/8/6K1/8/8/8/8/R7 b - - 0 1");
    GenreSolver solver(Genre::Help, 16);
    const HelpOutcome outcome = SolveHelpMate(solver, start, 1, true);
    rules::PositionNode passed = start;
    passed.sideToMove = static_cast<std::int8_t>(-passed.sideToMove);
    std::set<std::string> expected;
    HelpLines(passed, 1, "", expected);
    EXPECT_EQ(Texts(outcome.setPlay), expected);
    EXPECT_EQ(Texts(outcome.setPlay), (std::set<std::string> { "a1a8" }));
}

TEST(GenreSolver, AStopEndsTheSearch)
{
    GenreSolver solver(Genre::Help, 16);
    int calls = 0;
    solver.SetProgressCallback([&](const SearchProgress&) { return ++calls < 1; });
    const HelpOutcome outcome = SolveHelpMate(
        solver, FromFen("r1bqkbnr/pppppppp/2n5/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 3, false);
    EXPECT_EQ(outcome.status, MateStatus::Stopped);
}

} // namespace
} // namespace solver
