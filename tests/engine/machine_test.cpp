// The machine as a player: the options engines declare, the strength levels, its decisions,
// and the player fed line by line as an engine would answer.

#include "engine/machine_decisions.h"
#include "engine/machine_player.h"
#include "engine/strength.h"
#include "engine/uci_move.h"
#include "engine/uci_option.h"
#include "rules/apply_move.h"
#include "rules/game_history.h"
#include "rules/make_move.h"
#include "test_squares.h"

#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace engine {
namespace {

using rules::test::Fen;

// Parses each line with ParseOptionLine and keeps, in order, only the lines it accepts; a refused
// line is dropped silently, so a test may pass broken lines and get the rest.
std::vector<DeclaredOption> Declare(std::initializer_list<const char*> lines)
{
    std::vector<DeclaredOption> declared;
    for (const char* line : lines)
        if (auto option = ParseOptionLine(line))
            declared.push_back(*option);
    return declared;
}

bool Contains(const std::vector<std::string>& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Names with spaces stay whole, a trailing carriage return is cut off, and a combo carries no
// range. A line with an empty name, with no "name" keyword or that is no option line at all gives
// no option.
TEST(DeclaredOptions, NamesWithBlanksRangesAndBrokenLines)
{
    EXPECT_EQ(ParseOptionLine("option name Number of Threads type spin default 1 min 1 max 4"),
        (DeclaredOption { "Number of Threads", "spin", 1, 4 }));
    EXPECT_EQ(ParseOptionLine("option name UCI_LimitStrength type check default false\r"),
        (DeclaredOption { "UCI_LimitStrength", "check", {}, {} }));
    EXPECT_EQ(ParseOptionLine("option name Style type combo default Normal var Solid var Normal"),
        (DeclaredOption { "Style", "combo", {}, {} }));
    // A range that is not two numbers, or upside down, is no range.
    EXPECT_EQ(
        ParseOptionLine("option name Hash type spin default 16 min x max 9")->min, std::nullopt);
    // With min 9 above max 1 the range is upside down, so max is left empty even though both are
    // numbers.
    EXPECT_EQ(
        ParseOptionLine("option name Hash type spin default 16 min 9 max 1")->max, std::nullopt);
    EXPECT_EQ(ParseOptionLine("option name  type spin"), std::nullopt);
    EXPECT_EQ(ParseOptionLine("option type spin"), std::nullopt);
    EXPECT_EQ(ParseOptionLine("info depth 3"), std::nullopt);
}

// Each choice is sent under the name the engine declared and clamped to its declared range. Here a
// thread count of 8 against a range of 1 to 4 becomes 4, and a hash of 2048 against 4 to 1024
// becomes 1024. The threads command comes before the hash command.
TEST(DeclaredOptions, ChoicesGoThroughTheEnginesOwnNamesWithinItsRanges)
{
    const EngineOptions choice { 8, 2048, 3 };
    // Toga II: its thread option has another name, and it has no lines option.
    EXPECT_EQ(ChoiceCommands(choice,
                  Declare({ "option name Hash type spin default 16 min 4 max 1024",
                      "option name Number of Threads type spin default 1 min 1 max 4" })),
        (std::vector<std::string> {
            "setoption name Number of Threads value 4", "setoption name Hash value 1024" }));
    // Another spelling of the case, and an engine without any of them.
    EXPECT_EQ(ChoiceCommands(
                  choice, Declare({ "option name multipv type spin default 1 min 1 max 500" })),
        (std::vector<std::string> { "setoption name multipv value 3" }));
    // An engine declaring none of the chosen options gets no setoption commands at all.
    EXPECT_TRUE(
        ChoiceCommands(choice, Declare({ "option name Ponder type check default false" })).empty());
}

// Levels outside the range fold onto its ends: 0 gives MinLevel and 99 gives MaxLevel.
TEST(StrengthLevels, RiseFromABeginnerToFullStrengthWithinAFewSeconds)
{
    EXPECT_STREQ(LevelOf(MinLevel).name, "kezdő");
    EXPECT_STREQ(LevelOf(MaxLevel).name, "teljes erő");
    EXPECT_EQ(LevelOf(0).level, MinLevel);
    EXPECT_EQ(LevelOf(99).level, MaxLevel);
    std::set<std::string> names;
    // The loop stops one short of MaxLevel, so the 3000 ms cap never applies to the top level; its
    // plan below asks for 5000 ms.
    for (int level = MinLevel; level < MaxLevel; ++level) {
        const StrengthLevel& row = LevelOf(level);
        const StrengthLevel& next = LevelOf(level + 1);
        names.insert(row.name);
        EXPECT_LE(row.moveTimeMs, 3000) << level;
        EXPECT_LT(row.moveTimeMs, next.moveTimeMs) << level;
        EXPECT_LT(row.skillPercent, next.skillPercent) << level;
        // The Elo order is only checked where the next level has a nonzero Elo.
        if (next.elo) {
            EXPECT_LT(row.elo, next.elo) << level;
        }
    }
    // Names are gathered from every level below the top, and each must differ; the top level's
    // name is checked on its own above and is not counted.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(MaxLevel - 1)) << "every name its own";
}

// The strength options of an engine that offers Skill Level and a UCI_Elo range of 1320 to 3190,
// the same three lines the fake engine's "strength" script declares.
const char* const StockfishLike[] = {
    "option name Skill Level type spin default 20 min 0 max 20",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default 1320 min 1320 max 3190",
};

// The options a row's engine declares: all three of StockfishLike when stockfish is set, none when
// bare is set, otherwise Skill Level alone; bare is ignored when stockfish is set.
struct PlanRow {
    const char* name;
    bool stockfish; // else an engine with Skill Level alone, or `bare`
    bool bare;
    int level;
    std::vector<std::string> options;
    const char* go;
};

class Plans : public testing::TestWithParam<PlanRow> { };

// Both the option commands and the go command must match exactly, in order.
TEST_P(Plans, UseTheEnginesOwnLimitsElseDepthAndNodes)
{
    const PlanRow& row = GetParam();
    std::vector<DeclaredOption> declared;
    if (row.stockfish)
        declared = Declare({ StockfishLike[0], StockfishLike[1], StockfishLike[2] });
    else if (!row.bare)
        declared = Declare({ StockfishLike[0] });
    const StrengthPlan plan = PlanFor(row.level, declared);
    EXPECT_EQ(plan.options, row.options);
    EXPECT_EQ(plan.go, row.go);
}

// The same level gives the same move time whichever options the engine has, for example 200 ms at
// level 1 in both rows. At level 1 the Elo is held at the engine's lowest, 1320, and a node limit
// is added because the level lies below it. Full strength lifts the limit and sets Skill Level to
// its top, 20. Without limits of its own the engine gets a depth and node cap, except at full
// strength.
const PlanRow PlanRows[] = {
    // Below the weakest rating it offers, the engine's search is cut short as well.
    { "EloBelowTheEnginesRange", true, false, 1,
        { "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1320" },
        "go movetime 200 nodes 60" },
    { "EloWithinRange", true, false, 6,
        { "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 2300" },
        "go movetime 1800" },
    { "FullStrengthLiftsTheLimits", true, false, 8,
        { "setoption name UCI_LimitStrength value false", "setoption name Skill Level value 20" },
        "go movetime 5000" },
    { "SkillLevelAlone", false, false, 1, { "setoption name Skill Level value 0" },
        "go movetime 200" },
    { "SkillLevelHigher", false, false, 7, { "setoption name Skill Level value 18" },
        "go movetime 2500" },
    { "NoLimitsOfItsOwn", false, true, 3, {}, "go movetime 500 depth 3 nodes 1500" },
    { "NoLimitsAtFullStrength", false, true, 8, {}, "go movetime 5000" },
};

// Each instance is named after its row's name field, so those names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(StrengthLevels, Plans, testing::ValuesIn(PlanRows),
    [](const testing::TestParamInfo<PlanRow>& row) { return std::string(row.param.name); });

// Both helpers build exact scores; the resign test shows that a bound never counts towards
// resigning.
Score Cp(int value) { return { ScoreKind::Centipawns, value, ScoreBound::Exact }; }
Score Mate(int value) { return { ScoreKind::Mate, value, ScoreBound::Exact }; }

// The last four evaluations must all be lost, and a mate against counts as lost. The second case
// resigns although it starts at +0.50, because only its last four count.
TEST(Decisions, ResignOnlyAfterSeveralClearlyLostEvaluationsInARow)
{
    const Score lost = Cp(-ResignCentipawns);
    EXPECT_TRUE(ShouldResign({ lost, lost, lost, lost }));
    EXPECT_TRUE(ShouldResign({ Cp(50), lost, Mate(-5), lost, Mate(-2) }));
    EXPECT_FALSE(ShouldResign({ lost, lost, lost })) << "too few";
    // An evaluation exactly at -ResignCentipawns counts as lost; one centipawn better breaks the
    // run.
    EXPECT_FALSE(ShouldResign({ lost, lost, Cp(-ResignCentipawns + 1), lost }));
    EXPECT_FALSE(ShouldResign({ lost, lost, lost, Mate(3) }));
    EXPECT_FALSE(
        ShouldResign({ lost, lost, lost, { ScoreKind::Centipawns, -900, ScoreBound::Upper } }))
        << "a bound is no verdict";
    EXPECT_FALSE(ShouldResign({}));
}

// The threshold is inclusive: a draw is taken at exactly DrawAcceptCentipawns but refused one
// above it. A mate against is taken, a mate for is refused, and with no evaluation the offer is
// refused.
TEST(Decisions, ADrawIsTakenOnlyWhenTheMachineStandsNoBetter)
{
    EXPECT_TRUE(AcceptsDraw(Cp(0)));
    EXPECT_TRUE(AcceptsDraw(Cp(DrawAcceptCentipawns)));
    EXPECT_TRUE(AcceptsDraw(Cp(-300)));
    EXPECT_TRUE(AcceptsDraw(Mate(-4)));
    EXPECT_FALSE(AcceptsDraw(Cp(DrawAcceptCentipawns + 1)));
    EXPECT_FALSE(AcceptsDraw(Mate(6)));
    EXPECT_FALSE(AcceptsDraw(std::nullopt));
}

// A player fed by hand: the start of the dialogue done, a search asked for; the lines sent
// with the readiness.
std::vector<std::string> StartAndThink(MachinePlayer& player, const PlayedLine& game)
{
    // Begin sends nothing but "uci"; the setoption commands wait for the engine's option list.
    EXPECT_EQ(player.Begin(), std::vector<std::string> { "uci" });
    player.Take("id name Hand Engine 1.0");
    player.Take("option name Threads type spin default 1 min 1 max 8");
    player.Take("option name MultiPV type spin default 1 min 1 max 8");
    // The event after "uciok" carries the setoption commands the declared options allow, with
    // "isready" last.
    const auto options = player.Take("uciok").send;
    EXPECT_TRUE(Contains(options, "setoption name MultiPV value 1")) << "a player wants one line";
    EXPECT_EQ(options.back(), "isready");
    // A search asked for before "readyok" is held; its position and go commands come out with the
    // readiness event and are what this helper returns.
    EXPECT_TRUE(player.Think(game).empty()) << "the search waits for readiness";
    const auto ready = player.Take("readyok");
    EXPECT_TRUE(ready.ready);
    return ready.send;
}

TEST(FedPlayer, AsksAtItsLevelAndYieldsTheLegalMove)
{
    MachinePlayer player(3);
    const rules::PositionNode start = rules::InitialPosition();
    const auto e4 = *LegalMoveOf(start, "e2e4");
    // The engine declares neither Skill Level nor Elo, so level 3 gets the same depth and node cap
    // as the bare engine's row in the plan table.
    EXPECT_EQ(StartAndThink(player, { start, { e4 }, 0 }),
        (std::vector<std::string> {
            "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4",
            "go movetime 500 depth 3 nodes 1500" }));
    EXPECT_TRUE(player.Thinking());
    // The player's name is the engine's id name followed by its level.
    EXPECT_EQ(player.PlayerName(), "Hand Engine 1.0 (3. szint)");
    player.Take("info depth 3 score cp 30 pv e7e5 g1f3");
    const auto answer = player.Take("bestmove e7e5 ponder g1f3");
    ASSERT_TRUE(answer.move);
    EXPECT_EQ(UciText(*answer.move), "e7e5");
    EXPECT_FALSE(answer.resigns);
    EXPECT_FALSE(player.Thinking());
    // The +30 of the last info, scored for the machine's side, is above the draw threshold, so a
    // draw offer is refused.
    EXPECT_FALSE(player.AcceptsDrawOffer()) << "it stands better";
}

TEST(FedPlayer, AnIllegalOrMissingMoveIsAFaultAndNoMove)
{
    // A move that is not legal and "(none)" are both an IllegalMove fault with no move. Once
    // failed, the player asks nothing more: Think returns no commands.
    for (const char* bestmove : { "bestmove e2e5", "bestmove (none)" }) {
        MachinePlayer player(3);
        StartAndThink(player, { rules::InitialPosition(), {}, 0 });
        const auto answer = player.Take(bestmove);
        EXPECT_EQ(answer.move, std::nullopt) << bestmove;
        EXPECT_EQ(answer.fault, EngineProblem::IllegalMove) << bestmove;
        EXPECT_TRUE(player.Failed());
        EXPECT_TRUE(player.Think({ rules::InitialPosition(), {}, 0 }).empty()) << "no more asking";
    }
}

// Kings walking to and fro beside a black queen: White, the machine, is lost. The game after
// `plies` of the walk, and the machine's move there.
PlayedLine LostWalk(std::size_t plies)
{
    // White's king goes between h1 and g1 while Black's king goes between a8 and b8; plies must
    // not exceed these six moves.
    const char* const walk[] = { "h1g1", "a8b8", "g1h1", "b8a8", "h1g1", "a8b8" };
    PlayedLine played { Fen("k7/8/8/8/8/8/q7/7K w - - 0 1"), {}, 0 };
    rules::PositionNode node = played.start;
    for (std::size_t i = 0; i < plies; ++i) {
        played.moves.push_back(*LegalMoveOf(node, walk[i]));
        rules::ApplyPackedMove(node, node, played.moves.back());
    }
    return played;
}
// The machine's move after an even number of plies: from h1 at 0 and 4, from g1 at 2 and 6,
// matching where the walk left the king.
std::string WalkMove(std::size_t plies) { return plies % 4 ? "g1h1" : "h1g1"; }

// One search of the walk that finds the machine lost by 9.5 pawns.
MachinePlayer::Event LostSearch(MachinePlayer& player, std::size_t plies)
{
    // Only even plies are searched, so White, the machine, is always to move here.
    player.Think(LostWalk(plies));
    player.Take("info depth 9 score cp -950 pv " + WalkMove(plies));
    return player.Take("bestmove " + WalkMove(plies));
}

// The first lost search at ply 0 makes the machine accept a draw, and plies 2 and 4 still give
// moves. Ply 6 brings the fourth lost evaluation in a row, so that search resigns instead of
// moving.
TEST(FedPlayer, ResignsAClearlyLostGameAndTakesADrawThere)
{
    MachinePlayer player(3);
    StartAndThink(player, LostWalk(0));
    player.Take("info depth 9 score cp -950 pv h1g1");
    ASSERT_TRUE(player.Take("bestmove h1g1").move);
    EXPECT_TRUE(player.AcceptsDrawOffer());
    EXPECT_TRUE(LostSearch(player, 2).move);
    EXPECT_TRUE(LostSearch(player, 4).move);
    const auto last = LostSearch(player, 6);
    EXPECT_TRUE(last.resigns) << "four in a row";
    EXPECT_EQ(last.move, std::nullopt);
}

TEST(FedPlayer, ACancelledOrReplacedSearchIsNeverPlayedAndTakenBackEvaluationsForgotten)
{
    MachinePlayer player(3);
    StartAndThink(player, LostWalk(0));
    // Cancel answers with "stop" alone and ends the thinking at once, so the engine's late
    // bestmove is dropped.
    EXPECT_EQ(player.Cancel(), std::vector<std::string> { "stop" });
    EXPECT_FALSE(player.Thinking());
    EXPECT_FALSE(player.Take("bestmove h1g1").move) << "the cancelled search's answer";
    // A search replaced by another: only the second answer counts.
    player.Think(LostWalk(0));
    // Asking again while a search runs first stops the running one, so "stop" leads the commands.
    EXPECT_EQ(player.Think(LostWalk(0)).front(), "stop");
    EXPECT_FALSE(player.Take("bestmove h1g1").move);
    EXPECT_TRUE(player.Thinking()) << "that was the first search's answer";
    player.Take("info depth 9 score cp -950 pv h1g1");
    EXPECT_TRUE(player.Take("bestmove h1g1").move);
    // Lost at plies 0, 2 and 4; two plies taken back and lost at 2 and 4 again: the
    // evaluations of the plies taken back went with their moves, so only 6 makes four.
    EXPECT_TRUE(LostSearch(player, 2).move);
    EXPECT_TRUE(LostSearch(player, 4).move);
    EXPECT_TRUE(LostSearch(player, 2).move);
    EXPECT_TRUE(LostSearch(player, 4).move);
    // The evaluations at 0, 2 and 4 of the current line plus the one at 6 make four in a row.
    EXPECT_TRUE(LostSearch(player, 6).resigns);
}

TEST(GameLines, TheWayAGameReachedAPositionOrThePositionAlone)
{
    rules::GameHistory history = rules::NewGameHistory();
    // The start's halfmove clock, 3, turns up in the FEN of the key below.
    history.SetStartHalfMoveClock(3);
    for (auto [from, to, kind] :
        { std::tuple { 0x41, 0x43, 5 }, { 0x46, 0x44, 5 }, { 0x60, 0x52, 4 } }) {
        rules::MakeMove(history, static_cast<rules::SquareCode>(from),
            static_cast<rules::SquareCode>(to), kind);
        history.StepNext();
    }
    const PlayedLine all = GameLineTo(history, 3);
    EXPECT_EQ(PlayedLineKey(all),
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 3 1 moves e2e4 e7e5 "
        "g1f3");
    // A line to an earlier position holds only the moves up to it.
    EXPECT_EQ(GameLineTo(history, 1).moves.size(), 1u);
    // A stored move that does not lead to the next position: the position stands alone.
    history.At(1).nextFrom = 0x00; // a1, no black piece
    const PlayedLine alone = GameLineTo(history, 3);
    EXPECT_TRUE(alone.moves.empty());
    // With the moves dropped, the line starts from position 3 itself.
    EXPECT_EQ(rules::FenFromNode(alone.start), rules::FenFromNode(history.At(3)));
}

TEST(MachinePlayerFaults, SilenceOrAnEndBeforeAndAfterTheStart)
{
    MachinePlayer before(1);
    before.Begin();
    // Before "uciok" the wait for an answer is at least the start timeout, and silence then means
    // the program is no UCI engine.
    EXPECT_GE(before.AnswerTimeMs(), StartTimeoutMs);
    EXPECT_EQ(before.Silent().fault, EngineProblem::NotUci);
    MachinePlayer ended(1);
    ended.Begin();
    EXPECT_EQ(ended.Ended().fault, EngineProblem::EndedAtStart);
    MachinePlayer unready(1);
    unready.Begin();
    unready.Take("uciok");
    // An engine that answered "uciok" but stays silent on "isready" gives NoAnswer rather than
    // NotUci.
    EXPECT_EQ(unready.Silent().fault, EngineProblem::NoAnswer) << "a UCI engine that hangs";
    MachinePlayer after(1);
    after.Begin();
    after.Take("uciok");
    after.Take("readyok");
    // Once ready, the wait is the level's move time plus 10000 ms.
    EXPECT_EQ(after.AnswerTimeMs(), LevelOf(1).moveTimeMs + 10000);
    EXPECT_EQ(after.Ended().fault, EngineProblem::Crashed);
    // A second end reports nothing, so one crash is shown once.
    EXPECT_EQ(after.Ended().fault, std::nullopt) << "one fault, told once";
    // A finished game is not asked about.
    MachinePlayer mated(1);
    // Black is checkmated here, so Think sends nothing and no search starts.
    EXPECT_TRUE(mated.Think({ Fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"), {}, 0 }).empty());
    EXPECT_FALSE(mated.Thinking());
}

} // namespace
} // namespace engine
