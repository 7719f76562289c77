# The tape stage's vector code is written on xsimd, a header-only library (Debian: libxsimd-dev).
# QUILLON_XSIMD_INCLUDE_DIR is the folder that holds xsimd/xsimd.hpp; a cross-build points it at a
# copy of those headers.
find_path (QUILLON_XSIMD_INCLUDE_DIR xsimd/xsimd.hpp DOC "The folder holding xsimd/xsimd.hpp")

if (NOT QUILLON_XSIMD_INCLUDE_DIR)
    message (FATAL_ERROR "xsimd not found: install libxsimd-dev, or set QUILLON_XSIMD_INCLUDE_DIR to a copy of its headers")
endif()

add_library (quillon_xsimd INTERFACE)
target_include_directories (quillon_xsimd SYSTEM INTERFACE "${QUILLON_XSIMD_INCLUDE_DIR}")

# quillon_vector_code (sources...): every engine file is compiled without contracting multiplications
# and additions into fused multiply-adds, so that every build and every processor gives the same
# output; the kernels' AVX2 file is compiled for AVX2 (and still without FMA). The properties are
# set for every folder whose targets compile the engine's files (the libraries and the plug-in).
function (quillon_vector_code)
    set (folders "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/source")

    foreach (file IN LISTS ARGN)
        set (options -ffp-contract=off)

        if (file MATCHES "Avx2\\.cpp$")
            list (APPEND options -mavx2 -mno-fma)

            if (MINGW)
                # 64-bit Windows only keeps the stack 16-byte aligned: AVX spills must not assume 32
                list (APPEND options -Wa,-muse-unaligned-vector-move)
            endif()
        endif()

        set_source_files_properties ("${file}" DIRECTORY ${folders} PROPERTIES COMPILE_OPTIONS "${options}")
    endforeach()
endfunction()
