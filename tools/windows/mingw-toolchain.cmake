# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix-threads flavour, which
# std::thread and Qt need). Used for Qt itself and for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(knight_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${knight_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${knight_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${knight_mingw}-windres)

# Appended to, not replaced: whoever includes this file may have put Qt's prefix there already.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${knight_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
