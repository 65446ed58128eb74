/*
 * Turns a PGN collection into one analysed-game file per game inside a folder. ImportPgnCollection
 * walks the games with ForEachPgnGame and names each one with CollectionFileName. A game whose
 * file already exists is left alone unless `overwrite` is set; otherwise the game is converted by
 * ImportGame and written by WriteFileSafely. Each game, written or refused, goes to `each` as it
 * is done. Leftover temporaries are swept once before the loop, so the individual writes skip that
 * sweep.
 */
#include "files/pgn_collection.h"

#include "files/pgn_reader.h"
#include "files/safe_write.h"
#include "platform/codepage1250.h"
#include "platform/quoted_text.h"

namespace files {

namespace {

// Characters of a player's name a file name keeps.
constexpr std::size_t NamePartLength = 20;

// A player's name as part of a file name: ASCII letters and digits and the accented Latin
// letters (U+00C0-U+017F, no signs) stay, anything else becomes '_' (runs of it one);
// nothing left gives "NN". No separator, control or look-alike character gets through.
std::string NamePart(std::string_view name)
{
    // Names that are not valid UTF-8 are read as code page 1250 first, so the byte tests below
    // always see UTF-8.
    const std::string utf8
        = platform::IsValidUtf8(name) ? std::string(name) : platform::FromCp1250(name);
    std::string part;
    // This lambda appends only after a non-underscore character, so a run of rejected characters
    // becomes one '_' and the part never starts with one.
    auto underscore = [&] {
        if (!part.empty() && part.back() != '_')
            part += '_';
    };
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        const bool ascii = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
            || (byte >= 'a' && byte <= 'z');
        if (ascii) {
            part += utf8[at];
            continue;
        }
        const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0;
        // Lead byte 0xC3 covers U+00C0-U+00FF, minus the multiplication and division signs. Lead
        // bytes 0xC4 and 0xC5 cover U+0100-U+017F. A lead byte at the very end sees `next` as 0
        // and is refused.
        const bool latinLetter = (byte == 0xC3 && next >= 0x80 && next <= 0xBF && next != 0x97
                                     && next != 0xB7)
            || ((byte == 0xC4 || byte == 0xC5) && next >= 0x80 && next <= 0xBF);
        if (latinLetter) {
            part += utf8.substr(at, 2);
            ++at;
        } else {
            underscore();
        }
    }
    // Trailing underscores are dropped after the cut, so a '_' made last by the cut also goes.
    part = platform::LeftChars(part, NamePartLength);
    while (!part.empty() && part.back() == '_')
        part.pop_back();
    if (!part.empty() && part.front() == '_')
        part.erase(0, 1);
    return part.empty() ? "NN" : part;
}

} // namespace

std::string CollectionFileName(int number, std::string_view white, std::string_view black)
{
    std::string digits = std::to_string(number);
    // Example: 12 becomes "0012", while 12345 stays "12345".
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    // Example: 7 with "Carlsen, Magnus" and an empty black name gives
    // "0007_Carlsen_Magnus-NN.Lanx".
    return digits + "_" + NamePart(white) + "-" + NamePart(black) + ".Lanx";
}

CollectionTotals ImportPgnCollection(std::string_view text, const std::filesystem::path& folder,
    bool overwrite, const std::function<void(const CollectedGame&)>& each)
{
    CollectionTotals totals;
    // One look for temporaries a killed run left, instead of one for every file.
    RemoveStaleTemporariesIn(folder);
    WriteOptions options;
    options.syncNewFile = false;
    options.sweepTemporaries = false;
    options.replace = overwrite;
    ForEachPgnGame(text, [&](int number, Expected<PgnGame> game) {
        ++totals.games;
        CollectedGame done;
        done.number = number;
        if (!game) {
            done.failure = std::move(game.failure);
            each(done);
            return;
        }
        done.fileName
            = CollectionFileName(number, TagValue(*game, "White"), TagValue(*game, "Black"));
        const std::filesystem::path target = folder / done.fileName;
        std::error_code error;
        // Checked before importing, so a game is not converted for nothing. symlink_status makes a
        // link count as existing even when its target is gone.
        if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
            done.failure = FileFailure { FileError::WriteFailed,
                platform::QuotedInput(done.fileName) + " exists; not overwritten (--force replaces it)" };
            each(done);
            return;
        }
        Expected<PgnImport> imported = ImportGame(*game);
        if (!imported) {
            done.failure = std::move(imported.failure);
            each(done);
            return;
        }
        if (auto failure = WriteFileSafely(target, imported->bytes, options)) {
            done.failure = std::move(*failure);
            each(done);
            return;
        }
        // Notes are kept only for written games; skipped() is derived from games minus written.
        done.written = true;
        done.notes = std::move(imported->notes);
        ++totals.written;
        each(done);
    });
    return totals;
}

} // namespace files
