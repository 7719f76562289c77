# JUCE's modules dominate the build time; ccache makes rebuilds and parallel build folders cheap.
find_program (QUILLON_CCACHE ccache)
if (QUILLON_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set (CMAKE_C_COMPILER_LAUNCHER "${QUILLON_CCACHE}" CACHE STRING "" FORCE)
    set (CMAKE_CXX_COMPILER_LAUNCHER "${QUILLON_CCACHE}" CACHE STRING "" FORCE)
endif()
