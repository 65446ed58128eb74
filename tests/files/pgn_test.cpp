// PGN out and in: the text written for a file, every form of PGN read, refusals naming the
// line and the move, and games that come back as the same positions.

#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "random_game.h"
#include "rules/legal_moves.h"
#include "rules/verdict.h"
#include "test_files.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using files_test::Fen;
using files_test::Sq;
using files_test::Step;

// The standard start position, and also the expected last position of a game with tags and no
// moves.
constexpr const char* InitialFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A history played as the program plays a user's move: made, then judged.
rules::GameHistory PlayJudged(const rules::PositionNode& start, std::initializer_list<Step> steps)
{
    rules::GameHistory history(start);
    for (const Step& step : steps) {
        // The step's third member is passed on to MakeMove with the two squares.
        const rules::MoveOutcome made
            = rules::MakeMove(history, Sq(step.from), Sq(step.to), step.kind);
        EXPECT_EQ(made.result, rules::MoveResult::Made) << step.from << "-" << step.to;
        // When MakeMove linked no node there is nothing to judge or step to, so the history ends
        // here.
        if (made.linked == nullptr)
            break;
        // ApplyVerdict writes into the text it is given; this local copy is discarded.
        std::string text = made.text;
        // Judging sets the new node's result, so a mate or stalemate reached here carries into the
        // saved file and the PGN result.
        rules::ApplyVerdict(rules::JudgePosition(*made.linked), *made.linked, text);
        // Moves the history onto the new node, so the next step is made from it.
        history.StepNext();
    }
    return history;
}

// The file the analyser would save for a history, read back as the loader takes it.
files::GameFile Saved(const rules::GameHistory& history, const files::GameHeader& header = {},
    std::uint8_t whiteAtBottom = 1)
{
    files::SaveFields fields;
    fields.header = header;
    fields.whiteAtBottom = whiteAtBottom;
    // The file's result is the last position's, as the analyser saves it.
    fields.resultCode = history.Last().result;
    // Going through the writer and then the reader means tests see only what survives a file.
    const auto read = files::ParseGameFile(files::BuildAnalysedGameFile(fields, history));
    EXPECT_TRUE(read) << files::Describe(read.failure);
    // A failed read yields an empty GameFile, after the failure has been reported.
    return read ? *read : files::GameFile {};
}

// Imports game `number` of a text, failing the test when it is refused.
files::PgnImport Imported(const std::string& pgn, int number = 1)
{
    // Game numbers count from 1. A refusal is printed together with the whole text.
    auto imported = files::ImportPgnGame(pgn, number);
    EXPECT_TRUE(imported) << files::Describe(imported.failure) << "\n" << pgn;
    return imported ? *imported : files::PgnImport {};
}

// The header an import stores.
files::GameHeader Header(const files::PgnImport& imported)
{
    files::GameHeader header;
    files::TakeQuickReadHeader(header, imported.analysed.file);
    return header;
}

// Exports a file and imports it again: the same position records must come back.
void ExpectRoundTrip(const files::GameFile& file)
{
    // Positions are compared by their full bytes through ToBytes, so clocks, rights and results
    // must all match, not just the board.
    const std::string pgn = files::PgnFromGameFile(file);
    const files::PgnImport back = Imported(pgn);
    const auto& again = back.analysed.file.positions;
    // Messages number the positions from 1.
    ASSERT_EQ(again.size(), file.positions.size()) << pgn;
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(rules::ToBytes(again[i]), rules::ToBytes(file.positions[i]))
            << "position " << i + 1 << "\n"
            << pgn;
}

// ---------------------------------------------------------------------------------------
// Writing

TEST(PgnWriter, WritesTheTagRosterTheCommentAndNumberedMoves)
{
    files::GameHeader header;
    files::SetNamesAndClocks(header, "Kovács \"Kó\"", "Nagy", "00:10:00", "00:12:00");
    files::SetCommentLine(header, 0, "Budapest, 1999 {rapid}");
    files::SetCommentLine(header, 2, "third line");
    // This is Fool's mate: the judged last position gives both the 0-1 and the # suffix.
    const rules::GameHistory game = PlayJudged(rules::InitialPosition(),
        { { "f2", "f3", 5 }, { "e7", "e5", 5 }, { "g2", "g4", 5 }, { "d8", "h4", 3 } });
    EXPECT_EQ(files::PgnFromGameFile(Saved(game, header)),
        "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
        "[White \"Kovács \\\"Kó\\\"\"]\n[Black \"Nagy\"]\n[Result \"0-1\"]\n\n"
        "{Budapest, 1999 (rapid)\n\nthird line}\n"
        "1. f3 e5 2. g4 Qh4# 0-1\n\n");
}

