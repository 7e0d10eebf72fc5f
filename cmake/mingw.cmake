# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads, so std::jthread
# and std::mutex work). Everything is linked statically: the .exe needs no DLL beyond Windows'.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KRUMFELDEN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KRUMFELDEN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KRUMFELDEN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KRUMFELDEN_MINGW}-windres)

# The libraries built by scripts/windows-abhaengigkeiten.sh; the script prints their folder.
if(NOT KRUMFELDEN_WINDOWS_DEPS)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(zwischenspeicher "$ENV{XDG_CACHE_HOME}")
  else()
    set(zwischenspeicher "$ENV{HOME}/.cache")
  endif()
  set(KRUMFELDEN_WINDOWS_DEPS "${zwischenspeicher}/krumfelden/windows-aktuell"
      CACHE PATH "Windows-Abhängigkeiten aus scripts/windows-abhaengigkeiten.sh")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${KRUMFELDEN_MINGW} ${KRUMFELDEN_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# -O2 as in the Linux build: at -O3 GCC 12 reports false -Wrestrict overlaps inside
# std::string (GCC bug 105329), which -Werror turns into a failed build.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
# The players download the .exe: without the symbols it is less than half the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-s" CACHE STRING "")

# Tests (and gtest discovery) run the Windows programs under Wine, in the project's own prefix.
get_filename_component(KRUMFELDEN_WINE "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KRUMFELDEN_WINE})
