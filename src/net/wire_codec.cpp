/*
 * Turns each message alternative into its code-page 1250 wire text and back, at fixed character
 * positions for moves, result messages and transfer records. Encode dispatches on the held type to
 * one builder each. Parse handles moves and chat the same for either side, then hands the rest to
 * the client's or the server's catalogue, so one text can be valid from one side and nothing from
 * the other. Bytes travel as pairs of letters from '@' to 'O', which the parsers accept only
 * strictly.
 */
#include "net/wire_codec.h"

#include "platform/codepage1250.h"

namespace net {

namespace {

constexpr std::string_view AckEnd = "Ende";

// True for '@' (0x40) to 'O' (0x4F), the characters ByteLetterCode yields for a nibble.
bool IsLetter(char c) { return (static_cast<unsigned char>(c) & 0xF0) == 0x40; }

std::string Wire(std::string_view utf8) { return platform::ToCp1250(utf8); }
std::string Text(std::string_view wire) { return platform::FromCp1250(wire); }

// A text field of fixed width in wire bytes: cut or padded with spaces.
std::string Fixed(std::string_view utf8, std::size_t width)
{
    std::string bytes = Wire(utf8);
    // The width counts code-page bytes, so cutting or padding happens after conversion; e.g. a
    // 5-byte clock text gains 3 spaces for width 8.
    bytes.resize(width, ' ');
    return bytes;
}

char LetterOf(Colour colour) { return colour == Colour::White ? 'V' : 'S'; }
// Only for a letter IsColourLetter accepts.
Colour ColourOf(char letter) { return letter == 'V' ? Colour::White : Colour::Black; }

// Builds the 13-character head: 'Z', the kind digit, the colour letter, the result pair and the
// 8-byte clock; kinds '1' to '3' share it, and only kind '3' appends a file name.
std::string ResultPart(char prefix2, Colour colour, std::uint8_t result, const std::string& clock)
{
    return std::string { 'Z', prefix2, LetterOf(colour) } + ByteLetterCode(result)
        + Fixed(clock, 8);
}

std::string EncodeOne(const Login& m)
{
    return "N" + std::string(ProtocolMarker) + Wire(m.nickname);
}
std::string EncodeOne(const NamesAgreed& m) { return "N1" + Wire(m.serverNickname); }
std::string EncodeOne(const NamesClashed& m) { return "N2" + Wire(m.serverNickname); }
std::string EncodeOne(const ColourChange& m)
{
    return std::string { 'S', LetterOf(m.clientColour) };
}
std::string EncodeOne(const ColourReset& m)
{
    return std::string("SVT") + LetterOf(m.clientColour);
}
std::string EncodeOne(const StartGame&) { return "Start"; }
std::string EncodeOne(const TransferStart&) { return "FStart"; }
std::string EncodeOne(const TransferRecord& m)
{
    std::string wire = "F";
    // One 'F' plus two letters per byte is the exact layout ParseRecord demands.
    wire.reserve(TransferRecordLength);
    for (const std::uint8_t b : m.bytes)
        wire += ByteLetterCode(b);
    return wire;
}
std::string EncodeOne(const TransferEnd& m) { return "FEnde" + Wire(m.fileName); }
std::string EncodeOne(const TransferAck&) { return "G" + std::string(ProtocolMarker); }
std::string EncodeOne(const TransferComplete&)
{
    return "G" + std::string(ProtocolMarker) + std::string(AckEnd);
}
std::string EncodeOne(const Move& m)
{
    // 25 characters: 'L' and the mover's letter, four pairs for result, from, to and piece at 2 to
    // 9, the move text at 10 to 16 and the clock at 17 to 24; the result text follows unpadded.
    std::string wire { 'L', LetterOf(m.mover) };
    wire += ByteLetterCode(m.result);
    wire += ByteLetterCode(m.from);
    wire += ByteLetterCode(m.to);
    wire += ByteLetterCode(static_cast<std::uint8_t>(m.piece));
    wire += Fixed(m.moveText, 7);
    wire += Fixed(m.clock, 8);
    // ParseMove takes the message back only when this tail is empty or one of its two
    // five-character texts.
    return wire + Wire(m.resultText);
}
std::string EncodeOne(const Chat& m) { return "M" + Wire(m.text); }
std::string EncodeOne(const GameEndConfirmed& m)
{
    return ResultPart('1', m.colour, m.result, m.clock);
}
std::string EncodeOne(const ResultDeclared& m)
{
    return ResultPart('2', m.colour, m.result, m.clock);
}
std::string EncodeOne(const GameSaved& m)
{
    return ResultPart('3', m.colour, m.result, m.clock) + Wire(m.fileName);
}
std::string EncodeOne(const MateWatchSwitch& m) { return m.on ? "XI" : "XN"; }

// Colour, result code and clock of a "Z" message of exactly 13 characters (or more when
// `tail` allows a file name).
struct ResultFields {
    Colour colour;
    std::uint8_t result;
    std::string clock;
};
std::optional<ResultFields> ParseResultFields(std::string_view wire, bool tail)
{
    // With tail false the text must be exactly 13 characters; with tail true it may be longer, the
    // rest left to the caller.
    if (wire.size() < ResultMessageLength || (!tail && wire.size() != ResultMessageLength))
        return std::nullopt;
    // Positions 3 and 4 hold the result pair, position 2 the colour and 5 to 12 the clock.
    const auto result = DecodeByteLettersStrict(wire.substr(3, 2));
    if (!IsColourLetter(wire[2]) || !result)
        return std::nullopt;
    return ResultFields { ColourOf(wire[2]), *result, Text(wire.substr(5, 8)) };
}

std::optional<Message> ParseMove(std::string_view wire)
{
    // Either 25 characters, or 30 when a result text follows.
    if (wire.size() != MoveLength && wire.size() != MoveLength + ResultTextLength)
        return std::nullopt;
    if (!IsColourLetter(wire[1]))
        return std::nullopt;
    std::uint8_t codes[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto code = DecodeByteLettersStrict(wire.substr(2 + 2 * i, 2));
        if (!code)
            return std::nullopt;
        codes[i] = *code;
    }
    const std::string_view resultText = wire.substr(MoveLength);
    // Any other tail makes the whole move invalid, not just its result text.
    if (!resultText.empty() && resultText != " MATT" && resultText != " PATT")
        return std::nullopt;
    return Move { ColourOf(wire[1]), codes[0], codes[1], codes[2],
        static_cast<std::int8_t>(codes[3]), Text(wire.substr(10, 7)), Text(wire.substr(17, 8)),
        std::string(resultText) };
}

std::optional<Message> ParseRecord(std::string_view wire)
{
    if (wire.size() != TransferRecordLength)
        return std::nullopt;
    TransferRecord record;
    for (std::size_t i = 0; i < record.bytes.size(); ++i) {
        const auto b = DecodeByteLettersStrict(wire.substr(1 + 2 * i, 2));
        if (!b)
            return std::nullopt;
        record.bytes[i] = *b;
    }
    return record;
}

std::optional<Message> ParseFromClient(std::string_view wire)
{
    const std::string marker(ProtocolMarker);
    // Indexing is in range: Parse has returned on an empty text before calling here.
    switch (wire[0]) {
    case 'N':
        if (wire.substr(1, marker.size()) == marker)
            return Login { Text(wire.substr(1 + marker.size())) };
        return std::nullopt;
    case 'G':
        if (wire == "G" + marker)
            return TransferAck {};
        if (wire == "G" + marker + std::string(AckEnd))
            return TransferComplete {};
        return std::nullopt;
    case 'Z':
        // A client sends only kinds 1 and 2; 'Z3' from a client parses to nothing.
        if (wire.size() >= 2 && (wire[1] == '1' || wire[1] == '2')) {
            const auto f = ParseResultFields(wire, false);
            if (!f)
                return std::nullopt;
            if (wire[1] == '1')
                return GameEndConfirmed { f->colour, f->result, f->clock };
            return ResultDeclared { f->colour, f->result, f->clock };
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<Message> ParseFromServer(std::string_view wire)
{
    switch (wire[0]) {
    case 'N':
        if (wire.starts_with("N1"))
            return NamesAgreed { Text(wire.substr(2)) };
        if (wire.starts_with("N2"))
            return NamesClashed { Text(wire.substr(2)) };
        return std::nullopt;
    case 'S':
        // The colour forms differ in length (2 and 4) from "Start", so the order of these tests
        // cannot mix them up.
        if (wire == "Start")
            return StartGame {};
        if (wire.size() == 2 && IsColourLetter(wire[1]))
            return ColourChange { ColourOf(wire[1]) };
        if (wire.size() == 4 && wire.starts_with("SVT") && IsColourLetter(wire[3]))
            return ColourReset { ColourOf(wire[3]) };
        return std::nullopt;
    case 'F':
        if (wire == "FStart")
            return TransferStart {};
        // A transfer record can never begin "FEnde" or equal "FStart": their lowercase letters lie
        // outside '@' to 'O', which ParseRecord demands.
        if (wire.starts_with("FEnde"))
            return TransferEnd { Text(wire.substr(5)) };
        return ParseRecord(wire);
    case 'Z':
        // A server sends kinds 2 and 3 but never 1; kind 3 keeps everything from position 13 as
        // the file name, which may be empty.
        if (wire.starts_with("Z2")) {
            const auto f = ParseResultFields(wire, false);
            if (f)
                return ResultDeclared { f->colour, f->result, f->clock };
        } else if (wire.starts_with("Z3")) {
            const auto f = ParseResultFields(wire, true);
            if (f)
                return GameSaved { f->colour, f->result, f->clock, Text(wire.substr(13)) };
        }
        return std::nullopt;
    case 'X':
        if (wire == "XI" || wire == "XN")
            return MateWatchSwitch { wire[1] == 'I' };
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string ByteLetterCode(std::uint8_t value)
{
    // E.g. 0xA7 gives 0x40 + 0xA = 'J' and 0x40 + 7 = 'G', so "JG".
    return { static_cast<char>(0x40 + (value >> 4)), static_cast<char>(0x40 + (value & 15)) };
}

std::uint8_t DecodeByteLetters(char high, char low)
{
    // Only each character's low nibble counts, so 'J' and 'Z' both stand for 0xA; the strict form
    // rejects the second.
    return static_cast<std::uint8_t>(((static_cast<unsigned char>(high) & 0x0F) << 4)
        | (static_cast<unsigned char>(low) & 0x0F));
}

std::optional<std::uint8_t> DecodeByteLettersStrict(std::string_view two)
{
    if (two.size() != 2 || !IsLetter(two[0]) || !IsLetter(two[1]))
        return std::nullopt;
    return DecodeByteLetters(two[0], two[1]);
}

std::string Encode(const Message& message)
{
    // std::visit picks the EncodeOne overload for the held alternative; an alternative without one
    // fails to compile.
    return std::visit([](const auto& m) { return EncodeOne(m); }, message);
}

std::optional<Message> Parse(std::string_view wire, Sender from)
{
    if (wire.empty())
        return std::nullopt;
    if (wire[0] == 'L')
        return ParseMove(wire);
    if (wire[0] == 'M')
        return Chat { Text(wire.substr(1)) };
    return from == Sender::Client ? ParseFromClient(wire) : ParseFromServer(wire);
}

std::string Excerpt(std::string_view wire, std::size_t maxChars)
{
    // The cut counts wire bytes, and control bytes become '?' before conversion, so a log line
    // holds no control characters.
    std::string bytes(wire.substr(0, maxChars));
    for (char& c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            c = '?';
    }
    std::string text = Text(bytes);
    // The ellipsis marks only a cut: 50 bytes with the default 40 keep 40 and gain "...".
    if (wire.size() > maxChars)
        text += "...";
    return text;
}

} // namespace net
