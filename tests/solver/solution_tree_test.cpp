/*
 * Checks BuildSolutionTree against a slow reference search defined here, which tries every legal
 * move down to a given depth. Loses and MatesIn call each other to decide a forced mate, and
 * Shortest and Winning derive from them the mate length and the set of winning moves.
 * CheckAttacker walks the built tree recursively, comparing each threat, defence and reply with
 * what the reference finds, and CheckTree adds the keys and the tries that one defence refutes.
 * The remaining tests cover several refutations, the text and JSON writers, the move cap, stops by
 * the progress callback and a problem without a key.
 */
#include "rules/apply_move.h"
#include "rules/attacks.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules_reference.h"
#include "solver/solution_tree.h"

#include <algorithm>
#include <map>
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

// Declared ahead because MatesIn and Loses call each other.
bool MatesIn(const rules::PositionNode& attacker, int k);

// Defender to move: mated now, or every reply is mated within k attacker moves.
bool Loses(const rules::PositionNode& defender, int k)
{
    // k counts the attacker moves still allowed.
    rules::MoveList list {};
    const int n = rules::LegalMoves(defender, list);
    // A mate counts as a loss even with k at 0.
    if (n == rules::NoMovesMated)
        return true;
    // Stalemate is no loss, and with k at 0 the attacker has no move left to mate with.
    if (n == rules::NoMovesStalemated || k == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        // One reply that escapes a mate within k is enough to refute.
        if (!MatesIn(After(defender, list.moves[i]), k))
            return false;
    }
    return true;
}

bool MatesIn(const rules::PositionNode& attacker, int k)
{
    // No move left to mate with; so MatesIn(p, 1) holds only if some move leaves the defender
    // mated at once, through Loses(..., 0).
    if (k < 1)
        return false;
    for (const rules::PackedMove m : Moves(attacker)) {
        if (Loses(After(attacker, m), k - 1))
            return true;
    }
    return false;
}

int Shortest(const rules::PositionNode& attacker, int k)
{
    // Tries each length from 1 up, so the first hit is the shortest; 0 means no mate within k.
    // Each length is searched afresh.
    for (int m = 1; m <= k; ++m) {
        if (MatesIn(attacker, m))
            return m;
    }
    return 0;
}

std::set<std::string> Winning(const rules::PositionNode& attacker, int m)
{
    std::set<std::string> moves;
    for (const rules::PackedMove a : Moves(attacker)) {
        // With m the shortest length this gives exactly the moves the tree must list as keys,
        // threats or replies; as a set it ignores their order.
        if (Loses(After(attacker, a), m - 1))
            moves.insert(FromToText(a));
    }
    return moves;
}

std::set<std::string> Texts(const std::vector<TreeMove>& moves)
{
    std::set<std::string> texts;
    // A move listed twice shows only once here; duplicate defences are caught separately below.
    for (const TreeMove& m : moves)
        texts.insert(FromToText(m.move));
    return texts;
}

