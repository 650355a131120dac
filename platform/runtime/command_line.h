// The program entry's argument string.
#pragma once

#include <string>

namespace plat {

// The argument string as the GUI entry point receives it: the arguments after the program
// name, separated by single spaces, each one that holds a space or is empty in double quotes.
std::string BuildCommandLine(int argc, char** argv);

} // namespace plat
