/*
 * Reads one problem set file from the LANX_BENCH_DATA folder into FEN and number pairs, which the
 * solver and window benchmarks load before timing anything.
 */
#pragma once

// The mate problem sets in bench/data: one "FEN;N" per line.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

struct ProblemLine {
    std::string fen;
    int n;
};

inline std::vector<ProblemLine> ReadProblemSet(const std::string& name)
{
    std::ifstream in(std::string(LANX_BENCH_DATA) + "/" + name);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    std::vector<ProblemLine> problems;
    for (std::string line; std::getline(in, line);) {
        // The split is at the last ';', so "FEN;2" gives n 2; a line without ';' is skipped, and a
        // non-number after it makes std::stoi throw.
        const std::size_t split = line.rfind(';');
        if (split != std::string::npos)
            problems.push_back({ line.substr(0, split), std::stoi(line.substr(split + 1)) });
    }
    return problems;
}

} // namespace bench
