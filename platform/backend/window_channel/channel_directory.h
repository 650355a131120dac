// Where the programs of one user on one display meet: a directory only that user can enter.
#pragma once

#include <string>

namespace plat::channel {

// The directory for the display, created when missing: under $XDG_RUNTIME_DIR when that is a
// private directory of the user, else under /tmp/qel-<uid>. Every level is checked to be a
// real directory of the user that nobody else can enter. Empty when that cannot be had.
std::string DisplayDirectory(const std::string& display);

// The display's name as a file name: letters, digits, '.', '-' and '_' kept, anything else
// '_', an X screen number (":0.1") dropped; never empty, "." or "..".
std::string DisplayKey(const std::string& display);

} // namespace plat::channel
