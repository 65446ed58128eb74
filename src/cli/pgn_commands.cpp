#include "cli/pgn_commands.h"

#include "cli/command.h"
#include "files/game_file_reader.h"
#include "files/pgn_collection.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "files/regular_file.h"
#include "files/safe_write.h"
#include "platform/quoted_text.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

namespace {

// Exit status of a file that could not be read, converted or written.
constexpr int FileFailed = 1;

// The arguments of the import: the PGN file, and the output file with the game number or,
// with --all, the folder for every game.
struct ImportArgs {
    std::string_view pgn;
    std::string_view out;
    int game = 1;
    bool all = false;
    bool force = false;
};

// Takes the import's arguments apart; nothing when they are wrong.
std::optional<ImportArgs> ParseImportArgs(std::span<const std::string_view> args)
{
    ImportArgs parsed;
    bool gameGiven = false;
    std::vector<std::string_view> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--all") {
            parsed.all = true;
            continue;
        }
        if (args[i] == "--force") {
            parsed.force = true;
            continue;
        }
        if (args[i] != "--game") {
            paths.push_back(args[i]);
            continue;
        }
        if (++i == args.size())
            return std::nullopt;
        gameGiven = true;
        const std::optional<int> game = WholeNumber(args[i], 1, std::numeric_limits<int>::max());
        if (!game)
            return std::nullopt;
        parsed.game = *game;
    }
    if (paths.size() != 2 || (parsed.all && gameGiven) || (parsed.force && !parsed.all))
        return std::nullopt;
    parsed.pgn = paths[0];
    parsed.out = paths[1];
    return parsed;
}

// Every game of the collection into the folder, a line for each one skipped and a total.
int ImportAll(const ImportArgs& args, std::ostream& out, std::ostream& err)
{
    const std::filesystem::path folder { std::string(args.out) };
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        err << "lanx-tool import: " << platform::QuotedInput(args.out)
            << " is not a folder; nothing written\n";
        return FileFailed;
    }
    const auto text = files::ReadRegularFile(std::string(args.pgn), files::MaxPgnFileSize);
    if (!text) {
        err << "lanx-tool import: " << platform::QuotedInput(args.pgn) << ": "
            << files::Describe(text.failure) << '\n';
        return FileFailed;
    }
    const files::CollectionTotals totals = files::ImportPgnCollection(
        *text, folder, args.force, [&](const files::CollectedGame& game) {
            const std::string which = "lanx-tool import: game " + std::to_string(game.number);
            if (!game.written)
                err << which << ": skipped: " << files::Describe(game.failure) << '\n';
            for (const std::string& note : game.notes)
                err << which << ": note: " << note << '\n';
        });
    if (totals.games == 0) {
        err << "lanx-tool import: " << platform::QuotedInput(args.pgn)
            << ": cannot read the PGN game: the text holds no PGN game\n";
        return FileFailed;
    }
    out << "imported " << totals.written << " of " << totals.games << " games into "
        << platform::QuotedInput(args.out) << ", " << totals.skipped() << " skipped\n";
    return totals.skipped() == 0 ? 0 : FileFailed;
}

} // namespace

int RunPgn(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "lanx-tool pgn: expected <file.Lanx>\n";
        return UsageError;
    }
    const auto read = files::QuickReadAnalyserFileByName(std::string(args[0]));
    if (!read) {
        err << "lanx-tool pgn: " << platform::QuotedInput(args[0]) << ": "
            << files::Describe(read.failure) << '\n';
        return FileFailed;
    }
    out << files::PgnFromGameFile(read->file);
    return 0;
}

int RunImport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    const std::optional<ImportArgs> parsed = ParseImportArgs(args);
    if (!parsed) {
        err << "lanx-tool import: expected <game.pgn> <out.Lanx> [--game K], K from 1, or "
               "<game.pgn> --all <folder> [--force]\n";
        return UsageError;
    }
    if (parsed->all)
        return ImportAll(*parsed, out, err);
    // Writing over the source would lose the collection for one game.
    std::error_code error;
    if (std::filesystem::equivalent(std::string(parsed->pgn), std::string(parsed->out), error)) {
        err << "lanx-tool import: " << platform::QuotedInput(parsed->out)
            << " is the PGN file itself; nothing written\n";
        return FileFailed;
    }
    const auto imported = files::ImportPgnFile(std::string(parsed->pgn), parsed->game);
    if (!imported) {
        err << "lanx-tool import: " << platform::QuotedInput(parsed->pgn) << ": "
            << files::Describe(imported.failure) << '\n';
        return FileFailed;
    }
    // A new file is not forced to the disk: the PGN file still holds the game, and the two
    // syncs were most of the command's time. A replaced file is kept safe as ever.
    files::WriteOptions options;
    options.syncNewFile = false;
    if (const auto failure
        = files::WriteFileSafely(std::string(parsed->out), imported->bytes, options)) {
        err << "lanx-tool import: " << files::Describe(*failure) << '\n';
        return FileFailed;
    }
    for (const std::string& note : imported->notes)
        err << "lanx-tool import: note: " << note << '\n';
    out << "written " << platform::QuotedInput(parsed->out) << '\n';
    return 0;
}

} // namespace cli
