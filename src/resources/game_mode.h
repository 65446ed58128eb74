#pragma once

// The operating mode of a mode run and its caption text.

#include <string_view>

namespace resources {

enum class GameMode { None, Server, Client, Analyser };

// "/server", "/kliens" or "/elemzo" (empty for none), as shown in the main window's caption.
constexpr std::string_view GameModeText(GameMode mode)
{
    switch (mode) {
    case GameMode::Server:
        return "/server";
    case GameMode::Client:
        return "/kliens";
    case GameMode::Analyser:
        return "/elemzo";
    case GameMode::None:
        break;
    }
    return "";
}

constexpr bool IsNetworkMode(GameMode mode)
{
    return mode == GameMode::Server || mode == GameMode::Client;
}

} // namespace resources
