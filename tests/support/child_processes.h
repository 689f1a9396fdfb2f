#pragma once
// Whether a test program can start another program through QProcess. The
// 32-bit build run under qemu-i386's user-mode emulator cannot: Qt's
// process start fails inside the emulator ("fork failure"), and a kernel
// that needs the emulator runs no 32-bit child program either. Tests that
// need a child skip there instead of failing.
namespace testing_support {

constexpr bool kChildProcesses =
#ifdef ZARNIP_UNDER_EMULATOR
    false;
#else
    true;
#endif

}  // namespace testing_support
