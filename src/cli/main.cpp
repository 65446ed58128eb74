// lanx-tool: positions, files and problems from the command line.

#include "cli/command.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return cli::RunTool(args, std::cout, std::cerr);
}