TEST(PgnWriter, NamesFollowTheBoardOrientationAndPlaceholdersAreUnknown)
{
    files::GameHeader header;
    files::SetNamesAndClocks(header, "Szerver", "Kliens", "00:00:00", "00:00:00");
    const rules::GameHistory game = PlayJudged(rules::InitialPosition(), { { "e2", "e4", 5 } });
    // Orientation 0 puts the client name on White.
    const std::string blackAtBottom = files::PgnFromGameFile(Saved(game, header, 0));
    EXPECT_NE(blackAtBottom.find("[White \"Kliens\"]\n[Black \"Szerver\"]"), std::string::npos);
    // The start-position placeholder names are written as "?". After 1. e4 there is no verdict, so
    // the result is "*".
    files::SetStartPositionNames(header);
    const std::string placeholders = files::PgnFromGameFile(Saved(game, header));
    EXPECT_NE(placeholders.find("[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]"), std::string::npos);
}

TEST(PgnWriter, AGameFromASetUpPositionCarriesItsFenAndStartsWithBlack)
{
    const rules::PositionNode start = Fen("4k3/8/8/8/8/8/6p1/R3K3 b Q - 0 40");
    // Black moves first at move 40, so the text opens with "40...", and the rook's move gives
    // check and is written with +.
    const rules::GameHistory game
        = PlayJudged(start, { { "g2", "g1", 4 }, { "a1", "a8", 1 }, { "e8", "d7", 6 } });
    const std::string pgn = files::PgnFromGameFile(Saved(game));
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/6p1/R3K3 b Q - 0 40\"]\n\n"
                       "40... g1=N 41. Ra8+ Kd7 *\n"),
        std::string::npos)
        << pgn;
}

TEST(PgnWriter, ResultsComeFromTheLastPosition)
{
    const struct {
        std::uint8_t code;
        const char* result;
    } cases[] = { { 0, "*" }, { 4, "1-0" }, { 5, "0-1" }, { 6, "0-1" }, { 7, "1-0" },
        { 8, "1/2-1/2" }, { 9, "1/2-1/2" }, { 10, "1/2-1/2" }, { 11, "1/2-1/2" }, { 240, "*" } };
    // Each code is turned into its PGN result. 240, a code outside the listed ones, gives "*".
    for (const auto& c : cases)
        EXPECT_EQ(files::PgnResult(c.code), c.result) << int { c.code };
}

TEST(PgnWriter, LongGamesAreWrappedAndNumberedBeyondTheMoveByte)
{
    // Knights shuffle for 300 moves; the move byte wraps at 256, the numbers do not.
    rules::GameHistory game(rules::InitialPosition());
    // Four half-moves bring both knights home, so no move is ever a capture or a pawn move.
    const Step shuffle[]
        = { { "g1", "f3", 4 }, { "g8", "f6", 4 }, { "f3", "g1", 4 }, { "f6", "g8", 4 } };
    // 600 half-moves make 300 full moves, and half-move 596 opens move 299 with Nf3.
    for (int i = 0; i < 600; ++i) {
        const Step& s = shuffle[i % 4];
        ASSERT_EQ(
            rules::MakeMove(game, Sq(s.from), Sq(s.to), s.kind).result, rules::MoveResult::Made);
        game.StepNext();
    }
    const files::GameFile file = Saved(game);
    const std::string pgn = files::PgnFromGameFile(file);
    EXPECT_NE(pgn.find("299. Nf3 Nf6 300. Ng1 Ng8"), std::string::npos);
    // Every line of the text must be at most 79 characters. The loop relies on the text ending in
    // a newline; otherwise find would return npos and the length check would fail.
    std::size_t start = 0;
    while (start < pgn.size()) {
        const std::size_t end = pgn.find('\n', start);
        EXPECT_LE(end - start, 79u);
        start = end + 1;
    }
    // The wrapped and renumbered text must still read back to the same 601 positions.
    ExpectRoundTrip(file);
}

// ---------------------------------------------------------------------------------------
// Round trips

TEST(PgnRoundTrip, GamesWithEveryKindOfMoveComeBackAsTheSamePositions)
{
    files::GameHeader header;
    files::SetNamesAndClocks(header, "Fehér Ödön", "Fekete", "00:00:00", "00:00:00");
    files::SetCommentLine(header, 0, "Első sor");
    files::SetCommentLine(header, 1, "második");
    files::SetCommentLine(header, 2, "harmadik");
    files::SetCommentLine(header, 3, "negyedik");
    // Covers en passant onto f6, a pawn capturing onto h8, Black's long castling and White's short
    // castling.
    const rules::GameHistory castlingAndEnPassant = PlayJudged(rules::InitialPosition(),
        { { "e2", "e4", 5 }, { "d7", "d5", 5 }, { "e4", "e5", 5 }, { "f7", "f5", 5 },
            { "e5", "f6", 5 }, { "b8", "c6", 4 }, { "f6", "g7", 5 }, { "c8", "e6", 2 },
            { "g7", "h8", 4 }, { "d8", "d7", 3 }, { "g1", "f3", 4 }, { "e8", "c8", 6 },
            { "f1", "e2", 2 }, { "a7", "a6", 5 }, { "e1", "g1", 6 } });
    // Two knights can reach d2 and two rooks a3: disambiguation by file and by rank.
    const rules::GameHistory disambiguation = PlayJudged(Fen("4k3/8/8/R7/8/5N2/8/RN2K3 w - - 0 1"),
        { { "b1", "d2", 4 }, { "e8", "e7", 6 }, { "a1", "a3", 1 }, { "e7", "e8", 6 } });
    // The mate and stalemate games check that the judged result survives the trip.
    const rules::GameHistory mate
        = PlayJudged(Fen("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1"), { { "f7", "g7", 3 } });
    const rules::GameHistory stalemate
        = PlayJudged(Fen("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1"), { { "f1", "f7", 3 } });
    // Pawns of both colours reach the last rank, with a different kind passed for each.
    const rules::GameHistory promotions = PlayJudged(Fen("3r3k/4P1pp/8/8/8/8/1p6/4K3 b - - 0 1"),
        { { "b2", "b1", 2 }, { "e1", "e2", 6 }, { "d8", "d1", 1 }, { "e7", "e8", 4 } });
    for (const rules::GameHistory* game :
        { &castlingAndEnPassant, &disambiguation, &mate, &stalemate, &promotions })
        ExpectRoundTrip(Saved(*game, header));
}

