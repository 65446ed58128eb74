/*
 * Splits the partner's byte stream into frames by looking only at the front of the buffer.
 * CutFront first tries the move and chat layouts both sides share, then the sender's own layouts.
 * Each cut function answers with a length, Wait, NotKnown or MaybeLonger. Feed repeats the cut
 * until the buffer needs more bytes or may still grow, and keeps that rest together with a Pending
 * state for Expire to settle later. Besides the bytes, the cut depends on m_sender and on the flag
 * set by ExpectTransferEnd.
 */
#include "net/reader.h"

#include "net/wire_codec.h"
#include "rules/position.h"

namespace net {

namespace {

using Length = std::size_t;
// Results of a cut besides a length.
constexpr Length Wait = 0;
// These markers sit at the top of size_t, far above any buffer length, so they cannot be taken for
// a real cut; Wait is 0 because no message is empty.
constexpr Length NotKnown = static_cast<Length>(-1);
constexpr Length MaybeLonger = static_cast<Length>(-2);

// A message of exactly `n` characters.
Length Need(std::string_view text, std::size_t n) { return text.size() < n ? Wait : n; }

// A message that is exactly `literal`.
Length Literal(std::string_view text, std::string_view literal)
{
    // A prefix of the literal still waits, so "Sta" against "Start" waits, while "Sx" is unknown
    // at once.
    if (text.size() < literal.size())
        return literal.starts_with(text) ? Wait : NotKnown;
    return text.starts_with(literal) ? literal.size() : NotKnown;
}

// A message of a fixed head and a text that runs to the end of what has arrived.
Length ToEnd(std::string_view text, std::size_t head)
{
    // With only the head arrived, more text may follow, so that case is MaybeLonger; otherwise
    // everything that has arrived is taken. For example, "Mhi" cuts at 3, while a bare "M" stays
    // ambiguous.
    if (text.size() < head)
        return Wait;
    return text.size() == head ? MaybeLonger : text.size();
}

// True for bytes 0x40 to 0x4F, the range of a byte letter, so 'A' (0x41) passes and '0' (0x30)
// fails.
bool IsLetter(char c) { return (static_cast<unsigned char>(c) & 0xF0) == 0x40; }

// Whether the characters that have arrived of positions [from, to) are all letters "@" to
// "O" and the one at `colour` (if arrived) a colour letter: a stray text is known at once.
constexpr std::size_t NoColour = static_cast<std::size_t>(-1);
// Positions that have not arrived yet pass, so a partial message is judged only by its arrived
// part.
bool Shaped(std::string_view text, std::size_t colour, std::size_t from, std::size_t to)
{
    if (colour < text.size() && !IsColourLetter(text[colour]))
        return false;
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        if (!IsLetter(text[i]))
            return false;
    return true;
}

// A move: 25 characters, and " MATT" or " PATT" when its result code asks for it or a
// blank (which begins no message) follows.
Length CutMove(std::string_view text)
{
    // Index 1 is the mover's colour and indexes 2 to 9 carry the result, from, to and piece byte
    // letters, so these are checked before the whole move has arrived.
    if (!Shaped(text, 1, 2, 10))
        return NotKnown;
    if (text.size() < MoveLength)
        return Wait;
    const auto result = DecodeByteLettersStrict(text.substr(2, 2));
    // A mate or stalemate carries its result text ("MATT", "PATT").
    using namespace rules::ResultCode;
    const bool ends = result
        && (*result == BlackMated || *result == WhiteMated || *result == StalemateBlackToMove
            || *result == StalemateWhiteToMove);
    // A blank after the 25 characters can only start the result text, so the longer length is
    // awaited; a result code that does not decode counts as no end.
    if (ends || (text.size() > MoveLength && text[MoveLength] == ' '))
        return Need(text, MoveLength + ResultTextLength);
    return MoveLength;
}

// The messages both sides send: a move and a chat line.
Length CutShared(std::string_view text)
{
    // Callers pass non-empty text, because Feed cuts only while bytes remain.
    switch (text[0]) {
    case 'L':
        return CutMove(text);
    case 'M':
        return ToEnd(text, 1);
    default:
        return NotKnown;
    }
}

} // namespace

std::size_t Reader::CutFromServer(std::string_view text) const
{
    const std::size_t n = text.size();
    Length length = NotKnown;
    switch (text[0]) {
    case 'N':
        // A bare "N" waits, while "N1" and "N2" carry the server's nickname to the end of the
        // read.
        length = n < 2 ? Wait : (text[1] == '1' || text[1] == '2') ? ToEnd(text, 2) : NotKnown;
        break;
    case 'S':
        // "SV" alone may be a colour change or the start of "SVT" plus a colour, so it stays
        // ambiguous. "SV" followed by any other letter is cut at 2, which leaves that letter to
        // begin the next message. Second letters other than 't', 'S' and 'V' stay unknown.
        if (n < 2)
            length = Wait;
        else if (text[1] == 't')
            length = Literal(text, "Start");
        else if (text[1] == 'S')
            length = 2;
        else if (text[1] == 'V')
            length = n == 2 ? MaybeLonger : text[2] == 'T' ? Need(text, 4) : 2;
        break;
    case 'F':
        // "FE" alone could open "FEnde" or a record whose first byte letter is E, so it waits.
        // "FEn" is taken as the file-name message, and any other well-shaped start is taken as a
        // record.
        if (n < 2 || (n == 2 && text[1] == 'E'))
            length = Wait;
        else if (text[1] == 'S')
            length = Literal(text, "FStart");
        else if (text[1] == 'E' && text[2] == 'n')
            length = Literal(text, "FEnde") == NotKnown ? NotKnown : ToEnd(text, 5);
        else if (Shaped(text, NoColour, 1, TransferRecordLength))
            length = Need(text, TransferRecordLength);
        break;
    // The colour at index 2 and the result letters at 3 and 4 are checked first. "Z3" carries a
    // file name after its fixed part; other digits stay unknown.
    case 'Z':
        if (n < 2)
            length = Wait;
        else if (!Shaped(text, 2, 3, 5))
            length = NotKnown;
        else if (text[1] == '2')
            length = Need(text, ResultMessageLength);
        else if (text[1] == '3')
            length = ToEnd(text, ResultMessageLength);
        break;
    case 'X':
        length = n < 2 ? Wait : (text[1] == 'I' || text[1] == 'N') ? 2 : NotKnown;
        break;
    default:
        break;
    }
    return length;
}

std::size_t Reader::CutFromClient(std::string_view text) const
{
    const std::string marker(ProtocolMarker);
    const std::size_t head = 1 + marker.size();
    Length length = NotKnown;
    switch (text[0]) {
    case 'N':
        // A matched login head is re-cut to run to the end, so the nickname is whatever follows in
        // this read.
        length = Literal(text, "N" + marker);
        if (length != NotKnown && length != Wait)
            length = ToEnd(text, head);
        break;
    case 'G':
        length = Literal(text, "G" + marker);
        // While the transfer end is expected, a bare acknowledgement head waits for a possible
        // "Ende". A head followed by 'E' must spell the whole completion literal; otherwise the
        // head alone is an acknowledgement.
        if (length == head && text.size() == head && m_expectTransferEnd)
            length = Wait;
        else if (length == head && text.size() > head && text[head] == 'E')
            length = Literal(text, "G" + marker + "Ende");
        break;
    case 'Z':
        if (text.size() < 2)
            length = Wait;
        else if ((text[1] == '1' || text[1] == '2') && Shaped(text, 2, 3, 5))
            length = Need(text, ResultMessageLength);
        break;
    default:
        break;
    }
    return length;
}

Reader::Cut Reader::CutFront(std::string_view text) const
{
    Cut cut;
    cut.length = CutShared(text);
    if (cut.length == NotKnown)
        cut.length = m_sender == Sender::Server ? CutFromServer(text) : CutFromClient(text);
    // Unknown text takes the whole rest, so a stray byte discards everything after it in the
    // buffer.
    if (cut.length == NotKnown) {
        cut.length = text.size();
        cut.unknown = true;
    } else if (cut.length == MaybeLonger) {
        cut.length = text.size();
        cut.ambiguous = true;
    }
    return cut;
}

std::vector<Frame> Reader::Feed(std::string_view bytes)
{
    m_buffer.append(bytes);
    // Pending describes only what this call leaves behind.
    m_pending = Pending::None;
    std::vector<Frame> frames;
    std::size_t at = 0;
    while (at < m_buffer.size()) {
        const std::string_view rest = std::string_view(m_buffer).substr(at);
        const Cut cut = CutFront(rest);
        // An ambiguous cut stops the loop even though the rest is complete, because more bytes may
        // extend it.
        if (cut.length == Wait || cut.ambiguous) {
            m_pending = cut.ambiguous ? Pending::Ambiguous : Pending::Incomplete;
            break;
        }
        frames.push_back(Frame {
            cut.unknown ? Frame::Unknown : Frame::Whole, std::string(rest.substr(0, cut.length)) });
        at += cut.length;
    }
    // Only cut frames are removed, and the kept rest becomes the start of the next feed.
    m_buffer.erase(0, at);
    return frames;
}

std::vector<Frame> Reader::Expire()
{
    std::vector<Frame> frames;
    // An ambiguous rest is a valid message once no more bytes have come, so it is delivered as
    // Whole; an incomplete rest becomes Dropped.
    if (!m_buffer.empty())
        frames.push_back(
            Frame { m_pending == Pending::Ambiguous ? Frame::Whole : Frame::Dropped, m_buffer });
    Clear();
    return frames;
}

void Reader::Clear()
{
    m_buffer.clear();
    m_pending = Pending::None;
}

} // namespace net
