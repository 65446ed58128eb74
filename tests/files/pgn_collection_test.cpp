// A whole PGN collection imported in one go: a file per game, named by number and players,
// skipped games named, existing files kept unless asked.

#include "files/game_file_reader.h"
#include "files/pgn_collection.h"
#include "rules/fen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each test gets its own empty folder under the test temp directory, named after the test and
// removed before and after it runs.
class PgnCollection : public testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(testing::TempDir())
            / ("files-pgn-collection-"
                + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Imports a text into the folder and records, in done, every game the callback reports, in the
    // order reported.
    files::CollectionTotals Import(const std::string& text, bool overwrite)
    {
        done.clear();
        return files::ImportPgnCollection(
            text, folder, overwrite, [this](const files::CollectedGame& game) { done.push_back(game); });
    }

    std::filesystem::path folder;
    std::vector<files::CollectedGame> done;
};

const std::string Collection = "[White \"Lékó, Péter\"]\n[Black \"Carlsen/../x\"]\n1. e4 e5 *\n\n"
                               "[White \"?\"]\n1. e4 Ke7 *\n\n"
                               "[Event \"x]\n1. d4 *\n\n"
                               "[White \"A\"]\n[Black \"B\"]\n1. d4 d5 2. c4 1/2-1/2\n";

TEST_F(PgnCollection, EveryGameGetsItsFileAndEveryBadOneIsNamed)
{
    const files::CollectionTotals totals = Import(Collection, false);
    EXPECT_EQ(totals.games, 4);
    EXPECT_EQ(totals.written, 2);
    EXPECT_EQ(totals.skipped(), 2);
    ASSERT_EQ(done.size(), 4u);
    // Path characters vanish from the name: "Carlsen/../x" becomes Carlsen_x, and the comma and
    // space of the White name become one underscore.
    EXPECT_EQ(done[0].fileName, "0001_Lékó_Péter-Carlsen_x.Lanx");
    EXPECT_TRUE(done[0].written);
    EXPECT_FALSE(done[1].written);
    EXPECT_EQ(done[1].failure.reason, "line 6: move 1... \"Ke7\" matches no legal move");
    EXPECT_FALSE(done[2].written);
    EXPECT_EQ(done[2].failure.reason, "line 8: a tag is malformed");
    EXPECT_EQ(done[3].fileName, "0004_A-B.Lanx");
    const auto last = files::QuickReadAnalyserFileByName(folder / "0004_A-B.Lanx");
    ASSERT_TRUE(last) << files::Describe(last.failure);
    // The start position plus 1. d4 d5 2. c4 makes four positions.
    EXPECT_EQ(last->file.positions.size(), 4u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two written games left files; the refused games left nothing.
    EXPECT_EQ(names, (std::vector<std::string> { "0001_Lékó_Péter-Carlsen_x.Lanx", "0004_A-B.Lanx" }));
}

TEST_F(PgnCollection, AnExistingFileIsKeptUnlessOverwritingIsAsked)
{
    std::ofstream(folder / "0004_A-B.Lanx") << "mine";
    Import(Collection, false);
    ASSERT_EQ(done.size(), 4u);
    EXPECT_FALSE(done[3].written);
    EXPECT_EQ(done[3].failure.reason, "\"0004_A-B.Lanx\" exists; not overwritten (--force replaces it)");
    EXPECT_EQ(*files::LoadFileBytes(folder / "0004_A-B.Lanx"), "mine");
    // The first import already wrote 0001, so with overwriting both files count as written.
    EXPECT_EQ(Import(Collection, true).written, 2);
    EXPECT_TRUE(files::QuickReadAnalyserFileByName(folder / "0004_A-B.Lanx"));
}

TEST(CollectionFileName, KeepsLettersAndDigitsOnly)
{
    struct Case {
        int number;
        const char* white;
        const char* black;
        const char* name;
    };
    // Each row gives a number, White, Black and the expected name. Numbers are padded to four
    // digits, and wider ones are kept whole. Empty, "?" and ".." names become NN, and each run of
    // other characters becomes one underscore. The first row's Black part stops at 20 characters.
    // Bytes that are not UTF-8 come out as the letters "Őrs Éva" shows, and × counts as a
    // non-letter.
    for (const Case c : { Case { 7, "Morphy, Paul", "Duke Karl / Count Isouard",
                              "0007_Morphy_Paul-Duke_Karl_Count_Isou.Lanx" },
             { 12345, "", "?", "12345_NN-NN.Lanx" },
             { 1, "..", "a\x1b[31m\xE2\x80\xAE" "b", "0001_NN-a_31m_b.Lanx" },
             { 2, "\xD5rs \xC9va", "Ürge×Öl", "0002_Őrs_Éva-Ürge_Öl.Lanx" } }) {
        EXPECT_EQ(files::CollectionFileName(c.number, c.white, c.black), c.name) << c.name;
    }
}

} // namespace