TEST(PgnRoundTrip, ResultsTheBoardDidNotDecideComeBack)
{
    for (const std::uint8_t result :
        { rules::ResultCode::WhiteResigned, rules::ResultCode::BlackResigned,
            rules::ResultCode::DrawWhiteToMove, rules::ResultCode::DrawBlackToMove }) {
        // Two moves leave White to move and one leaves Black to move, matching the side the result
        // code names.
        const bool whiteToMove = result == rules::ResultCode::WhiteResigned
            || result == rules::ResultCode::DrawWhiteToMove;
        rules::GameHistory game = PlayJudged(rules::InitialPosition(),
            whiteToMove ? std::initializer_list<Step> { { "e2", "e4", 5 }, { "e7", "e5", 5 } }
                        : std::initializer_list<Step> { { "e2", "e4", 5 } });
        // The code is set by hand on the last node, since no move produces it.
        game.Last().result = result;
        ExpectRoundTrip(Saved(game));
    }
}

TEST(PgnRoundTrip, AGameReadFromPgnIsWrittenWithItsOwnHeader)
{
    // A name longer than the file's field, a tag the file has no room for, a code page 1250
    // site and the comment come back as the PGN gave them; the result is the game's.
    const files::PgnImport imported = Imported(
        "[Event \"Budapest Open\"]\n[Site \"Gy\xF5r\"]\n[Date \"2026.12.14\"]\n[Round \"3\"]\n"
        "[White \"Nagyon Hossz\u00fa N\u00e9v Aki Nem F\u00e9r El\"]\n[Black \"B\"]\n[Result "
        "\"*\"]\n"
        "[ECO \"C20\"]\n\n{Egy megjegyz\u00e9s} 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# *");
    // Passing the import's tags and comment lets the writer use them instead of the file's header.
    const std::string pgn
        = files::PgnFromGameFile(imported.analysed.file, {}, imported.tags, imported.comment);
    // Compares everything up to the first blank line: the roster as given, the long name whole,
    // Győr in UTF-8, the result replaced by the mate's 1-0, and the ECO tag kept.
    EXPECT_EQ(pgn.substr(0, pgn.find("\n\n")),
        "[Event \"Budapest Open\"]\n[Site \"Győr\"]\n[Date \"2026.12.14\"]\n[Round \"3\"]\n"
        "[White \"Nagyon Hosszú Név Aki Nem Fér El\"]\n[Black \"B\"]\n[Result \"1-0\"]\n"
        "[ECO \"C20\"]");
    // The comment before the first move stands on its own line ahead of the moves.
    EXPECT_NE(pgn.find("\n{Egy megjegyzés}\n1. e4 e5"), std::string::npos);
}

TEST(PgnRoundTrip, AnAnnotatedGameKeepsItsCommentsAndItsOwnResult)
{
    // White resigned after 3. Bb5 with Black to move: a game file cannot store that, the PGN
    // written for the game still says it. Comments stay where they stood (a variation's go
    // with it), an [%eval] joins them, and the game's own [%eval] gives way to the new one.
    const files::PgnImport imported = Imported(
        "[Event \"E\"]\n[Result \"0-1\"]\n[Annotator \"A\"]\n\n"
        "{Before.} {Also before.} 1. e4 {The king's pawn.} e5 2. Nf3 ; holds } a brace\n"
        "Nc6 (2... d6 {Philidor}) {A famous\r\nsacrifice.} {Old [%eval 9.99]} 3. Bb5 0-1\n");
    EXPECT_EQ(imported.result, "0-1");
    // One annotation per move, five moves here, each a suffix and a text. notes[0] goes to 1. e4
    // and notes[3] to 2... Nc6; the empty ones change nothing.
    std::vector<files::MoveAnnotation> notes(5);
    notes[0] = { "", "[%eval 0.25]" };
    notes[3] = { "?", "[%eval 1.50]" };
    const std::string pgn = files::PgnFromImport(imported, notes);
    // The comments before the first move merge into one. The ; comment becomes a braced one, with
    // its brace turned into ')'. The variation is dropped together with its comment, and CR LF
    // becomes LF. A black move after a comment gets its number. The new [%eval] replaces the old
    // one in the comment that follows.
    EXPECT_EQ(pgn.substr(pgn.find("[Result")),
        "[Result \"0-1\"]\n[Annotator \"A\"]\n\n"
        "{ Before. Also before. } 1. e4 { [%eval 0.25] The king's pawn. } 1... e5 2. Nf3\n"
        "{ holds ) a brace } 2... Nc6? { [%eval 1.50] A famous\nsacrifice. Old } 3. Bb5 0-1\n\n");
    // Without annotations the game's own [%eval] stays; a mate the board saw decides.
    const std::string plain = files::PgnFromImport(imported, {});
    EXPECT_NE(plain.find("{ A famous\nsacrifice. Old [%eval 9.99] }"), std::string::npos);
    // The movetext ends in "*", so the import itself carries no result.
    const files::PgnImport mated = Imported("1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# {Mate.} *");
    EXPECT_EQ(mated.result, "");
    const std::string mate = files::PgnFromImport(mated, {});
    // The writer takes 1-0 from the mate the board judged.
    EXPECT_NE(mate.find("4. Qxf7# { Mate. } 1-0\n"), std::string::npos) << mate;
}

