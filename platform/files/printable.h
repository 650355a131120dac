// Text from files and command lines as messages show it: bytes that a terminal would act on
// are written as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace files {

std::string Printable(std::string_view text);

} // namespace files
