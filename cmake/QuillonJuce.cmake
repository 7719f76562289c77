# JUCE for everything but the plug-in itself.
#
# JUCE's modules are INTERFACE targets that add their sources to whatever links them, so each final
# program must get them exactly once. Two static libraries carry the compiled modules:
#   quillon_juce_dsp  the DSP modules only (engine tests and benchmarks: no GUI code)
#   quillon_juce      every module the product uses, with VST3 hosting for the command-line host
# Our own code is compiled into libraries that link only quillon_juce_config (headers and settings),
# and a program links one of the two module libraries. The plug-in compiles its own copy of the
# modules through juce_add_plugin (see QuillonPlugin.cmake).

set (QUILLON_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0)

add_library (quillon_juce_config INTERFACE)
target_include_directories (quillon_juce_config INTERFACE "${JUCE_MODULES_DIR}")
target_compile_definitions (quillon_juce_config INTERFACE
    ${QUILLON_JUCE_SETTINGS}
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    "$<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>")
target_link_libraries (quillon_juce_config INTERFACE juce::juce_recommended_config_flags)

set (QUILLON_JUCE_DSP_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)
set (QUILLON_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats
    juce_audio_processors juce_audio_devices juce_audio_utils juce_dsp
    juce_graphics juce_gui_basics juce_gui_extra)

# Debian's JUCE has its bundled codecs removed: images are decoded by the system's libpng and
# libjpeg (and JUCE's zip streams use the system's zlib). On Linux JUCE's own pkg-config target
# brings them; on Windows JUCE adds none, so the static builds that tools/build-windows.sh makes are
# linked here, and zlib by its static archive, so that nothing needs zlib1.dll.
add_library (quillon_juce_system_codecs INTERFACE)
if (WIN32)
    find_library (QUILLON_STATIC_ZLIB NAMES libz.a REQUIRED)
    set (ZLIB_LIBRARY "${QUILLON_STATIC_ZLIB}" CACHE FILEPATH "" FORCE)
    find_package (ZLIB REQUIRED)
    find_package (PNG REQUIRED)
    find_package (JPEG REQUIRED)
    target_link_libraries (quillon_juce_system_codecs INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
else()
    target_link_libraries (quillon_juce_system_codecs INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

function (quillon_add_juce_library name)
    add_library (${name} STATIC "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/JuceLibrary.cpp")
    set (modules ${ARGN})
    foreach (module IN LISTS modules)
        target_link_libraries (${name} PRIVATE juce::${module})
        target_compile_definitions (${name} PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
    endforeach()
    target_link_libraries (${name} PUBLIC quillon_juce_config)
    # The modules' own system libraries (pthread, dl, freetype, fontconfig, alsa, ...) and header-only
    # targets travel on to the programs; the modules themselves must not, or their sources would be
    # compiled a second time into every program.
    set (pending ${modules})
    set (seen)
    set (passOn)
    while (pending)
        list (POP_FRONT pending item)
        string (REGEX REPLACE "^juce::" "" item "${item}")
        if (item IN_LIST seen)
            continue()
        endif()
        list (APPEND seen "${item}")
        if (item MATCHES "^juce_" AND NOT item MATCHES "_headers$" AND NOT item STREQUAL "juce_atomic_wrapper")
            get_target_property (dependencies juce::${item} INTERFACE_LINK_LIBRARIES)
            if (dependencies)
                list (APPEND pending ${dependencies})
            endif()
        elseif (TARGET juce::${item})
            list (APPEND passOn juce::${item})
        else()
            list (APPEND passOn ${item})
        endif()
    endwhile()
    if ("juce_graphics" IN_LIST seen OR WIN32)
        list (APPEND passOn quillon_juce_system_codecs)
    endif()
    target_link_libraries (${name} PUBLIC ${passOn})
    set_target_properties (${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

quillon_add_juce_library (quillon_juce_dsp ${QUILLON_JUCE_DSP_MODULES})
quillon_add_juce_library (quillon_juce ${QUILLON_JUCE_MODULES})

# A static library of our own sources. Without sources (a subsystem still being written) it is an
# INTERFACE target, so that the build keeps configuring.
function (quillon_add_source_library name)
    set (sources ${ARGN})
    if (sources)
        add_library (${name} STATIC ${sources})
        target_link_libraries (${name} PUBLIC quillon_juce_config PRIVATE juce::juce_recommended_warning_flags)
        target_include_directories (${name} PUBLIC "${CMAKE_SOURCE_DIR}/source")
        set_target_properties (${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library (${name} INTERFACE)
        target_link_libraries (${name} INTERFACE quillon_juce_config)
        target_include_directories (${name} INTERFACE "${CMAKE_SOURCE_DIR}/source")
    endif()
endfunction()

# A build machine path as the built programs see it: a Windows build runs under Wine, where the build
# machine's / is drive Z:.
function (quillon_program_path out path)
    if (CMAKE_CROSSCOMPILING AND WIN32)
        set (${out} "Z:${path}" PARENT_SCOPE)
    else()
        set (${out} "${path}" PARENT_SCOPE)
    endif()
endfunction()

# add_subdirectory for each child folder of `parent` that has a CMakeLists.txt
function (quillon_add_optional_subdirectories parent)
    file (GLOB children RELATIVE "${CMAKE_SOURCE_DIR}/${parent}" "${CMAKE_SOURCE_DIR}/${parent}/*")
    list (SORT children)
    foreach (child IN LISTS children)
        if (EXISTS "${CMAKE_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt")
            add_subdirectory ("${CMAKE_SOURCE_DIR}/${parent}/${child}" "${CMAKE_BINARY_DIR}/${parent}/${child}")
        endif()
    endforeach()
endfunction()

# Links a generated resource table to one of our libraries, whatever kind that library is yet.
function (quillon_link_resources name resources)
    get_target_property (kind ${name} TYPE)
    if (kind STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries (${name} INTERFACE ${resources})
    else()
        target_link_libraries (${name} PUBLIC ${resources})
    endif()
endfunction()