TEST(PgnRoundTrip, RandomGamesComeBackAsTheSamePositions)
{
    // A fixed seed keeps the random games repeatable.
    std::mt19937 rng(1101);
    for (const char* fen :
        { InitialFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1" }) {
        for (int round = 0; round < 12; ++round) {
            rules::GameHistory game(Fen(fen));
            // Plays random moves, with 160 passed as the count, from each start; the call must
            // report success.
            ASSERT_TRUE(testsupport::PlayRandomMoves(game, rng, 160));
            ExpectRoundTrip(Saved(game));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Reading

struct ReadCase {
    const char* name;
    std::string pgn;
    int game;
    const char* lastFen; // FEN of the last position
    std::uint8_t result; // its result code
};

// Runs the test below once for each ReadCases row.
class PgnReading : public testing::TestWithParam<ReadCase> { };

TEST_P(PgnReading, GivesTheGameItsMainLinePlays)
{
    const ReadCase& c = GetParam();
    const files::PgnImport imported = Imported(c.pgn, c.game);
    ASSERT_FALSE(imported.analysed.file.positions.empty());
    const rules::PositionNode& last = imported.analysed.file.positions.back();
    // Only the final position and its result are checked, which is enough to show that every move
    // on the way was read.
    EXPECT_EQ(rules::FenFromNode(last), c.lastFen);
    EXPECT_EQ(last.result, c.result);
}

const std::string TwoGames = "[Event \"a\"]\n[Result \"*\"]\n\n1. e4 *\n\n"
                             "[Event \"b\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n";

// Rows cover: move numbers glued to moves or written for Black; comments, variations and NAGs
// skipped; a byte order mark and a % line; CR LF and lone CR line ends; a game ended by the next
// tag; a FEN start; and both castling spellings. The board's verdict wins over the written result:
// Stalemate gets a stalemate code though 1/2-1/2 is written. After 1. e4 with only a 0-1 tag,
// Black is to move and the code stays 0.
const ReadCase ReadCases[] = {
    { "NumbersGluedToMoves", "1.e4 e5 2.Nf3 *", 1,
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2", 0 },
    { "BlackMoveNumbers", "1. e4 1... e5 2. Nf3 2. ... Nc6 *", 1,
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3", 0 },
    { "CommentsVariationsAndNags",
        "1. e4 {best by test} e5 $1 (1... c5 {Sicilian} (1... e6) 2. Nf3) ; rest of line ( )\n"
        "2. Nf3!? Nc6?! *",
        1, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3", 0 },
    { "EscapeLinesAndByteOrderMark", "\xEF\xBB\xBF% exported by a program\n1. d4 *", 1,
        "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1", 0 },
    { "CrLfLineEnds", "[Event \"x\"]\r\n\r\n1. e4 e5\r\n2. Qh5 *\r\n", 1,
        "rnbqkbnr/pppp1ppp/8/4p2Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 0 2", 0 },
    { "SecondGame", TwoGames, 2, "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6 0 2",
        0 },
    { "GameWithoutTermination", "[Event \"a\"]\n1. e4\n[Event \"b\"]\n1. d4 *", 2,
        "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1", 0 },
    { "SetUpFromFen",
        "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/6p1/R3K3 b Q - 0 40\"]\n\n40... g1=Q+ 41. Kd2 *", 1,
        "4k3/8/8/8/8/8/3K4/R5q1 b - - 0 41", 0 },
    { "CastlingWithZerosAndMate", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0", 1,
        "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4",
        rules::ResultCode::BlackMated },
    { "DrawAgreed", "1. e4 e5 1/2-1/2", 1,
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
        rules::ResultCode::DrawWhiteToMove },
    { "ResultTagWhenMovetextHasNone", "[Result \"0-1\"]\n1. e4", 1,
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0 },
    { "WhiteResigns", "1. e4 e5 0-1", 1,
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
        rules::ResultCode::WhiteResigned },
    { "Stalemate", "[SetUp \"1\"]\n[FEN \"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1\"]\n1. Qf7 1/2-1/2", 1,
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", rules::ResultCode::StalemateBlackToMove },
    { "NoMoves", "[Event \"Only tags\"]\n*", 1, InitialFen, 0 },
    // Games that end where they start: the file keeps the finished position.
    { "StartsMated", "[SetUp \"1\"]\n[FEN \"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1\"]\n1-0", 1,
        "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", rules::ResultCode::BlackMated },
    { "StartsStalemated", "[SetUp \"1\"]\n[FEN \"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1\"]\n1/2-1/2", 1,
        "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", rules::ResultCode::StalemateBlackToMove },
    { "StartsStalematedWhite", "[SetUp \"1\"]\n[FEN \"8/8/8/8/8/1k6/2q5/K7 w - - 0 1\"]\n*", 1,
        "8/8/8/8/8/1k6/2q5/K7 w - - 0 1", rules::ResultCode::StalemateWhiteToMove },
    { "CrOnlyLineEnds", "[Event \"x\"]\r\r1. e4 ; a comment to the line end\re5\r2. Qh5 *\r", 1,
        "rnbqkbnr/pppp1ppp/8/4p2Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 0 2", 0 },
    { "LongCastlingWrittenWithZeros", "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. 0-0-0 O-O-O *",
        1, "2kr1bnr/pppqpppp/2n5/3p1b2/3P1B2/2N5/PPPQPPPP/2KR1BNR w - - 0 6", 0 },
};

// Test names come from each row's name field, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PgnReading, testing::ValuesIn(ReadCases),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST(PgnReading, TagsGiveNamesAndCommentLines)
{
    const files::PgnImport imported
        = Imported("[Event \"Rated Blitz game\"]\n[Site \"https://lichess.org/abcdefgh\"]\n"
                   "[Date \"2024.03.01\"]\n[Round \"-\"]\n[White \"Kovács, Éva\"]\n[Black \"?\"]\n"
                   "[Result \"*\"]\n\n1. e4 *\n");
    // White fills the server name and Black the client name, and "?" is stored as empty.
    files::GameHeader header;
    files::TakeQuickReadHeader(header, imported.analysed.file);
    EXPECT_EQ(files::TextFieldReader(header.serverName), "Kovács, Éva");
    EXPECT_EQ(files::TextFieldReader(header.clientName), "");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[0]), "Rated Blitz game");
    // Site and date share the second line, joined by ", ", and the round "-" adds nothing.
    EXPECT_EQ(
        files::TextFieldReader(header.commentLines[1]), "https://lichess.org/abcdefgh, 2024.03.01");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[2]), "");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[3]), "");
    // An import puts White at the bottom and marks its content as a game. Nothing had to be
    // changed, so there are no notes.
    EXPECT_EQ(imported.analysed.file.info.whiteAtBottom, 1);
    EXPECT_EQ(imported.analysed.content, files::FileContent::Game);
    EXPECT_TRUE(imported.notes.empty());
}

TEST(PgnReading, WhatTheFieldsCannotHoldIsStoredChangedAndNamed)
{
    const std::string longComment(200, 'x');
    const files::PgnImport imported
        = Imported("[White \"Vachier-Lagrave, Maxime\"]\n[Black \"Непомнящий\"]\n"
                   "[Site \"Z\xFCrich\"]\n\n{"
            + longComment + "}\n1. e4 *\n");
    files::GameHeader header;
    files::TakeQuickReadHeader(header, imported.analysed.file);
    // Cut to the field's 20 characters, giving "Vachier-Lagrave, Max".
    EXPECT_EQ(files::TextFieldReader(header.serverName), "Vachier-Lagrave, Max");
    // Ten Cyrillic letters, none of them storable, become ten '?'.
    EXPECT_EQ(files::TextFieldReader(header.clientName), "??????????");
    // The last comment line holds 43 of the comment's 200 characters.
    EXPECT_EQ(files::TextFieldReader(header.commentLines[3]), std::string(43, 'x'));
    // The notes are joined with newlines, so a single find can look for each message.
    const std::string notes = [&] {
        std::string all;
        for (const std::string& note : imported.notes)
            all += note + "\n";
        return all;
    }();
    EXPECT_NE(notes.find("White name \"Vachier-Lagrave, Maxime\" cut to 20 characters"),
        std::string::npos)
        << notes;
    EXPECT_NE(notes.find("stored as '?'"), std::string::npos) << notes;
    EXPECT_NE(notes.find("the comment before the first move is cut to 3 lines"), std::string::npos)
        << notes;
}

TEST(PgnReading, TextThatIsNotUtf8IsReadAsCodePage1250)
{
    // "Lőrinc", "Szűcs" and "Győr" as Hungarian Windows programs write them.
    const files::PgnImport imported = Imported("[White \"L\xF5rinc\"]\n[Black \"Sz\xFB"
                                               "cs\"]\n[Site \"Gy\xF5r\"]\n1. e4 *");
    files::GameHeader header;
    files::TakeQuickReadHeader(header, imported.analysed.file);
    EXPECT_EQ(files::TextFieldReader(header.serverName), "Lőrinc");
    EXPECT_EQ(files::TextFieldReader(header.clientName), "Szűcs");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[0]), "Győr");
    // One note for each field read as code page 1250, in tag order.
    const std::vector<std::string> notes = { "White name is not UTF-8; read as code page 1250",
        "Black name is not UTF-8; read as code page 1250",
        "the site and date is not UTF-8; read as code page 1250" };
    EXPECT_EQ(imported.notes, notes);
    // UTF-8 stays UTF-8, and Latin-1's other Hungarian letters read the same.
    EXPECT_EQ(files::TextFieldReader(Header(Imported("[White \"Győr\"]\n*")).serverName), "Győr");
    EXPECT_EQ(
        files::TextFieldReader(Header(Imported("[White \"G\xE9za\"]\n*")).serverName), "Géza");
}

