// Where the programs of one user on one display meet: a directory only that user can enter.
#pragma once

#include <string>

namespace plat::channel {

// The directory for the display, created when missing: under $XDG_RUNTIME_DIR when that is a
// private directory of the user, else under <shared>/qel-<uid> (or, when that is not a private
// directory of the user, the first of <shared>/qel-<uid>-1 ... that is, said on standard
// error). Every level is checked to be a real directory of the user that nobody else can
// enter, and every socket name in it fits a socket address. Empty, said on standard error,
// when that cannot be had.
std::string DisplayDirectory(const std::string& display, const std::string& shared = "/tmp");

// The display's name ("<driver>-<name>") as a file name, one for every name of the same
// display: an X display on the local socket ("unix:7", ":07") becomes ":7", a screen number
// (":0.1") is dropped; letters, digits, '.', '-' and '_' are kept, anything else becomes '_';
// a long name is cut and ends in a hash of the whole; never empty, "." or "..".
std::string DisplayKey(const std::string& display);

// The longest file name a program puts in the display's directory.
constexpr size_t kMaxEntryName = 16;

} // namespace plat::channel
