// The program entry's pieces: the argument string and the program's own texts.
#pragma once

#include <string>

namespace plat {

// The argument string as the GUI entry point receives it: the arguments after the program
// name, separated by single spaces, each one that holds a space or is empty in double quotes.
std::string BuildCommandLine(int argc, char** argv);

// What the program prints for a command line of exactly "--help" or "--version"; null for any
// other argument (defined by the program's launcher).
const char* ProgramText(const char* argument);

} // namespace plat