TEST(PgnReading, CommentLinesTakeEventSiteOpeningAndCommentInTurn)
{
    const files::PgnImport imported = Imported("[Event \"Study: Najdorf\"]\n[Site \"Budapest\"]\n"
                                               "[Date \"2024.03.01\"]\n[Round \"3\"]\n"
                                               "[ECO \"B90\"]\n[Opening \"Sicilian\"]\n"
                                               "[Variation \"Najdorf\"]\n\n"
                                               "{A sharp line.} 1. e4 c5 *");
    const files::GameHeader header = Header(imported);
    // Each comment line gets its own part: the event with the round in parentheses; the site and
    // date; the ECO code, opening and variation; then the comment before the first move. Nothing
    // is left over.
    EXPECT_EQ(files::TextFieldReader(header.commentLines[0]), "Study: Najdorf (3)");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[1]), "Budapest, 2024.03.01");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[2]), "B90 Sicilian, Najdorf");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[3]), "A sharp line.");
    EXPECT_TRUE(imported.notes.empty());
}

TEST(PgnReading, WhatDoesNotFitTheCommentLinesIsNamed)
{
    const files::PgnImport imported = Imported("[Event \"E\"]\n[Site \"S\"]\n[ECO \"C20\"]\n\n"
                                               "{First line of a long study comment that goes "
                                               "on and on.} 1. e4 *");
    const files::GameHeader header = Header(imported);
    EXPECT_EQ(files::TextFieldReader(header.commentLines[2]), "C20");
    // The comment gets only the fourth line, which holds 43 characters. "First line of a long
    // study comment that" is 39, and adding " goes" would make 44, so the cut falls between words.
    EXPECT_EQ(
        files::TextFieldReader(header.commentLines[3]), "First line of a long study comment that");
    ASSERT_EQ(imported.notes.size(), 1u);
    // The note quotes the limits the cut used.
    EXPECT_EQ(imported.notes[0],
        "the comment before the first move is cut to 1 lines of 43 characters: the comment lines "
        "hold 4 in all");
}

