# Cross toolchain for 64-bit Windows: Debian's mingw-w64 (posix or win32 thread flavour) with
# its own Win32 and DirectX headers and import libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QEL_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${QEL_MINGW_TRIPLE}-gcc-posix ${QEL_MINGW_TRIPLE}-gcc-win32
                                    ${QEL_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QEL_MINGW_TRIPLE}-g++-posix ${QEL_MINGW_TRIPLE}-g++-win32
                                      ${QEL_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QEL_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${QEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and the posix flavour's thread library go into the program, so that it
# needs no DLL beyond those of the system.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
