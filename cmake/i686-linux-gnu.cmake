# The 32-bit x86 build on a 64-bit Debian host (make test32): the multilib
# compiler with -m32, the i386 libraries of Debian's multiarch folders, and
# the host's own moc/rcc/uic (programs that run at build time, not parts of
# the program). SSE2 with SSE arithmetic is the floor: it lets the 32-bit
# build pick the same vector kernels at run time as the 64-bit one, and its
# floating-point results match the 64-bit build's instead of carrying the
# x87 unit's extra precision into stored files.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(zarnip_m32 "-m32 -march=i686 -msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${zarnip_m32}")
set(CMAKE_CXX_FLAGS_INIT "${zarnip_m32}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Libraries and package files from the i386 folders only; the 64-bit ones
# beside them would link but not load.
set(CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /usr/lib/x86_64-linux-gnu/pkgconfig)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config)

# Some virtual machines with a 64-bit x86 kernel run no 32-bit program (the
# 32-bit loader fails with "Exec format error"). There the tests, and the
# listing of their cases, run under qemu-i386, the user-mode emulator;
# elsewhere they run as they are.
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE zarnip_native32 OUTPUT_QUIET ERROR_QUIET)
if(NOT zarnip_native32 EQUAL 0)
  find_program(ZARNIP_QEMU_I386 qemu-i386)
  if(ZARNIP_QEMU_I386)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARNIP_QEMU_I386})
    # Tests that bound a time allow for the emulator's slowness.
    string(APPEND CMAKE_CXX_FLAGS_INIT " -DZARNIP_UNDER_EMULATOR=1")
  endif()
endif()
