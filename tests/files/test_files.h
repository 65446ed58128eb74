#pragma once

// Fixtures of the file tests: positions from FEN, games played with the rules, and records
// built by hand from the layout (never by the writers under test).

#include "rules/fen.h"
#include "rules/game_history.h"
#include "rules/make_move.h"
#include "rules/position.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace files_test {

// A position from FEN; a failed parse fails the test.
inline rules::PositionNode Fen(std::string_view fen)
{
    const rules::FenResult parsed = rules::NodeFromFen(fen);
    EXPECT_TRUE(parsed.node.has_value()) << fen << ": " << parsed.error;
    return parsed.node.value_or(rules::InitialPosition());
}

// A square code from its name ("e2").
inline rules::SquareCode Sq(std::string_view name)
{
    return rules::MakeSquare(name[0] - 'a', name[1] - '1');
}

// One move: from, to, kind standing on `to` afterwards.
struct Step {
    const char* from;
    const char* to;
    int kind;
};

// A history from `start` with the moves played by the rules; the first node is current.
inline rules::GameHistory Play(const rules::PositionNode& start, std::initializer_list<Step> steps)
{
    rules::GameHistory history(start);
    for (const Step& step : steps) {
        const rules::MoveOutcome made
            = rules::MakeMove(history, Sq(step.from), Sq(step.to), step.kind);
        EXPECT_EQ(made.result, rules::MoveResult::Made) << step.from << "-" << step.to;
        history.StepNext();
    }
    history.SetCurrent(0);
    return history;
}

// 1.e4 e5 2.Hf3 Hc6 3.Fb5 a6 4.Fxc6 dxc6 5.0-0: a capture, castling and an end of five moves.
inline rules::GameHistory SampleGame()
{
    return Play(rules::InitialPosition(),
        { { "e2", "e4", 5 }, { "e7", "e5", 5 }, { "g1", "f3", 4 }, { "b8", "c6", 4 },
            { "f1", "b5", 2 }, { "a7", "a6", 5 }, { "b5", "c6", 2 }, { "d7", "c6", 5 },
            { "e1", "g1", 6 } });
}

// 88 zero bytes.
inline std::string ZeroRecord() { return std::string(88, '\0'); }

// Puts text bytes at an offset of a record.
inline void Put(std::string& record, std::size_t offset, std::string_view bytes)
{
    record.replace(offset, bytes.size(), bytes);
}

// Puts one byte at an offset of a record.
inline void PutByte(std::string& record, std::size_t offset, unsigned value)
{
    record.replace(offset, 1, 1, static_cast<char>(value));
}

// Text padded with spaces to a width.
inline std::string Padded(std::string_view text, std::size_t width)
{
    std::string padded(text);
    padded.resize(width, ' ');
    return padded;
}

// The record of a position with its two link words set, little-endian.
inline std::string PositionRecord(
    const rules::PositionNode& node, std::uint32_t next, std::uint32_t prev)
{
    const rules::NodeBytes image = rules::ToBytes(node);
    std::string record(reinterpret_cast<const char*>(image.data()), image.size());
    for (int i = 0; i < 4; ++i) {
        record[i] = static_cast<char>((next >> (8 * i)) & 0xFF);
        record[4 + i] = static_cast<char>((prev >> (8 * i)) & 0xFF);
    }
    return record;
}

// The positions of a history with any non-zero link marking "more follow".
inline std::string PositionRecords(const rules::GameHistory& history, std::uint32_t moreMark = 1)
{
    std::string records;
    for (std::size_t i = 0; i < history.Size(); ++i) {
        const bool more = i + 1 < history.Size();
        records += PositionRecord(history.At(i), more ? moreMark : 0, i == 0 ? 0 : 0xDEADBEEF);
    }
    return records;
}

// A game leading record built from the layout.
inline std::string GameLeading(std::string_view server, std::string_view client,
    std::string_view serverClock, std::string_view clientClock, unsigned whiteAtBottom,
    unsigned result, char continuation)
{
    std::string record = ZeroRecord();
    PutByte(record, 0, 0xF4);
    PutByte(record, 2, whiteAtBottom);
    PutByte(record, 3, result);
    Put(record, 4, Padded(server, 20));
    Put(record, 24, Padded(client, 20));
    Put(record, 44, serverClock);
    Put(record, 52, clientClock);
    PutByte(record, 60, 'T');
    Put(record, 81, "XXXXXX");
    record[87] = continuation;
    return record;
}

// A comment record built from the layout; empty lines stay zero.
inline std::string CommentRecordBytes(
    unsigned kind, std::string_view first, std::string_view second, char continuation)
{
    std::string record = ZeroRecord();
    PutByte(record, 0, kind);
    if (!first.empty())
        Put(record, 1, Padded(first, 43));
    if (!second.empty())
        Put(record, 44, Padded(second, 43));
    record[87] = continuation;
    return record;
}

// Two nodes are the same position record, links aside.
inline bool SameRecordBeyondLinks(const rules::PositionNode& a, const rules::PositionNode& b)
{
    return std::memcmp(
               reinterpret_cast<const char*>(&a) + 8, reinterpret_cast<const char*>(&b) + 8, 80)
        == 0;
}

} // namespace files_test
