// The behaviour probe's start on our platform: a fresh emulated machine, as every test has,
// then WinMain with the output file as its argument string.
#include "platform/testapi/platform_test.h"

#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    plat::test::Reset();
    return WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr, argv[1],
                   SW_SHOWDEFAULT);
}
