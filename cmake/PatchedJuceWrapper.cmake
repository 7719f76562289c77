# JUCE's VST3 wrapper, compiled from a patched copy in the build folder.
#
# Debian's JUCE 7.0.5 wrapper has faults that a host or a project file can trigger:
#   juce-vst3-private-data-size.patch     it subtracts a 64-bit private-data size read from the end
#                                         of a restored state block unchecked, so a damaged or
#                                         crafted project makes it pass a wrapped-around size on and
#                                         read out of bounds; such a block is now refused
#   juce-vst3-oversized-block.patch       a host block longer than the size announced in
#                                         setupProcessing overran the wrapper's scratch buffers; it
#                                         now goes to the processor in pieces of that size
#   juce-vst3-channel-mapping-copy.patch  the channel mapping was copied (and so allocated) on the
#                                         audio thread for every block
#   juce-vst3-factory-per-call.patch      GetPluginFactory handed out one shared factory with another
#                                         reference; each call now makes a factory of its own
# The system's JUCE stays untouched: the wrapper's module and the one shared header it takes from
# juce_audio_processors are copied into the build folder and patched there, and the copy is remade
# whenever the patches change. The patched header shadows the system's for the wrapper only.

set (QUILLON_JUCE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-private-data-size.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-oversized-block.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-channel-mapping-copy.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-factory-per-call.patch")
set (patchedRoot "${CMAKE_BINARY_DIR}/juce-patched")
set (patchedModule "${patchedRoot}/juce_audio_plugin_client")
set (patchedCommonHeader "juce_audio_processors/format_types/juce_VST3Common.h")

# A changed patch file must remake the copy, so CMake runs again when one changes.
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLON_JUCE_PATCHES})

set (patchHash "")
foreach (patchFile IN LISTS QUILLON_JUCE_PATCHES)
    file (SHA256 "${patchFile}" hash)
    string (APPEND patchHash "${hash}")
endforeach()

set (stamp "${patchedRoot}/patches.stamp")
set (appliedHash "")
if (EXISTS "${stamp}")
    file (READ "${stamp}" appliedHash)
endif()

if (NOT appliedHash STREQUAL patchHash OR NOT EXISTS "${patchedModule}" OR NOT EXISTS "${patchedRoot}/${patchedCommonHeader}")
    find_program (QUILLON_PATCH patch REQUIRED)
    file (REMOVE_RECURSE "${patchedRoot}")
    file (COPY "${JUCE_MODULES_DIR}/juce_audio_plugin_client" DESTINATION "${patchedRoot}")
    get_filename_component (commonHeaderFolder "${patchedRoot}/${patchedCommonHeader}" DIRECTORY)
    file (COPY "${JUCE_MODULES_DIR}/${patchedCommonHeader}" DESTINATION "${commonHeaderFolder}")
    foreach (patchFile IN LISTS QUILLON_JUCE_PATCHES)
        execute_process (COMMAND "${QUILLON_PATCH}" -p1 --batch --forward -i "${patchFile}"
                         WORKING_DIRECTORY "${patchedRoot}"
                         RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if (NOT result EQUAL 0)
            message (FATAL_ERROR "Could not apply ${patchFile} to the copy of JUCE:\n${output}")
        endif()
    endforeach()
    file (WRITE "${stamp}" "${patchHash}")
endif()

get_target_property (wrapperSources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list (TRANSFORM wrapperSources REPLACE "^${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp$"
                                      "${patchedModule}/juce_audio_plugin_client_VST3.cpp")
if (NOT "${patchedModule}/juce_audio_plugin_client_VST3.cpp" IN_LIST wrapperSources)
    message (FATAL_ERROR "JUCE's VST3 wrapper source was not found where expected")
endif()
set_property (TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${wrapperSources})

# Only the wrapper includes this header in the plug-in (JUCE's own VST3 hosting is off there).
target_include_directories (Quillon_VST3 BEFORE PRIVATE "${patchedRoot}")
