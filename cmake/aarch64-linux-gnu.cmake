# Cross build for 64-bit ARM Linux with Debian's multiarch cross compiler and the :arm64
# libraries (docs/porting.md). Test programs run under qemu's user-mode emulator, named here so
# that nothing depends on the machine having registered it with binfmt_misc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch: the target's libraries and CMake package files live under lib/aarch64-linux-gnu,
# and only there are they looked for.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the target")

# The programs' root is / itself: the :arm64 libraries are installed there, beside the loader
# of the same libc. The cross compiler's own copy under /usr/aarch64-linux-gnu may be an older
# libc, and its loader with the newer libc.so corrupts the list of thread stacks (the first
# thread a program starts never returns).
find_program(SW_QEMU qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SW_QEMU} -L /)