struct FenTagCase {
    const char* name;
    std::string pgn;
    const char* firstFen; // of the imported start position
    const char* note;
};

class PgnFenTag : public testing::TestWithParam<FenTagCase> { };

TEST_P(PgnFenTag, IsReadAsOtherPgnToolsReadIt)
{
    const FenTagCase& c = GetParam();
    const files::PgnImport imported = Imported(c.pgn);
    // The start position must come out normalised, with exactly one note naming the change.
    EXPECT_EQ(rules::FenFromNode(imported.analysed.file.positions.front()), c.firstFen);
    ASSERT_EQ(imported.notes.size(), 1u);
    EXPECT_EQ(imported.notes[0], c.note);
}

// A full-move number of 0 becomes 1, and the start FEN ends "0 1". A K right whose king stands on
// c1 is removed.
const FenTagCase FenTagCases[] = {
    { "PuzzleWithFullMoveZero",
        "[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w - - 1 0\"]\n\n1. Ra8# 1-0",
        "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "[FEN]: FEN full-move number 0 read as 1" },
    { "RightTheKingCannotHave", "[FEN \"4k3/8/8/8/8/8/8/2K4R w K - 0 1\"]\n1. Kd2 *",
        "4k3/8/8/8/8/8/8/2K4R w - - 0 1",
        "[FEN]: FEN castling right K dropped: it needs the white king on e1 and a rook on h1" },
};

INSTANTIATE_TEST_SUITE_P(Table, PgnFenTag, testing::ValuesIn(FenTagCases),
    [](const testing::TestParamInfo<FenTagCase>& param) { return std::string(param.param.name); });

TEST(PgnReading, ImportedCapturesAreCounted)
{
    // White takes a pawn and the queen, and Black takes two pawns. The whole 20-entry table is
    // compared.
    const files::PgnImport imported = Imported("1. e4 d5 2. exd5 Qxd5 3. Nc3 Qxa2 4. Rxa2 *");
    const rules::CapturedPieceTable expected
        = { 5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 5, 3, 0, 0, 0, 1, 1, 0, 0, 0 };
    EXPECT_EQ(imported.analysed.file.captured, expected);
}

// ---------------------------------------------------------------------------------------
// Refusals

struct RefusalCase {
    const char* name;
    std::string pgn;
    int game;
    const char* reason; // the whole reason
};

class PgnRefusal : public testing::TestWithParam<RefusalCase> { };

// Every refusal carries the BadPgn code, the exact English reason, and a Hungarian text that
// differs from it.
TEST_P(PgnRefusal, NamesWhatIsWrong)
{
    const RefusalCase& c = GetParam();
    const auto imported = files::ImportPgnGame(c.pgn, c.game);
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.failure.code, files::FileError::BadPgn);
    EXPECT_EQ(imported.failure.reason, c.reason);
    // The window shows the reason in Hungarian.
    EXPECT_FALSE(imported.failure.hungarian.empty());
    EXPECT_NE(imported.failure.hungarian, imported.failure.reason);
}

