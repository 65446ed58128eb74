// The readable listing of a file for the command-line tool.

#include "files/game_file_dump.h"
#include "files/game_file_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

using namespace files_test;

// True when part occurs anywhere in text. An empty part would match any text, so every fragment
// checked below is non-empty.
bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

TEST(DumpGameFile, ListsHeaderCommentsAndEveryPositionWithItsMove)
{
    files::SaveFields fields;
    files::SetNamesAndClocks(fields.header, "Kovács Ödön", "Szabó", "00:10:00", "00:09:59");
    files::SetCommentLine(fields.header, 0, "Első sor");
    // Twenty captured counts. The listing must name pawn 2 among White's captured pieces and
    // knight 1 among Black's.
    fields.captured = { 5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0 };
    // Result code 6 must be listed as the number together with its meaning, "6 (white resigned)".
    fields.resultCode = 6;
    const std::string dump = files::DumpGameFile(files::BuildNetworkGameFile(fields, SampleGame()));

    // Each fragment is searched on its own, so their order in the listing is not checked. The
    // tenth position is the last one and has no move after it.
    for (const char* part : { "kind 0xF4", "\"Kovács Ödön\"", "\"Szabó\"", "\"00:09:59\"",
             "6 (white resigned)", "captured white pieces: pawn 2",
             "captured black pieces: knight 1", "comment line 1: \"Első sor\"",
             "fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "move: e2-e4",
             "move: Hg1-f3", "move: Fb5xc6", "move: 0-0", "position 10 (last)",
             "move: none (last position)", "loads as a game of 10 positions" }) {
        // On failure the missing fragment and the whole listing are printed.
        EXPECT_TRUE(Contains(dump, part)) << part << "\n" << dump;
    }
}

// From move 255 with Black to move, the four king moves give 256 w, 256 b, 257 w and 257 b. No
// pawn moves and nothing is taken, so the half-move clock climbs from 0 to 4. The FENs checked are
// those of the first, second, fourth and fifth positions.
TEST(DumpGameFile, CountsMovesAndTheClockOnPastTheRecordsByte)
{
    // Black's move 255 and then past 256, where the record's move number byte wraps.
    const rules::GameHistory history = Play(Fen("4k3/8/8/8/8/8/8/4K3 b - - 0 255"),
        { { "e8", "d8", 6 }, { "e1", "d2", 6 }, { "d8", "e8", 6 }, { "d2", "e1", 6 } });
    // Default save fields are enough, since only the positions matter here.
    const std::string dump
        = files::DumpGameFile(files::BuildNetworkGameFile(files::SaveFields {}, history));
    for (const char* part :
        { "fen: 4k3/8/8/8/8/8/8/4K3 b - - 0 255", "fen: 3k4/8/8/8/8/8/8/4K3 w - - 1 256",
            "fen: 4k3/8/8/8/8/8/3K4/8 w - - 3 257", "fen: 4k3/8/8/8/8/8/8/4K3 b - - 4 257" }) {
        EXPECT_TRUE(Contains(dump, part)) << part << "\n" << dump;
    }
    // The sample game is checked too: after White castles it is Black to move, with clock 1 at
    // move 5.
    const std::string sample
        = files::DumpGameFile(files::BuildNetworkGameFile(files::SaveFields {}, SampleGame()));
    EXPECT_TRUE(
        Contains(sample, "fen: r1bqkbnr/1pp2ppp/p1p5/4p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 1 5"))
        << sample;
}

TEST(DumpGameFile, ShowsNoControlCharacterOfAHostileFile)
{
    files::SaveFields fields;
    // The expected line below shows that the server name is where "Xc" is found and overwritten.
    files::SetNamesAndClocks(fields.header, "Xc", "Szabó", "00:10:00", "00:09:59");
    std::string bytes = files::BuildNetworkGameFile(fields, SampleGame());
    bytes[bytes.find("Xc")] = '\x1b'; // ESC c resets a terminal
    const std::string dump = files::DumpGameFile(bytes);
    // No raw ESC byte may reach the listing anywhere.
    EXPECT_EQ(dump.find('\x1b'), std::string::npos);
    // The byte is shown instead as the escaped text \x1b, followed by the c.
    EXPECT_TRUE(Contains(dump, "server name: \"\\x1bc\"")) << dump;
}

TEST(DumpGameFile, ListsAPuzzle)
{
    const auto bytes
        = files::BuildPuzzleFile(Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), 1, "Alapvonal");
    // The test stops here if no file was built, rather than dereference an empty result.
    ASSERT_TRUE(bytes);
    const std::string dump = files::DumpGameFile(*bytes);
    for (const char* part : { "kind 0xF2 (puzzle)", "mate in: 1", "\"Alapvonal\"",
             "fen: 6k1/5ppp/8/8/8/8/8/R5K1 w", "loads as a mate-in-1 puzzle" }) {
        EXPECT_TRUE(Contains(dump, part)) << part << "\n" << dump;
    }
}

TEST(DumpGameFile, SaysWhyAFileIsNotLoaded)
{
    const std::string sound = files::BuildNetworkGameFile(files::SaveFields {}, SampleGame());
    std::string badMove = sound;
    // Byte 84 of the record at offset 88, which is the first position record.
    badMove[88 + 84] = 0x42; // the first stored move becomes e2-e3 against a board with e4
    struct Case {
        std::string bytes;
        const char* part;
    };
    // The cases are: an empty file; four bytes whose first is 0x50; the leading record with only
    // three of the sample's ten position records; one record plus 12 bytes; the altered move,
    // checked for two separate messages; and the positions repeated after the last one.
    const Case cases[] = {
        { "", "not a Zori_Lanx file: it is empty" },
        { "PK\x03\x04", "not a Zori_Lanx file: byte 0 is 0x50" },
        { sound.substr(0, 88 + 88 * 3), "refused: truncated file" },
        { sound.substr(0, 100), "record 2: incomplete, 12 bytes" },
        { badMove, "does not match the next position" },
        { badMove, "refused: moves do not match the positions" },
        { sound + sound.substr(88), "after the last position" },
    };
    for (const Case& c : cases) {
        const std::string dump = files::DumpGameFile(c.bytes);
        EXPECT_TRUE(Contains(dump, c.part)) << c.part << "\n" << dump;
    }
}

} // namespace
