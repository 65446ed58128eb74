// The reader as tables of wire text: each message whole, split at every byte, and several in
// one read; the waits for a rest and what is given up.

#include "net/reader.h"
#include "net/wire_codec.h"

#include <gtest/gtest.h>

namespace {

using net::Frame;
using net::Reader;
using net::Sender;

// A record message: "F" followed by the letter codes of 88 bytes, from 200 down to 113.
std::string Record()
{
    // The record's leading letter.
    std::string wire = "F";
    // Each of the 88 values goes through the wire codec's letter coding.
    for (int i = 0; i < 88; ++i)
        wire += net::ByteLetterCode(static_cast<std::uint8_t>(200 - i));
    return wire;
}

// Every message whose end the layout fixes, per sender.
const std::vector<std::string> FixedFromServer
    = { "SV", "SS", "SVTV", "SVTS", "Start", "FStart", Record(), "LS@@DFDDOKe7-e5  01:02:03",
          "LS@ECGGCOMVd8-h4+00:00:09 MATT", "Z2S@K00:03:00", "XI", "XN" };
// Messages the client sends, each with a length its layout fixes.
const std::vector<std::string> FixedFromClient
    = { "GZoriLanx", "GZoriLanxEnde", "LV@@DADC@Ee2-e4  00:00:05", "LV@H@E@F@CVa6-a7 00:10:00 PATT",
          "Z1S@E00:01:02", "Z2V@F00:00:10" };

// Feeds the chunks in turn, then lets the wait run out; every frame that came.
std::vector<Frame> Deliver(Reader& reader, const std::vector<std::string>& chunks)
{
    // Frames from every chunk are kept in arrival order, followed by whatever `Expire` releases.
    std::vector<Frame> frames;
    for (const std::string& chunk : chunks)
        for (Frame& f : reader.Feed(chunk))
            frames.push_back(std::move(f));
    // Expiring at the end turns a message held back as possibly longer into its frame, so each row
    // ends with nothing pending.
    for (Frame& f : reader.Expire())
        frames.push_back(std::move(f));
    return frames;
}

// Every frame must be whole; the texts are then compared as plain strings.
std::vector<std::string> Texts(const std::vector<Frame>& frames)
{
    std::vector<std::string> texts;
    for (const Frame& f : frames) {
        // Any dropped or unknown frame fails here and shows its wire text.
        EXPECT_EQ(f.kind, Frame::Whole) << f.wire;
        texts.push_back(f.wire);
    }
    return texts;
}

struct Direction {
    const char* name;
    Sender sender;
    const std::vector<std::string>* messages;
};

class FixedLength : public testing::TestWithParam<Direction> { };

TEST_P(FixedLength, EveryMessageComesWholeWhereverItIsSplit)
{
    // Every message of the sender's table is split at every possible point.
    for (const std::string& wire : *GetParam().messages) {
        // A cut of 0 sends an empty first chunk, so an empty read is covered too.
        for (std::size_t cut = 0; cut < wire.size(); ++cut) {
            // A fresh reader for each cut keeps one split from leaving state for the next.
            Reader reader(GetParam().sender);
            // `GZoriLanx` is already a whole message, so the reader is told to wait for its `Ende`
            // only where the expected text has it.
            reader.ExpectTransferEnd(wire.ends_with("Ende"));
            // Two reads: the text before the cut, then the rest.
            const auto frames = Deliver(reader, { wire.substr(0, cut), wire.substr(cut) });
            EXPECT_EQ(Texts(frames), std::vector<std::string> { wire }) << wire << " cut " << cut;
        }
    }
}

// The same check as above, with every byte in a read of its own.
TEST_P(FixedLength, EveryMessageComesWholeByteByByte)
{
    for (const std::string& wire : *GetParam().messages) {
        Reader reader(GetParam().sender);
        reader.ExpectTransferEnd(wire.ends_with("Ende"));
        std::vector<std::string> bytes;
        for (char c : wire)
            bytes.emplace_back(1, c);
        EXPECT_EQ(Texts(Deliver(reader, bytes)), std::vector<std::string> { wire });
    }
}

// The whole table is sent as one read and must come back as the same messages in the same order.
TEST_P(FixedLength, AllMessagesInOneReadComeApart)
{
    const std::vector<std::string>& messages = *GetParam().messages;
    std::string joined;
    for (const std::string& wire : messages)
        joined += wire;
    // No `ExpectTransferEnd` here: the acknowledgement that ends in `Ende` still stays whole,
    // because `Ende` follows it in the same read.
    Reader reader(GetParam().sender);
    EXPECT_EQ(Texts(Deliver(reader, { joined })), messages);
}

INSTANTIATE_TEST_SUITE_P(Reader, FixedLength,
    testing::Values(Direction { "FromServer", Sender::Server, &FixedFromServer },
        Direction { "FromClient", Sender::Client, &FixedFromClient }),
    [](const testing::TestParamInfo<Direction>& d) { return std::string(d.param.name); });

TEST(Reader, TextsRunToTheEndOfTheRead)
{
    struct Row {
        Sender sender;
        std::vector<std::string> chunks;
        std::vector<std::string> expected;
    };
    // A message with free text after its fixed part takes the rest of the read that holds it.
    // Where the fixed part itself has not yet arrived, the next read is joined to it, as the
    // "FEnde" and "NZori" rows show.
    const Row rows[] = {
        { Sender::Server, { "SVMszia" }, { "SV", "Mszia" } },
        { Sender::Server, { "StartMjó játékot" }, { "Start", "Mjó játékot" } },
        { Sender::Server, { "N1Béla" }, { "N1Béla" } },
        { Sender::Server, { "XIN2x" }, { "XI", "N2x" } },
        { Sender::Server, { "FEnde", "parti.Lanx" }, { "FEndeparti.Lanx" } },
        { Sender::Server, { "Z3V@@00:12:00", "a.Lanx" }, { "Z3V@@00:12:00a.Lanx" } },
        { Sender::Server, { "M" }, { "M" } },
        { Sender::Client, { "NZoriLanxAnna" }, { "NZoriLanxAnna" } },
        { Sender::Client, { "NZori", "LanxAnna" }, { "NZoriLanxAnna" } },
        { Sender::Client, { "Z2V@F00:00:10Mbye" }, { "Z2V@F00:00:10", "Mbye" } },
    };
    for (const Row& row : rows) {
        Reader reader(row.sender);
        // Each row starts from a new reader and its failure names the row's first chunk.
        EXPECT_EQ(Texts(Deliver(reader, row.chunks)), row.expected) << row.chunks.front();
    }
}

TEST(Reader, AMessageThatMayGrowWaitsBriefly)
{
    Reader reader(Sender::Server);
    // "SV" is whole on its own but may also be the start of "SVTS", so it is held back.
    EXPECT_TRUE(reader.Feed("SV").empty());
    EXPECT_EQ(reader.PendingState(), Reader::Pending::Ambiguous);
    // The rest arrives, and one four-character frame comes out with nothing left pending.
    EXPECT_EQ(Texts(reader.Feed("TS")), std::vector<std::string> { "SVTS" });
    EXPECT_EQ(reader.PendingState(), Reader::Pending::None);

    EXPECT_TRUE(reader.Feed("SV").empty());
    // Without more data, the wait running out releases "SV" as a message of its own.
    EXPECT_EQ(Texts(reader.Expire()), std::vector<std::string> { "SV" });
}

TEST(Reader, AGameEndingMoveWaitsForItsResultText)
{
    Reader reader(Sender::Server);
    // A move message whose layout can still take a result text is held back as incomplete.
    EXPECT_TRUE(reader.Feed("LS@ECGGCOMVd8-h4+00:00:09").empty());
    EXPECT_EQ(reader.PendingState(), Reader::Pending::Incomplete);
    // The appended result text completes the move message, and the two come out as one frame.
    EXPECT_EQ(
        Texts(reader.Feed(" MATT")), std::vector<std::string> { "LS@ECGGCOMVd8-h4+00:00:09 MATT" });
}

TEST(Reader, TheLastAcknowledgementIsWaitedForWhenItIsDue)
{
    Reader reader(Sender::Client);
    // Before the transfer end is expected, the acknowledgement comes out at once.
    EXPECT_EQ(Texts(reader.Feed("GZoriLanx")), std::vector<std::string> { "GZoriLanx" });
    reader.ExpectTransferEnd(true);
    // Once it is expected, the same text waits for the `Ende` that may follow.
    EXPECT_TRUE(reader.Feed("GZoriLanx").empty());
    EXPECT_EQ(Texts(reader.Feed("Ende")), std::vector<std::string> { "GZoriLanxEnde" });
}

TEST(Reader, AnIncompleteMessageIsDroppedWhenTheWaitRunsOut)
{
    Reader reader(Sender::Client);
    // Only the start of a client move message has arrived.
    EXPECT_TRUE(reader.Feed("LV@@DA").empty());
    const auto frames = reader.Expire();
    // An incomplete message is given up as one `Dropped` frame that carries the text received so
    // far.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, Frame::Dropped);
    EXPECT_EQ(frames[0].wire, "LV@@DA");
    // After the drop the reader starts afresh, and the next message is read from its first byte.
    EXPECT_EQ(Texts(reader.Feed("Z1S@E00:01:02")), std::vector<std::string> { "Z1S@E00:01:02" });
}

TEST(Reader, TextThatBeginsNoMessageIsHandedBackWholeAsUnknown)
{
    struct Row {
        Sender sender;
        std::string text;
    };
    // Each row holds a text that starts like a known message but breaks its layout somewhere, a
    // message from the other sender, or bytes that start no message at all.
    const Row rows[] = { { Sender::Server, "QStart" }, { Sender::Server, "Sx" },
        { Sender::Server, "Stop" }, { Sender::Server, "FEx" }, { Sender::Server, "Z9" },
        { Sender::Server, "F@@x" }, { Sender::Server, "LX" }, { Sender::Server, "LV@@DZ" },
        { Sender::Server, "Z2X" }, { Sender::Server, "XY" }, { Sender::Client, "Z1V@q" },
        { Sender::Client, "NZoriLanY" }, { Sender::Client, "GZoriLanxEndx" },
        { Sender::Client, "Start" }, { Sender::Client, std::string("\0\0", 2) } };
    for (const Row& row : rows) {
        Reader reader(row.sender);
        const auto frames = reader.Feed(row.text);
        // Unknown text is handed back in one frame whatever its length, and nothing of it is kept
        // for a later read.
        ASSERT_EQ(frames.size(), 1u) << row.text;
        EXPECT_EQ(frames[0].kind, Frame::Unknown) << row.text;
        EXPECT_EQ(frames[0].wire, row.text);
        EXPECT_EQ(reader.PendingState(), Reader::Pending::None);
    }
}

TEST(Reader, ClearForgetsWhatWasKept)
{
    Reader reader(Sender::Server);
    // Three letters that begin "Start" are held in the reader.
    reader.Feed("Sta");
    reader.Clear();
    EXPECT_EQ(reader.PendingState(), Reader::Pending::None);
    // After `Clear`, the wait has nothing to release.
    EXPECT_TRUE(reader.Expire().empty());
}

} // namespace