// Checks an attacker move of the tree, which mates within k moves and is move `number` of a
// mate in `length`, against the reference; a try leaves its refutations out.
void CheckAttacker(const rules::PositionNode& before, const TreeMove& move, int k, int number,
    int length, const std::set<std::string>& refutations = {})
{
    SCOPED_TRACE(std::to_string(number) + "." + move.text);
    EXPECT_EQ(move.number, number);
    // Short when the line ends before the stated length: at number 2 with a mate in 1 inside a
    // mate in 3, 2 + 1 - 1 = 2 < 3.
    EXPECT_EQ(move.shortMate, number + k - 1 < length);
    const rules::PositionNode after = After(before, move.move);
    rules::MoveList list {};
    const int count = rules::LegalMoves(after, list);
    EXPECT_EQ(move.mate, count == rules::NoMovesMated);
    // A negative count is taken as no legal reply, mate or stalemate, leaving nothing to list
    // below the move.
    if (count < 0) {
        EXPECT_TRUE(move.threat.empty() && move.defences.empty());
        return;
    }
    // A move that mates in one can have neither threat nor defences.
    if (k < 2) {
        EXPECT_TRUE(move.threat.empty() && move.defences.empty() && !move.zugzwang);
        return;
    }
    // Under check the defender must answer the check, so there is no threat and no zugzwang.
    if (rules::IsInCheck(after)) {
        EXPECT_TRUE(move.threat.empty());
        EXPECT_FALSE(move.zugzwang);
    } else {
        // Passes the turn back to the attacker to find what the move threatens; the en passant
        // square is cleared because it cannot stand after a pass.
        rules::PositionNode passed = after;
        passed.sideToMove = static_cast<std::int8_t>(-passed.sideToMove);
        passed.epSquare = 0;
        // The threat must mate within k - 1 moves; none means the move works only by zugzwang.
        const int threat = Shortest(passed, k - 1);
        EXPECT_EQ(move.zugzwang, threat == 0);
        if (threat > 0) {
            EXPECT_EQ(Texts(move.threat), Winning(passed, threat));
            for (const TreeMove& t : move.threat)
                CheckAttacker(passed, t, threat, number + 1, length);
        }
    }
    std::set<std::string> listed;
    for (const TreeDefence& d : move.defences) {
        SCOPED_TRACE(std::to_string(number) + "..." + d.text);
        // Insert reports false for a move already in the set, that is a defence listed twice.
        EXPECT_TRUE(listed.insert(FromToText(d.move)).second) << "listed twice";
        const rules::PositionNode replied = After(after, d.move);
        // Every listed defence must still be mated within k - 1, and its replies are the shortest
        // mates against it.
        const int mate = Shortest(replied, k - 1);
        ASSERT_GT(mate, 0) << "a defence that holds out";
        EXPECT_EQ(Texts(d.replies), Winning(replied, mate));
        // A dual is a defence with more than one listed reply.
        EXPECT_EQ(d.dual, d.replies.size() > 1);
        for (const TreeMove& r : d.replies)
            CheckAttacker(replied, r, mate, number + 1, length);
    }
    // The listed defences must be all legal defences but the given refutations; for a key that is
    // every defence.
    std::set<std::string> every;
    for (const rules::PackedMove d : Moves(after)) {
        if (!refutations.contains(FromToText(d)))
            every.insert(FromToText(d));
    }
    EXPECT_EQ(listed, every);
}

// The whole tree of a problem against the reference: keys, every line, and the tries that a
// single defence refutes with that defence.
void CheckTree(const char* fen, int n)
{
    SCOPED_TRACE(fen);
    const rules::PositionNode start = FromFen(fen);
    MateSolver solver;
    TreeOptions options;
    options.tries = true;
    const SolutionTree tree = BuildSolutionTree(solver, start, n, options);
    ASSERT_EQ(tree.status, MateStatus::Solved);
    // The reference length may be below n, as for a stated mate in 3 that mates in 2.
    const int length = Shortest(start, n);
    ASSERT_EQ(tree.length, length);
    EXPECT_EQ(Texts(tree.keys), Winning(start, length));
    for (const TreeMove& key : tree.keys)
        CheckAttacker(start, key, length, 1, length);
    std::set<std::string> tries;
    for (const rules::PackedMove m : Moves(start)) {
        const rules::PositionNode after = After(start, m);
        // Keys are not tries.
        if (Loses(after, length - 1))
            continue;
        std::vector<std::string> refuting;
        for (const rules::PackedMove d : Moves(after)) {
            // A defence refutes when the attacker cannot mate after it within the remaining moves.
            if (!MatesIn(After(after, d), length - 1))
                refuting.push_back(FromToText(d));
        }
        // Only first moves refuted by exactly one defence count as tries with the options used
        // here.
        if (refuting.size() == 1)
            tries.insert(FromToText(m));
    }
    std::set<std::string> listed;
    for (const TreeTry& t : tree.tries) {
        listed.insert(FromToText(t.move.move));
        ASSERT_EQ(t.refutations.size(), 1u);
        // The listed refutation must really hold out against a mate in length - 1.
        EXPECT_FALSE(MatesIn(After(After(start, t.move.move), t.refutations[0]), length - 1));
        // The refutation is left out of the try's defences, which CheckAttacker then expects.
        CheckAttacker(start, t.move, length, 1, length, { FromToText(t.refutations[0]) });
    }
    EXPECT_EQ(listed, tries);
    // No cap was set and nothing stopped the build, so nothing is cut.
    EXPECT_EQ(tree.cut, 0u);
    EXPECT_FALSE(tree.stopped);
}