// LoadRefusalMessage gives the text the window shows: a fixed Hungarian heading, then the
// Hungarian reason with the same line, move and game numbers as the English one.
TEST(PgnRefusal, TheWindowsReasonIsHungarian)
{
    const struct {
        std::string pgn;
        const char* message;
    } cases[] = {
        { "[Event \"x\"]\n\n1. e4 e5\n2. Nf3 Nf6\n3. Nf5 *",
            "Hibás PGN játszma: 5. sor: 3. \"Nf5\": nincs ilyen szabályos lépés" },
        { "1. Nc3 a6 2. Nf3 a5 3. Nd4 a4 4. Nb5 *",
            "Hibás PGN játszma: 1. sor: 4. \"Nb5\": többértelmű, 2 szabályos lépés illik rá" },
        { "1. e4 -- *", "Hibás PGN játszma: 1. sor: 1... \"--\": nem lépés" },
        { "[Event \"x]\n1. e4 *", "Hibás PGN játszma: 1. játszma: 1. sor: hibás címke" },
        { "[FEN \"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1\"]\n1. Kd2 *",
            "Hibás PGN játszma: [FEN]: szabálytalan állás: Sok a gyalog" },
        { "", "Hibás PGN játszma: a fileban nincs PGN játszma" },
    };
    for (const auto& c : cases) {
        const auto imported = files::ImportPgnGame(c.pgn);
        ASSERT_FALSE(imported) << c.pgn;
        EXPECT_EQ(files::LoadRefusalMessage(imported.failure), c.message);
    }
}

const RefusalCase RefusalCases[] = {
    { "IllegalMove", "[Event \"x\"]\n\n1. e4 e5\n2. Nf3 Nf6\n3. Nf5 *", 1,
        "line 5: move 3. \"Nf5\" matches no legal move" },
    { "IllegalBlackMove", "1. e4 e5 2. Nf3 Ke6 *", 1,
        "line 1: move 2... \"Ke6\" matches no legal move" },
    { "AmbiguousMove", "1. Nc3 a6 2. Nf3 a5 3. Nd4 a4 4. Nb5 *", 1,
        "line 1: move 4. \"Nb5\" matches 2 legal moves" },
    { "NullMove", "1. e4 -- *", 1, "line 1: move 1... \"--\" is not a move" },
    { "TerminalControlInAMove",
        "1. e4 \x1b"
        "c *",
        1, "line 1: move 1... \"\\x1bc\" is not a move" },
    { "MoveAfterMate", "1. f3 e5 2. g4 Qh4# 3. a3 *", 1,
        "line 1: move 3. \"a3\" matches no legal move" },
    { "NoSuchGame", TwoGames, 3, "the text holds 2 games, not 3" },
    { "GameZero", TwoGames, 0, "games are counted from 1" },
    { "Empty", "", 1, "the text holds no PGN game" },
    { "OnlyComments", "{nothing}\n; here\n", 1, "the text holds no PGN game" },
    { "MalformedTag", "[Event \"x]\n1. e4 *", 1, "game 1: line 1: a tag is malformed" },
    { "UnclosedComment", "1. e4 {forever", 1, "game 1: line 1: a comment is not closed" },
    { "UnclosedVariation", "1. e4 (1. d4 d5 *", 1,
        "game 1: a variation of the game is not closed" },
    { "SetUpWithoutFen", "[SetUp \"1\"]\n1. e4 *", 1, "[SetUp \"1\"] without a [FEN] tag" },
    { "FenWithNegativeMoveNumber", "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 -3\"]\n1. Kd2 *", 1,
        "[FEN]: FEN full-move number must be a whole number from 1" },
    { "FenMatedSideNotToMove", "[FEN \"k6R/8/1K6/8/8/8/8/8 w - - 0 1\"]\n*", 1,
        "[FEN]: FEN side not to move is in check" },
    { "MoveAfterAMatedStart", "[FEN \"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1\"]\n1... Ka7 *", 1,
        "line 2: move 1... \"Ka7\" matches no legal move" },
    { "CrOnlyLineNumbers", "[Event \"x\"]\r\r1. e4 e5\r2. Nf3 Nf6\r3. Nf5 *", 1,
        "line 5: move 3. \"Nf5\" matches no legal move" },
    { "MixedLineEndsInAComment", "{a\rb\r\nc\nd}\r\n1. e4 e5\n2. Ke3 *", 1,
        "line 6: move 2. \"Ke3\" matches no legal move" },
    { "TerminalSequenceInAMove", "1. e4 e5\n2. \x1b[31mNf3 *", 1,
        "line 2: move 2. \"\\x1b[31mNf3\" is not a move" },
    { "FenNotLegal", "[FEN \"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1\"]\n1. Kd2 *", 1,
        "[FEN]: the position is not legal: more than eight pawns of a side" },
    { "Chess960", "[Variant \"Chess960\"]\n1. e4 *", 1,
        "the variant \"Chess960\" is not standard chess" },
};

