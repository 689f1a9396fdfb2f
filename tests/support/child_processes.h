#pragma once
// Whether a test program can start another program through QProcess. The
// 32-bit build run under qemu-i386's user-mode emulator cannot: Qt's
// process start fails inside the emulator ("fork failure"), and a kernel
// that needs the emulator runs no 32-bit child program either.
//
// Under the thread sanitizer a start would blind the rest of the program:
// Qt 6.4 starts a child with vfork semantics (clone with CLONE_VM), and the
// sanitizer's clone handling then runs its after-fork code in the child on
// memory the parent shares. That code switches off all checking for the
// thread it believes is the child, which is the parent's main thread: from
// then on the main thread's writes and its mutex releases go unrecorded,
// every band worker that later reads memory the main thread filled is
// reported (against some older write), and real races on the main thread
// go unseen until the program ends.
//
// Tests that need a child skip in both builds instead of failing.
namespace testing_support {

constexpr bool kChildProcesses =
#if defined(ZARNIP_UNDER_EMULATOR) || defined(__SANITIZE_THREAD__)
    false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    false;
#else
    true;
#endif
#else
    true;
#endif

}  // namespace testing_support
