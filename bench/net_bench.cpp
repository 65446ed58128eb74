// Baselines for the wire codec and the reader: a move message and a transfer record, each way.

#include "net/reader.h"
#include "net/wire_codec.h"

#include <benchmark/benchmark.h>

namespace {

// Built once at namespace scope, so EncodeMove times only the encoding and ParseMove parses the
// same bytes on every run.
const net::Message MoveMessage
    = net::Move { net::Colour::White, 0, 0x41, 0x43, 5, "e2-e4  ", "00:00:05", "" };

net::TransferRecord Record()
{
    net::TransferRecord record;
    // Each byte is i * 7 cut to eight bits, so the record is not uniform: index 40 gives 280,
    // stored as 24.
    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = static_cast<std::uint8_t>(i * 7);
    return record;
}

void EncodeMove(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(net::Encode(MoveMessage));
}
BENCHMARK(EncodeMove);

void ParseMove(benchmark::State& state)
{
    // Encoded once before the loop, so the timing holds only Parse; the move is read as sent by
    // the client, the record below as sent by the server.
    const std::string wire = net::Encode(MoveMessage);
    for (auto _ : state)
        benchmark::DoNotOptimize(net::Parse(wire, net::Sender::Client));
}
BENCHMARK(ParseMove);

void EncodeRecord(benchmark::State& state)
{
    const net::Message record = Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(net::Encode(record));
}
BENCHMARK(EncodeRecord);

void ParseRecord(benchmark::State& state)
{
    const std::string wire = net::Encode(Record());
    for (auto _ : state)
        benchmark::DoNotOptimize(net::Parse(wire, net::Sender::Server));
}
BENCHMARK(ParseRecord);

// Ten records arriving in one read, cut apart.
void ReadCoalescedRecords(benchmark::State& state)
{
    std::string stream;
    for (int i = 0; i < 10; ++i)
        stream += net::Encode(Record());
    // One reader serves every iteration, and each Feed hands it the whole ten-record stream in a
    // single call.
    net::Reader reader(net::Sender::Server);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.Feed(stream));
}
BENCHMARK(ReadCoalescedRecords);

} // namespace

BENCHMARK_MAIN();