INSTANTIATE_TEST_SUITE_P(Table, PgnRefusal, testing::ValuesIn(RefusalCases),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST(PgnRefusal, ABrokenGameElsewhereDoesNotStopAnother)
{
    // Game 1 has an unclosed tag quote and an unclosed comment, yet game 2 is still found and
    // imported.
    const std::string pgn = "[Event \"bad\n1. e4 {open\n}\n*\n\n[Event \"good\"]\n1. d4 *\n";
    EXPECT_TRUE(files::ImportPgnGame(pgn, 2));
}

TEST(PgnRefusal, AHugeMoveIsQuotedShort)
{
    // A single token of 10u << 20 bytes, which is 10 MiB.
    const auto imported = files::ImportPgnGame("1. e4 " + std::string(10u << 20, 'x') + " *");
    ASSERT_FALSE(imported);
    // Only the first 60 characters of it are quoted, followed by an ellipsis.
    EXPECT_EQ(imported.failure.reason,
        "line 1: move 1... \"" + std::string(60, 'x') + "…\" is not a move");
}

TEST(PgnRefusal, AFileOfNulBytesGivesOneShortLine)
{
    // 4096 NUL bytes are read as a single token.
    const auto imported = files::ImportPgnGame(std::string(4096, '\0'));
    ASSERT_FALSE(imported);
    std::string fifteenNuls;
    for (int i = 0; i < 15; ++i)
        fifteenNuls += "\\x00";
    // Each NUL is shown as four characters, so the 15 quoted ones fill the same 60 characters
    // before the ellipsis.
    EXPECT_EQ(imported.failure.reason, "line 1: move 1. \"" + fifteenNuls + "…\" is not a move");
}

TEST(PgnRefusal, HostileTextNeverCrashes)
{
    // The sample uses a FEN, castling, a variation with a comment and a NAG, and a result.
    const std::string sample = "[Event \"x\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n"
                               "{c} 1. O-O (1. Rh8+ {v} Kd7 $2) 1... Kd7 2. Rd1+ Kc6 1-0\n";
    // Every cut of a sample, bytes of every value, and endless nesting.
    for (std::size_t n = 0; n <= sample.size(); ++n)
        (void)files::ImportPgnGame(sample.substr(0, n));
    // Noise of 0 to 300 bytes is imported as game 1, 2 or 3 in turn. The results are ignored; only
    // a crash would fail the test.
    std::mt19937 rng(77);
    for (int round = 0; round < 200; ++round) {
        std::string noise(std::uniform_int_distribution<int>(0, 300)(rng), '\0');
        for (char& c : noise)
            c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        (void)files::ImportPgnGame(noise, 1 + round % 3);
    }
    // A 1 MiB White name and a comment of 1 MiB plus 256 Ki newlines must still import, with fewer
    // than four notes, each under 200 characters.
    const std::string longComment = "[White \"" + std::string(1 << 20, 'W') + "\"]\n{"
        + std::string(1 << 20, 'c') + " " + std::string(1 << 18, '\n') + "}\n1. e4 *";
    const auto imported = files::ImportPgnGame(longComment);
    ASSERT_TRUE(imported);
    EXPECT_LT(imported->notes.size(), 4u);
    for (const std::string& note : imported->notes)
        EXPECT_LT(note.size(), 200u);
    std::string manyMoves;
    // 30000 rounds of four moves make 120000 half-moves, which is refused as too long for a game
    // file.
    for (int i = 0; i < 30000; ++i)
        manyMoves += "Nf3 Nf6 Ng1 Ng8 ";
    const auto tooLong = files::ImportPgnGame(manyMoves);
    ASSERT_FALSE(tooLong);
    EXPECT_NE(tooLong.failure.reason.find("too long for a game file"), std::string::npos);
    // 200000 unclosed parentheses must be refused, not crash.
    const std::string deep = "1. e4 " + std::string(200000, '(') + " e5 *";
    EXPECT_FALSE(files::ImportPgnGame(deep));
    // 100000 $ signs are accepted, and the game is still just 1. e4.
    EXPECT_TRUE(files::ImportPgnGame("1. e4 " + std::string(100000, '$') + " *"));
}

} // namespace
