/*
 * The dump and puzzle commands: dump lists a game file's bytes and then checks whether the
 * analyser would read the file, and puzzle builds a puzzle file from a FEN, a move count and a
 * description and writes it to the named path.
 */
#include "cli/file_commands.h"

#include "cli/command.h"
#include "files/game_file_dump.h"
#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"
#include "platform/quoted_text.h"
#include "rules/fen.h"

#include <ostream>

namespace cli {

// Exit status of a file that could not be read or written.
constexpr int FileFailed = 1;

int RunDump(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "lanx-tool dump: expected <file>\n";
        return UsageError;
    }
    const auto bytes = files::LoadFileBytes(std::string(args[0]));
    if (!bytes) {
        err << "lanx-tool dump: " << files::Describe(bytes.failure) << '\n';
        return FileFailed;
    }
    out << files::DumpGameFile(*bytes);
    // The listing goes out either way; the status tells whether the program would load it.
    const auto read = files::QuickReadAnalyserFile(*bytes);
    // The listing is already written, so a refused file still gives its dump but exits with
    // FileFailed.
    if (!read) {
        err << "lanx-tool dump: refused: " << files::Describe(read.failure) << '\n';
        return FileFailed;
    }
    return 0;
}

int RunPuzzle(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 4) {
        err << "lanx-tool puzzle: expected \"<FEN>\" <N> \"<description>\" <out.rejt>\n";
        return UsageError;
    }
    const rules::FenResult parsed = ReadFenArgument("puzzle", args[0], err);
    if (!parsed.node)
        return UsageError;
    // N is limited to 1 through 9 here, before the file is built.
    const std::optional<int> n = WholeNumber(args[1], 1, 9);
    if (!n) {
        err << "lanx-tool puzzle: N must be a whole number from 1 to 9\n";
        return UsageError;
    }
    const auto bytes = files::BuildPuzzleFile(*parsed.node, *n, args[2]);
    if (!bytes) {
        err << "lanx-tool puzzle: " << files::Describe(bytes.failure) << '\n';
        // A file that cannot be built exits with UsageError; only a failed write gives FileFailed.
        return UsageError;
    }
    // WriteFileSafely returns a failure only when writing failed; nothing means the file was
    // written.
    if (const auto failure = files::WriteFileSafely(std::string(args[3]), *bytes)) {
        err << "lanx-tool puzzle: " << files::Describe(*failure) << '\n';
        return FileFailed;
    }
    out << "written " << platform::QuotedInput(args[3]) << '\n';
    return 0;
}

} // namespace cli