TEST(SolutionTree, EveryLineMatchesABruteForceSearch)
{
    // Threats with duals, zugzwang tries, checking keys, a black attacker, a promotion, a
    // mate in 3 with a threat of its own and a stated mate in 3 that mates in 2.
    CheckTree("1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27", 2);
    CheckTree("1Q6/1R5r/2k1pp2/p7/2Pp2P1/P3PKp1/8/4R3 w - - 2 42", 2);
    CheckTree("1R6/8/2N5/2P2bR1/2kP4/P3PP2/3K3P/2B5 w - - 3 44", 2);
    CheckTree("1br3k1/3q1p2/p4K2/P7/P1P1P3/8/2r5/8 b - - 0 55", 2);
    CheckTree("k7/8/2K5/8/8/8/8/7R w - - 0 1", 2);
    CheckTree("8/8/8/8/8/6k1/5p2/7K b - - 0 1", 1);
    CheckTree("k7/8/8/3K4/8/8/8/7R w - - 0 1", 3);
    CheckTree("k7/p7/8/1K6/8/8/8/7R w - - 0 1", 3);
    CheckTree("k7/8/8/1K6/8/8/8/7R w - - 0 1", 3);
}

// With more refutations allowed, the tries are the first moves that at most that many
// defences refute, the fewest first, each with all of its refutations.
TEST(SolutionTree, TriesUpToSeveralRefutationsFewestFirst)
{
    const char* fen = "1br3k1/3q1p2/p4K2/P7/P1P1P3/8/2r5/8 b - - 0 55";
    const rules::PositionNode start = FromFen(fen);
    MateSolver solver;
    TreeOptions options;
    options.tries = true;
    // Tries may now have up to three refutations.
    options.maxRefutations = 3;
    const SolutionTree tree = BuildSolutionTree(solver, start, 2, options);
    ASSERT_EQ(tree.length, 2);
    std::map<std::string, std::set<std::string>> expected;
    for (const rules::PackedMove m : Moves(start)) {
        const rules::PositionNode after = After(start, m);
        if (Loses(after, 1))
            continue;
        std::set<std::string> refuting;
        for (const rules::PackedMove d : Moves(after)) {
            if (!MatesIn(After(after, d), 1))
                refuting.insert(FromToText(d));
        }
        // Empty only for a first move that stalemates, since any other non-key leaves at least one
        // escaping defence; such moves are no tries.
        if (!refuting.empty() && refuting.size() <= 3)
            expected[FromToText(m)] = refuting;
    }
    std::map<std::string, std::set<std::string>> listed;
    std::size_t previous = 0;
    for (const TreeTry& t : tree.tries) {
        std::set<std::string> refutations;
        for (const rules::PackedMove r : t.refutations)
            refutations.insert(FromToText(r));
        listed[FromToText(t.move.move)] = refutations;
        // Refutation counts must not fall from one try to the next, so the fewest come first.
        EXPECT_GE(t.refutations.size(), previous);
        previous = t.refutations.size();
    }
    EXPECT_EQ(listed, expected);
    EXPECT_GT(expected.size(), 1u); // the case shows something
}

