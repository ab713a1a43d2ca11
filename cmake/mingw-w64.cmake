# What both MinGW-w64 toolchain files share; each sets CMAKE_SYSTEM_PROCESSOR
# and toolchain_prefix, then includes this.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX-threads flavour of the compiler has the whole C++ thread support
# library; linked statically, it adds no DLL of its own.
set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${toolchain_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run-times are linked into each program, so a program imports
# only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# A callback handed to Windows has the type Windows calls it with. On 32-bit
# Windows that type includes its calling convention (CALLBACK), so there a
# lambda or a function without CALLBACK fails to compile where Windows takes
# it; a cast that makes a function of other parameters pass for a callback
# fails the build too, whether or not warnings are errors. (GCC has no warning
# for a cast that changes only the calling convention.)
set(CMAKE_CXX_FLAGS_INIT "-Werror=cast-function-type")
