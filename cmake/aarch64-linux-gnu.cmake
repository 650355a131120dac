# Cross toolchain for 64-bit Arm Linux: Debian's g++-aarch64-linux-gnu; the tests run under
# qemu-user with the cross C library's loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QEL_ARM_TRIPLE aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${QEL_ARM_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QEL_ARM_TRIPLE}-g++ REQUIRED)
find_program(QEL_QEMU NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEL_QEMU} -L /usr/${QEL_ARM_TRIPLE})

set(CMAKE_FIND_ROOT_PATH /usr/${QEL_ARM_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