TEST(SolutionTree, TextAndJsonForms)
{
    MateSolver solver;
    TreeOptions options;
    options.tries = true;
    const SolutionTree tree
        = BuildSolutionTree(solver, FromFen("k7/8/2K5/8/8/8/8/7R w - - 0 1"), 2, options);
    std::ostringstream text;
    WriteTreeText(tree, text);
    // Keys end in "!", tries in "?" with the refuting defence after "but"; a move that threatens
    // nothing is marked "zugzwang".
    EXPECT_EQ(text.str(),
        "1.Kc6-c7! threat: 2.Bh1-a1 #\n"
        "    1...Ka8-a7 2.Bh1-a1 #\n"
        "1.Kc6-b6! threat: 2.Bh1-h8 #\n"
        "    1...Ka8-b8 2.Bh1-h8 #\n"
        "1.Bh1-a1+?\n"
        "    but 1...Ka8-b8!\n"
        "1.Bh1-b1? zugzwang\n"
        "    but 1...Ka8-a7!\n"
        "1.Bh1-h7? zugzwang\n"
        "    but 1...Ka8-b8!\n"
        "1.Bh1-h8+?\n"
        "    but 1...Ka8-a7!\n");
    std::ostringstream json;
    WriteTreeJson(tree, options, json);
    const std::string mate
        = R"({"move": "h1a1", "text": "Bh1-a1+", "mate": true, "short": false, "threat": [], "defences": []})";
    // Only the first line is compared: the first key with its threat and its one defence, both
    // ending in the same mating move object.
    EXPECT_EQ(json.str().substr(0, json.str().find('\n')),
        R"({"key": {"move": "c6c7", "text": "Kc6-c7", "mate": false, "short": false, "threat": [)"
            + mate
            + R"(], "defences": [{"move": "a8a7", "text": "Ka8-a7", "dual": false, "replies": [)"
            + mate + "]}]}}");
    // Tries appear as objects of their own, their refutations given as from-to codes.
    EXPECT_NE(
        json.str().find(
            R"({"try": {"move": "h1b1", "text": "Bh1-b1", "mate": false, "short": false, "zugzwang": true, "defences": []}, "refutations": ["a8a7"]})"),
        std::string::npos);
}

TEST(SolutionTree, ShortMatesAndDualsAreMarkedInText)
{
    MateSolver solver;
    // Default options, so the text lists no tries.
    const SolutionTree tree
        = BuildSolutionTree(solver, FromFen("k7/p7/8/1K6/8/8/8/7R w - - 0 1"), 3, {});
    std::ostringstream text;
    WriteTreeText(tree, text);
    // The threat here mates at move 2 of a stated 3, so it is marked short.
    EXPECT_NE(text.str().find("1.Kb5-c6! threat: 2.Bh1-h8 # short\n"), std::string::npos)
        << text.str();
    MateSolver other;
    const SolutionTree duals = BuildSolutionTree(
        other, FromFen("1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27"), 2, {});
    std::ostringstream dualText;
    WriteTreeText(duals, dualText);
    // The defence allows three mates, all listed and marked dual.
    EXPECT_EQ(dualText.str(), "1.Ve8xf8+!\n    1...Kg8-h7 2.Vf8xg7 # 2.Vf8xh8 # 2.Bg1xg7 # dual\n");
}

TEST(SolutionTree, TheCapBoundsTheTreeAndSaysWhatWasCut)
{
    MateSolver solver;
    TreeOptions options;
    options.tries = true;
    options.maxMoves = 5;
    const SolutionTree tree = BuildSolutionTree(
        solver, FromFen("1br3k1/3q1p2/p4K2/P7/P1P1P3/8/2r5/8 b - - 0 55"), 2, options);
    // The build stops at exactly the cap and counts what it left out.
    EXPECT_EQ(tree.moves, 5u);
    EXPECT_GT(tree.cut, 0u);
    std::ostringstream text;
    WriteTreeText(tree, text);
    EXPECT_NE(text.str().find("cut: "), std::string::npos);
}

