# JUCE's VST3 wrapper, compiled from a patched copy in the build folder.
#
# The wrapper reads a 64-bit private-data size from the end of every state block the host restores
# and subtracts it from the block size unchecked: a damaged or crafted project file makes it pass a
# wrapped-around size on and read out of bounds. The patches in cmake/patches refuse such a block.
# The system's JUCE stays untouched; the copy is remade whenever the patches change.

set (QUILLON_JUCE_PATCHES "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-private-data-size.patch")
set (patchedRoot "${CMAKE_BINARY_DIR}/juce-patched")
set (patchedModule "${patchedRoot}/juce_audio_plugin_client")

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

if (NOT appliedHash STREQUAL patchHash OR NOT EXISTS "${patchedModule}")
    find_program (QUILLON_PATCH patch REQUIRED)
    file (REMOVE_RECURSE "${patchedRoot}")
    file (COPY "${JUCE_MODULES_DIR}/juce_audio_plugin_client" DESTINATION "${patchedRoot}")
    foreach (patchFile IN LISTS QUILLON_JUCE_PATCHES)
        execute_process (COMMAND "${QUILLON_PATCH}" -p1 --batch --forward -i "${patchFile}"
                         WORKING_DIRECTORY "${patchedModule}"
                         RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if (NOT result EQUAL 0)
            message (FATAL_ERROR "Could not apply ${patchFile} to JUCE's plug-in client:\n${output}")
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
