#pragma once

// Why a file could not be read or written, in words for a label and for the command line.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace files {

enum class FileError {
    CannotOpen, // the file could not be opened or read
    TooLarge, // longer than any game the program can hold
    Empty, // no bytes at all
    NotThisSystem, // byte 0 is neither 0xF4 nor 0xF2 (the analyser ignores such a file)
    NotGameFile, // a puzzle where a game or position file was required
    Truncated, // ends inside a record, or before the records it announces
    CorruptHeader, // a leading or comment record with impossible values
    CorruptPosition, // a position record with impossible values
    MovesMismatch, // a stored move does not lead to the next position
    ExtraData, // records after the last position
    BadPuzzle, // a puzzle that cannot be built (move count or position)
    WriteFailed, // the file could not be written; any earlier file is intact
    BadPgn, // a PGN game that cannot be read: no such game, bad syntax or a move that is not legal
};

// A failure with an English detail for the command-line tool and the logs, and the same
// detail in Hungarian for the window where the failure has one.
struct FileFailure {
    FileFailure() = default;
    FileFailure(FileError failed, std::string english, std::string inHungarian = {})
        : code(failed)
        , reason(std::move(english))
        , hungarian(std::move(inHungarian))
    {
    }

    FileError code = FileError::CannotOpen;
    std::string reason;
    std::string hungarian;
};

// Short Hungarian text for a label of the main window.
std::string_view HungarianMessage(FileError code);

// Short English name of the failure ("truncated file").
std::string_view EnglishName(FileError code);

// The English name followed by the detail: "truncated file: ...".
std::string Describe(const FileFailure& failure);

// The window's message after a load refused the file: the Hungarian text, with the Hungarian
// reason for a PGN game, and the words that nothing was loaded for a file of
// another program (which names no fault of its own).
std::string LoadRefusalMessage(const FileFailure& failure);

// A value or the reason there is none.
template <class T> struct Expected {
    std::optional<T> value;
    FileFailure failure;

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }

    static Expected Ok(T v) { return Expected { std::move(v), {} }; }
    static Expected Fail(FileError code, std::string reason, std::string hungarian = {})
    {
        return Expected { std::nullopt,
            FileFailure { code, std::move(reason), std::move(hungarian) } };
    }
    static Expected Fail(FileFailure failure)
    {
        return Expected { std::nullopt, std::move(failure) };
    }
};

} // namespace files
