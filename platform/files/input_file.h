// Files the tools read: regular files only, opened without waiting, so that a FIFO, a device
// or a folder named as input is refused at once.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace files {

using InputStream = std::unique_ptr<FILE, int (*)(FILE*)>;

// The file open for reading; null with the reason in error when it cannot be opened or is not
// a regular file.
InputStream OpenInput(const std::string& path, std::string& error);

// Why the file cannot serve as an input, or empty when it can (a check before a library opens
// it by name).
std::string CheckInput(const std::string& path);

} // namespace files
