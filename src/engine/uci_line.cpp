/*
 * Splits an engine output line into words and sorts it by its first word into an EngineLine.
 * Blanks are spaces or tabs. An info line is read field by field, and every number is
 * range-checked. If any field has an unexpected shape, the whole line becomes Malformed rather
 * than partly kept. Move tokens are checked here for shape only, never for legality. The command
 * builders work the other way: they compose the setoption, position and go lines the program
 * sends, each without a line end.
 */
#include "engine/uci_line.h"

#include <charconv>

namespace engine {

namespace {

// The whitespace-separated words of a line.
std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into line, so they are valid only while the caller's text lives. For
    // example, " go  depth\t5 " gives go, depth and 5.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // A trailing run of blanks leaves start at the end of the line, and the i > start test
        // then adds no empty word.
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole-word number within [low, high], or nothing.
template <typename T> std::optional<T> Number(std::string_view word, T low, T high)
{
    T value {};
    // Only the whole word is accepted. "12x" stops early and fails the end check. "+5" fails
    // because from_chars takes no plus sign. A value too large for T sets ec.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Engines bound their scores far below this; anything larger is garbage.
constexpr int MaxCentipawns = 100000;
constexpr int MaxMateMoves = 1000;
constexpr int MaxDepth = 1000;
// With the full range of uint64_t, the only bound on counts is what from_chars can parse without
// overflow.
constexpr std::uint64_t MaxCount = UINT64_MAX;

// Reads "score cp|mate N [lowerbound|upperbound]" from words[i] on; advances i past it.
std::optional<Score> ReadScore(const std::vector<std::string_view>& words, std::size_t& i)
{
    // On entry i points at the word after "score", and both a kind word and its number must
    // follow.
    if (i + 1 >= words.size())
        return std::nullopt;
    Score score;
    // The default Score is centipawns and exact, so this branch only stores the value. For
    // example, "cp -35" gives {Centipawns, -35, Exact}.
    if (words[i] == "cp") {
        const auto value = Number<int>(words[i + 1], -MaxCentipawns, MaxCentipawns);
        if (!value)
            return std::nullopt;
        score.value = *value;
    } else if (words[i] == "mate") {
        const auto value = Number<int>(words[i + 1], -MaxMateMoves, MaxMateMoves);
        if (!value)
            return std::nullopt;
        score = Score { ScoreKind::Mate, *value, ScoreBound::Exact };
    } else {
        return std::nullopt;
    }
    // i is advanced only on success. On failure the caller rejects the whole line and never uses i
    // again.
    i += 2;
    // The bound word is optional. For example, "mate 3 lowerbound depth 20" leaves i at "depth".
    if (i < words.size() && (words[i] == "lowerbound" || words[i] == "upperbound")) {
        score.bound = words[i] == "lowerbound" ? ScoreBound::Lower : ScoreBound::Upper;
        ++i;
    }
    return score;
}

// Fields whose value is one number the analysis does not keep.
bool IsCountField(std::string_view word)
{
    // Their values are still parsed so that a malformed number rejects the line.
    return word == "hashfull" || word == "tbhits" || word == "sbhits" || word == "cpuload"
        || word == "currmovenumber";
}

// Reads the fields of an info line; false when one of them is malformed.
bool ReadInfo(const std::vector<std::string_view>& words, InfoLine& info)
{
    // Word 0 is "info". Each pass takes one key and advances i past exactly the words that key
    // owns.
    std::size_t i = 1;
    while (i < words.size()) {
        const std::string_view key = words[i++];
        // This is computed after the key has been consumed, so it tells whether a value word
        // follows the key.
        const bool hasValue = i < words.size();
        // Everything after "string" is free text and may hold key-like words, so reading stops
        // here. Fields read before it are kept.
        if (key == "string") {
            info.text = true;
            return true;
        }
        if (key == "score") {
            info.score = ReadScore(words, i);
            if (!info.score)
                return false;
        } else if (key == "pv") {
            // The pv takes every following move-shaped token, so a following key such as "depth"
            // ends it. A "pv" with no move fails the line.
            while (i < words.size() && LooksLikeUciMove(words[i]))
                info.pv.emplace_back(words[i++]);
            if (info.pv.empty())
                return false;
        } else if (key == "depth" || key == "seldepth" || key == "multipv") {
            // multipv counts from 1, while depth and seldepth may be 0, and all three are capped
            // at MaxDepth. For example, "multipv 0" is Malformed.
            const auto value = hasValue
                ? Number<int>(words[i++], key == "multipv" ? 1 : 0, MaxDepth)
                : std::nullopt;
            if (!value)
                return false;
            (key == "depth"             ? info.depth
                    : key == "seldepth" ? info.seldepth
                                        : info.multipv)
                = value;
        } else if (key == "nodes" || key == "nps" || key == "time") {
            const auto value
                = hasValue ? Number<std::uint64_t>(words[i++], 0, MaxCount) : std::nullopt;
            if (!value)
                return false;
            (key == "nodes" ? info.nodes : key == "nps" ? info.nps : info.timeMs) = value;
        } else if (IsCountField(key)) {
            // The value is parsed only to validate it. A missing or non-numeric value makes the
            // line malformed.
            if (!hasValue || !Number<std::uint64_t>(words[i++], 0, MaxCount))
                return false;
        } else if (key == "currmove" || key == "refutation" || key == "currline") {
            // These keys take zero or more moves, which are skipped and not stored. A key followed
            // directly by another key consumes nothing.
            while (i < words.size() && LooksLikeUciMove(words[i]))
                ++i;
        } else if (key == "wdl") {
            // wdl needs exactly three numbers, and a missing one fails the line.
            for (int k = 0; k < 3; ++k)
                if (i >= words.size() || !Number<std::uint64_t>(words[i++], 0, MaxCount))
                    return false;
        } else {
            // An unknown key has an unknown number of value words, so the rest cannot be read, and
            // the line counts as malformed.
            return false;
        }
    }
    return true;
}

} // namespace

// Tells whether a token is a move in long algebraic form.
bool LooksLikeUciMove(std::string_view token)
{
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    // Shape only: "a1h8" passes even though no piece could make that move as one step. Promotion
    // letters must be lower case, so "e7e8Q" fails.
    if (token.size() != 4 && token.size() != 5)
        return false;
    if (!file(token[0]) || !rank(token[1]) || !file(token[2]) || !rank(token[3]))
        return false;
    return token.size() == 4 || std::string_view("qrbn").find(token[4]) != std::string_view::npos;
}

// Reads one engine line.
EngineLine ParseEngineLine(std::string_view line)
{
    EngineLine parsed;
    // A trailing carriage return from CRLF output is dropped first. Otherwise it would stick to
    // the last word, and "uciok\r" would not match.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    // A blank line keeps the default kind, Empty.
    if (words.empty())
        return parsed;
    const std::string_view head = words[0];
    if (head == "uciok" || head == "readyok") {
        // Any extra word after uciok or readyok makes the line malformed rather than recognized.
        parsed.kind = words.size() == 1 ? (head == "uciok" ? LineKind::UciOk : LineKind::ReadyOk)
                                        : LineKind::Malformed;
    } else if (head == "id") {
        parsed.kind = LineKind::Id;
        if (words.size() >= 3 && words[1] == "name") {
            // The name is cut from the line itself, which works because the words are views into
            // it, so inner spacing survives. For example, "id name Foo  Bar" gives "Foo  Bar". An
            // id line of another form keeps an empty name.
            const std::size_t start = words[2].data() - line.data();
            parsed.name = std::string(line.substr(start));
        }
    } else if (head == "option") {
        // Option lines are only classified here, and their fields are not read.
        parsed.kind = LineKind::Option;
    } else if (head == "info") {
        parsed.kind = ReadInfo(words, parsed.info) ? LineKind::Info : LineKind::Malformed;
    } else if (head == "bestmove") {
        const bool none = words.size() >= 2 && (words[1] == "(none)" || words[1] == "0000");
        // Only two shapes pass: "bestmove X" and "bestmove X ponder Y" with Y move-shaped. For
        // example, "bestmove e2e4 ponder" has three words and is malformed.
        const bool ponderOk = words.size() == 2
            || (words.size() == 4 && words[2] == "ponder" && LooksLikeUciMove(words[3]));
        if (words.size() < 2 || !ponderOk || (!none && !LooksLikeUciMove(words[1]))) {
            parsed.kind = LineKind::Malformed;
        } else {
            parsed.kind = LineKind::BestMove;
            // A null best move leaves bestMove empty.
            if (!none)
                parsed.bestMove = std::string(words[1]);
        }
    } else {
        parsed.kind = LineKind::Other;
    }
    return parsed;
}

std::string SetOptionCommand(std::string_view name, std::string_view value)
{
    // Name and value are inserted verbatim. For example, ("Hash", "64") gives "setoption name Hash
    // value 64".
    return "setoption name " + std::string(name) + " value " + std::string(value);
}

std::string PositionCommand(std::string_view fen, const std::vector<std::string>& moves)
{
    std::string command = "position fen " + std::string(fen);
    // The "moves" keyword appears only when there are moves. For example, the single move e2e4
    // gives "position fen <fen> moves e2e4".
    if (!moves.empty()) {
        command += " moves";
        for (const std::string& move : moves)
            command += " " + move;
    }
    return command;
}

std::string GoCommand(SearchLimit limit)
{
    switch (limit.kind) {
    case SearchLimit::Kind::Depth:
        return "go depth " + std::to_string(limit.value);
    case SearchLimit::Kind::MoveTime:
        return "go movetime " + std::to_string(limit.value);
    case SearchLimit::Kind::Infinite:
        break;
    }
    // Infinite, and any kind value outside the listed cases, fall through to here. For these,
    // limit.value is ignored.
    return "go infinite";
}

} // namespace engine
