#pragma once

// lanx-tool partner: the machine as the client of a Zori_Lanx server, playing one game with
// a UCI engine through the client role the window uses.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

inline constexpr std::string_view PartnerUsage
    = "<server address> [--nick NAME] [--engine PATH] [--level L]";

int RunPartner(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
