/*
 * Maps each FileError to a short Hungarian and English text through one table. From these it
 * builds the English line for logs and the Hungarian message shown when a load is refused. TextsOf
 * searches the table in order, and a code missing from it falls back to the first entry's texts.
 */
#include "files/file_error.h"

namespace files {

namespace {

struct ErrorTexts {
    FileError code;
    std::string_view hungarian;
    std::string_view english;
};

// Rows are found by their code field, so their order matters only in that the first row is the
// fallback.
constexpr ErrorTexts Texts[] = {
    { FileError::CannotOpen, "A file nem olvasható", "cannot read the file" },
    { FileError::TooLarge, "Túl nagy file", "file too large" },
    { FileError::Empty, "Üres file", "empty file" },
    { FileError::NotThisSystem, "Nem Lanx file", "not a file of this program" },
    { FileError::NotGameFile, "A visszatöltött file nem .Lanx", "not a game or position file" },
    { FileError::Truncated, "Csonka file", "truncated file" },
    { FileError::CorruptHeader, "Hibás fejléc", "corrupt header record" },
    { FileError::CorruptPosition, "Hibás állás a fileban", "corrupt position record" },
    { FileError::MovesMismatch, "Hibás lépéssor a fileban", "moves do not match the positions" },
    { FileError::ExtraData, "Hibás file vége", "data after the last position" },
    { FileError::BadPuzzle, "Hibás rejtvény", "cannot build the puzzle" },
    { FileError::WriteFailed, "Mentési hiba", "cannot write the file" },
    { FileError::BadPgn, "Hibás PGN játszma", "cannot read the PGN game" },
};

const ErrorTexts& TextsOf(FileError code)
{
    for (const ErrorTexts& texts : Texts) {
        if (texts.code == code)
            return texts;
    }
    // Reached only for a code with no row, which gets the cannot-open texts.
    return Texts[0];
}

} // namespace

// Short Hungarian text for a label.
std::string_view HungarianMessage(FileError code) { return TextsOf(code).hungarian; }

// Short English name of the failure.
std::string_view EnglishName(FileError code) { return TextsOf(code).english; }

// The English name followed by the detail.
std::string Describe(const FileFailure& failure)
{
    std::string text(EnglishName(failure.code));
    // The detail is added only when given. For example, Truncated with reason "record 3" gives
    // "truncated file: record 3".
    if (!failure.reason.empty())
        text += ": " + failure.reason;
    return text;
}

std::string LoadRefusalMessage(const FileFailure& failure)
{
    std::string text(HungarianMessage(failure.code));
    // Only a PGN failure shows its Hungarian detail. For a file of another program, the words that
    // nothing was loaded are added instead. Every other code gives the bare text.
    if (failure.code == FileError::BadPgn && !failure.hungarian.empty())
        return text + ": " + failure.hungarian;
    if (failure.code == FileError::NotThisSystem)
        return text + ", nincs betöltve";
    return text;
}

} // namespace files
