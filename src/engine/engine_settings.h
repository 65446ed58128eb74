#pragma once

// The analyser's engine choices, kept in a file of their own beside the settings file (which
// keeps its layout): UTF-8 lines "key=value"; unknown keys, bad values and a missing or
// unreadable file fall back to the defaults.
//
//   path=/usr/games/stockfish    the engine's executable; empty: stockfish found by itself
//   threads=1                    1-512
//   hash=64                      MiB, 1-65536
//   lines=2                      best lines shown, 1-3
//   graphdepth=12                depth of each position of a game's graph, 1-60

#include "engine/uci_dialogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* EngineSettingsFileName = "Zori_Lanx_motor.ini";

struct EngineSettings {
    std::string path;
    EngineOptions options { 1, 64, 2 };
    int graphDepth = 12;
    friend bool operator==(const EngineSettings& a, const EngineSettings& b)
    {
        return a.path == b.path && a.options.threads == b.options.threads
            && a.options.hashMb == b.options.hashMb && a.options.lines == b.options.lines
            && a.graphDepth == b.graphDepth;
    }
};

// Reads the file's text.
EngineSettings ParseEngineSettings(std::string_view text);
// The file's text.
std::string EngineSettingsText(const EngineSettings& settings);

// Reads the file; the defaults when it is missing or unreadable.
EngineSettings LoadEngineSettings(const std::string& file);
// Writes the file safely (a temporary file, then a rename); an English reason when it failed.
std::optional<std::string> SaveEngineSettings(
    const std::string& file, const EngineSettings& settings);

} // namespace engine
