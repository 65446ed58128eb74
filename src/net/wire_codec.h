#pragma once

// The wire form of the messages: bytes as letter pairs, colours as letters, and every message
// built and parsed at its character positions. Parsing is strict: a text that is not exactly
// one message of the sender's catalogue parses to nothing.

#include "net/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Eight printable characters both roles put into the login and the transfer acknowledgements.
inline constexpr std::string_view ProtocolMarker = "ZoriLanx";

// Fixed lengths of the messages whose length the layout fixes.
inline constexpr std::size_t MoveLength = 25;
inline constexpr std::size_t ResultTextLength = 5;
inline constexpr std::size_t ResultMessageLength = 13;
inline constexpr std::size_t TransferRecordLength = 177;
inline constexpr std::size_t AckLength = 9;
inline constexpr std::size_t AckEndLength = 13;

// A byte as the two characters 0x40 + high nibble, 0x40 + low nibble.
std::string ByteLetterCode(std::uint8_t value);

// The byte two letters stand for, from the low four bits of each (any characters decode).
std::uint8_t DecodeByteLetters(char high, char low);

// The same, but only for two letters of "@" to "O", as a well-formed message carries them.
std::optional<std::uint8_t> DecodeByteLettersStrict(std::string_view two);

// "V" (white) or "S" (black).
constexpr bool IsColourLetter(char c) { return c == 'V' || c == 'S'; }

// The wire bytes (code page 1250) of a message. Fixed-width fields are padded or cut to
// their width, so the layout holds whatever the fields hold.
std::string Encode(const Message& message);

// The message a whole text from `from` holds, or nothing when it holds none.
std::optional<Message> Parse(std::string_view wire, Sender from);

// A short printable excerpt of wire bytes for a log line (UTF-8, controls shown as "?").
std::string Excerpt(std::string_view wire, std::size_t maxChars = 40);

} // namespace net
