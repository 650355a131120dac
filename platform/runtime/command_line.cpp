// The argument string of the GUI entry point.
#include "platform/runtime/command_line.h"

namespace plat {

std::string BuildCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        std::string arg = argv[i] ? argv[i] : "";
        bool quote = arg.empty() || arg.find(' ') != std::string::npos;
        if (quote)
            line += '"';
        line += arg;
        if (quote)
            line += '"';
    }
    return line;
}

} // namespace plat
