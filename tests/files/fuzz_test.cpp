// Random and mutated files through every reader: nothing may crash or read past the data, and
// whatever loads must be a game the rules can work on.

#include "files/game_file_dump.h"
#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/position_check.h"
#include "test_files.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using namespace files_test;

// Sound files of every variant, the seeds of the mutations.
std::vector<std::string> Seeds()
{
    files::SaveFields fields;
    files::SetNamesAndClocks(fields.header, "Fuzz Ödön", "Kliens", "00:00:10", "00:00:20");
    files::SetCommentLine(fields.header, 0, "egy");
    files::SetCommentLine(fields.header, 2, "három");
    fields.captured[0] = 5;
    fields.captured[5] = 1;
    const rules::PositionNode puzzle = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const rules::GameHistory enPassant = Play(Fen("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1"),
        { { "d7", "d5", 5 }, { "e5", "d6", 5 }, { "e8", "f7", 6 }, { "d6", "d7", 5 },
            { "f7", "e7", 6 }, { "d7", "d8", 3 }, { "e7", "d8", 6 } });
    return {
        files::BuildNetworkGameFile(fields, SampleGame()),
        files::BuildAnalysedGameFile(fields, rules::GameHistory(rules::InitialPosition())),
        files::BuildStartPositionFile(puzzle, 1, {}),
        files::BuildSelectedPositionFile(puzzle, 0, 7, {}),
        files::BuildPuzzleFileBytes(puzzle, 2, "matt 2 lépésben", 1, fields.header),
        GameLeading("A", "B", "00:00:00", "00:00:00", 1, 0, 'X')
            + PositionRecords(enPassant, 0x01010101),
    };
}

// One random change of a file image.
std::string Mutate(std::string bytes, std::mt19937& random)
{
    auto pick = [&random](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    switch (pick(7)) {
    case 0: // a few bytes anywhere
        for (std::size_t i = 0, n = 1 + pick(6); i < n && !bytes.empty(); ++i)
            bytes[pick(bytes.size())] = static_cast<char>(pick(256));
        break;
    case 1: // a byte of a position record's interesting tail
        if (bytes.size() >= 176)
            bytes[88 * (1 + pick(bytes.size() / 88 - 1)) + 72 + pick(16)]
                = static_cast<char>(pick(256));
        break;
    case 2: // cut anywhere
        bytes.resize(pick(bytes.size() + 1));
        break;
    case 3: // cut at a record boundary
        bytes.resize(88 * pick(bytes.size() / 88 + 1));
        break;
    case 4: // a record repeated
        if (bytes.size() >= 88)
            bytes.insert(
                88 * pick(bytes.size() / 88 + 1), bytes.substr(88 * pick(bytes.size() / 88), 88));
        break;
    case 5: // a link word or a continuation mark flipped between zero and non-zero
        if (bytes.size() >= 88) {
            const std::size_t record = 88 * pick(bytes.size() / 88);
            if (pick(2) == 0)
                bytes.replace(record, 4, bytes[record] == 0 ? "\1\0\0\0" : std::string(4, '\0'));
            else
                bytes[record + 87] = pick(2) == 0 ? '-' : 'X';
        }
        break;
    default: // a piece placed or removed
        if (bytes.size() >= 176)
            bytes[88 * (1 + pick(bytes.size() / 88 - 1)) + 8 + pick(64)]
                = static_cast<char>(pick(15)) - 7;
        break;
    }
    return bytes;
}

// Random bytes that mostly claim to be one of our files.
std::string RandomFile(std::mt19937& random)
{
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 6 * 88)(random), '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    if (!bytes.empty() && random() % 4 != 0)
        bytes[0] = static_cast<char>(random() % 2 == 0 ? 0xF4 : 0xF2);
    return bytes;
}

// Runs an image through every reader and checks what loads.
void ThroughEveryReader(const std::string& bytes)
{
    // An exact-size copy lets the sanitizer catch a read past the end.
    const std::unique_ptr<char[]> exact(new char[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    const std::string_view view(exact.get(), bytes.size());

    const auto parsed = files::ParseGameFile(view);
    const auto stream = files::ReadGameFromStream(view);
    const auto quick = files::QuickReadAnalyserFile(view);
    const auto leading = files::ReadLeadingRecord(view);
    EXPECT_FALSE(files::DumpGameFile(view).empty());
    EXPECT_EQ(parsed.value.has_value(), quick.value.has_value());
    if (!parsed) {
        EXPECT_FALSE(files::HungarianMessage(parsed.failure.code).empty());
        return;
    }
    EXPECT_TRUE(leading);
    ASSERT_FALSE(parsed->positions.empty());
    EXPECT_FALSE(files::CheckPositions(parsed->positions));
    EXPECT_EQ(parsed->positions.size() + parsed->headerRecords, bytes.size() / 88);
    const rules::GameHistory history = files::HistoryOf(*parsed);
    EXPECT_EQ(history.Size(), parsed->positions.size());
    if (parsed->fileKind == files::KindGame) {
        // What loaded saves again and loads again to the same positions.
        files::SaveFields fields;
        files::TakeNamesAndClocks(fields.header, parsed->info);
        const auto again = files::ParseGameFile(files::BuildNetworkGameFile(fields, history));
        ASSERT_TRUE(again) << files::Describe(again.failure);
        ASSERT_EQ(again->positions.size(), parsed->positions.size());
        for (std::size_t i = 0; i < again->positions.size(); ++i)
            EXPECT_TRUE(SameRecordBeyondLinks(again->positions[i], parsed->positions[i]));
    }
}

TEST(FileFuzz, MutatedFilesNeverCrashAndLoadOnlySoundGames)
{
    std::mt19937 random(20240611);
    const std::vector<std::string> seeds = Seeds();
    for (const std::string& seed : seeds)
        ASSERT_TRUE(files::ParseGameFile(seed))
            << files::Describe(files::ParseGameFile(seed).failure);
    for (int round = 0; round < 4000; ++round) {
        std::string bytes = seeds[static_cast<std::size_t>(round) % seeds.size()];
        for (int m = 0, n = 1 + round % 3; m < n; ++m)
            bytes = Mutate(std::move(bytes), random);
        ThroughEveryReader(bytes);
        if (HasFatalFailure())
            return;
    }
}

TEST(FileFuzz, RandomBytesNeverCrash)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        ThroughEveryReader(RandomFile(random));
        if (HasFatalFailure())
            return;
    }
}

} // namespace
