# Cross-compiling for 64-bit Windows on Debian with mingw-w64 (the -posix compilers, whose
# std::thread and std::mutex work). tools/build-windows.sh configures with this file; programs built
# here run on the build machine through Wine, so CTest and test discovery work as on Linux.
#
#   QUILLON_WINDOWS_PREFIX  the folder holding the static libraries built for Windows (libpng,
#                           libjpeg, GoogleTest); searched before the mingw-w64 system folder

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (QUILLON_MINGW_TRIPLE x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${QUILLON_MINGW_TRIPLE}-gcc-posix)
set (CMAKE_CXX_COMPILER ${QUILLON_MINGW_TRIPLE}-g++-posix)
set (CMAKE_RC_COMPILER ${QUILLON_MINGW_TRIPLE}-windres)
# The gcc- wrappers load the LTO plug-in, which JUCE's recommended LTO flags need.
set (CMAKE_AR ${QUILLON_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set (CMAKE_RANLIB ${QUILLON_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

find_program (QUILLON_WINE wine)
if (QUILLON_WINE)
    set (CMAKE_CROSSCOMPILING_EMULATOR "${QUILLON_WINE}")
endif()

# The module and the programs carry their C and C++ runtimes (and winpthreads) inside, so that they
# depend on Windows system DLLs only.
set (CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if (DEFINED ENV{QUILLON_WINDOWS_PREFIX} AND NOT QUILLON_WINDOWS_PREFIX)
    set (QUILLON_WINDOWS_PREFIX "$ENV{QUILLON_WINDOWS_PREFIX}")
endif()
set (QUILLON_WINDOWS_PREFIX "${QUILLON_WINDOWS_PREFIX}" CACHE PATH "Static libraries built for Windows")
# try_compile projects see the same prefix
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLON_WINDOWS_PREFIX)

set (CMAKE_FIND_ROOT_PATH ${QUILLON_WINDOWS_PREFIX} /usr/${QUILLON_MINGW_TRIPLE})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's JUCE is one set of sources and CMake helpers for every target; its juceaide is a build
# machine program. find_package does not look outside the root path above, so point it there.
if (NOT JUCE_DIR)
    file (GLOB QUILLON_JUCE_CONFIGS "/usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake" "/usr/lib/cmake/JUCE-*/JUCEConfig.cmake")
    if (QUILLON_JUCE_CONFIGS)
        list (GET QUILLON_JUCE_CONFIGS 0 QUILLON_JUCE_CONFIG)
        get_filename_component (QUILLON_JUCE_CONFIG_DIR "${QUILLON_JUCE_CONFIG}" DIRECTORY)
        set (JUCE_DIR "${QUILLON_JUCE_CONFIG_DIR}" CACHE PATH "Debian's JUCE CMake folder")
    endif()
endif()