TEST(SolutionTree, AStopKeepsWhatWasFound)
{
    const rules::PositionNode start = FromFen("k7/8/8/3K4/8/8/8/7R w - - 0 1");
    MateSolver keysOnly;
    // Counts only what finding the keys costs, for comparison with the whole tree.
    SolveMate(keysOnly, start, 3, true);
    const std::uint64_t solved = keysOnly.PositionCounter();
    MateSolver whole;
    BuildSolutionTree(whole, start, 3, {});
    const std::uint64_t total = whole.PositionCounter();
    // The margin makes sure the midpoint lies strictly between the two counts.
    ASSERT_GT(total, solved + 2);
    // Stopped halfway between the keys and the whole tree.
    SolverSettings settings;
    // A clock check at every position and no report interval let the callback see the count in
    // fine steps.
    settings.positionsPerClockCheck = 1;
    settings.reportInterval = std::chrono::milliseconds(0);
    MateSolver stopping(settings);
    stopping.SetProgressCallback(
        [&](const SearchProgress& p) { return p.positions < (solved + total) / 2; });
    const SolutionTree tree = BuildSolutionTree(stopping, start, 3, {});
    EXPECT_TRUE(tree.stopped);
    EXPECT_EQ(tree.status, MateStatus::Solved);
    std::ostringstream text;
    WriteTreeText(tree, text);
    // The key found before the stop stays in the text.
    EXPECT_NE(text.str().find("1.Kd5-c6!"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("stopped: "), std::string::npos);
}

// A problem a misprint left without a key is studied through its tries: they are listed as
// for a solved one, with the stated length.
TEST(SolutionTree, TriesAreListedWhenThereIsNoKey)
{
    const char* fen = "4qb2/1PPPk1rP/nrBRp1bK/1p1pPpP1/4p1pp/2pn4/5P2/8 w - - 0 1";
    const rules::PositionNode start = FromFen(fen);
    // The reference confirms there is no mate in 2.
    ASSERT_FALSE(MatesIn(start, 2));
    MateSolver solver;
    TreeOptions options;
    options.tries = true;
    const SolutionTree tree = BuildSolutionTree(solver, start, 2, options);
    // The status says no solution, yet the tries are still built and checked with the stated
    // length 2.
    EXPECT_EQ(tree.status, MateStatus::NotSolvable);
    EXPECT_TRUE(tree.keys.empty());
    std::map<std::string, std::string> listed;
    for (const TreeTry& t : tree.tries) {
        ASSERT_EQ(t.refutations.size(), 1u);
        listed[FromToText(t.move.move)] = FromToText(t.refutations[0]);
        CheckAttacker(start, t.move, 2, 1, 2, { FromToText(t.refutations[0]) });
    }
    EXPECT_EQ(listed,
        (std::map<std::string, std::string> {
            { "d6e6", "e7e6" }, { "d7d8q", "e8d8" }, { "d7e8q", "g6e8" } }));
    std::ostringstream text;
    WriteTreeText(tree, text);
    EXPECT_NE(text.str().find("1.Bd6xe6+?\n"), std::string::npos) << text.str();
}

// A stop after the length is known but before every key's tree was built keeps every key
// found, and the length.
TEST(SolutionTree, AStopAfterTheFirstKeyKeepsTheKeysAndTheLength)
{
    const rules::PositionNode start = FromFen("k7/8/8/3K4/8/8/8/7R w - - 0 1");
    SolverSettings settings;
    settings.threads = 1;
    MateSolver firstOnly(settings);
    // Counts the positions needed to find the first key and the length.
    SolveMate(firstOnly, start, 3, false);
    const std::uint64_t first = firstOnly.PositionCounter();
    settings.positionsPerClockCheck = 1;
    settings.reportInterval = std::chrono::milliseconds(0);
    MateSolver stopping(settings);
    // Stops two positions after that count, before the first key's tree is built.
    stopping.SetProgressCallback([&](const SearchProgress& p) { return p.positions < first + 2; });
    const SolutionTree tree = BuildSolutionTree(stopping, start, 3, {});
    EXPECT_TRUE(tree.stopped);
    EXPECT_EQ(tree.status, MateStatus::Solved);
    EXPECT_EQ(tree.length, 3);
    ASSERT_FALSE(tree.keys.empty());
    EXPECT_TRUE(tree.keys.front().defences.empty()); // stopped before its tree
    std::ostringstream json;
    WriteTreeJson(tree, {}, json);
    EXPECT_NE(json.str().find("{\"key\": {\"move\": \""), std::string::npos) << json.str();
    // The JSON ends with a line giving the stop and the kept length.
    EXPECT_NE(json.str().find("{\"stopped\": true, \"length\": 3}\n"), std::string::npos)
        << json.str();
}

} // namespace
} // namespace solver
