# The VST3 plug-in. It compiles the same sources as the libraries in source/, with JUCE's plug-in
# settings, and its own copy of the JUCE modules.

set (QUILLON_PRODUCT_NAME "Quillon")
set (QUILLON_COMPANY_NAME "Orvanta Audio")

juce_add_plugin (Quillon
    PRODUCT_NAME "${QUILLON_PRODUCT_NAME}"
    PLUGIN_NAME "${QUILLON_PRODUCT_NAME}"
    DESCRIPTION "Tape-path saturation, wow and flutter"
    COMPANY_NAME "${QUILLON_COMPANY_NAME}"
    COMPANY_WEBSITE "https://orvanta.audio"
    COMPANY_EMAIL "support@orvanta.audio"
    BUNDLE_ID "audio.orvanta.quillon"
    VERSION 1.9.7
    PLUGIN_MANUFACTURER_CODE Orvn
    PLUGIN_CODE Qln1
    FORMATS VST3
    # JUCE joins these with "|": the factory reports "Fx|Distortion"
    VST3_CATEGORIES Fx Distortion
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD ${QUILLON_COPY_PLUGIN}
    VST3_COPY_DIR "$ENV{HOME}/.vst3")

target_sources (Quillon PRIVATE ${QUILLON_PRODUCT_SOURCES})
target_include_directories (Quillon PRIVATE "${CMAKE_SOURCE_DIR}/source")
target_compile_definitions (Quillon PUBLIC ${QUILLON_JUCE_SETTINGS})
target_link_libraries (Quillon
    PRIVATE
        quillon_resources
        quillon_xsimd
        orvanta_context_resources
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_lto_flags
        juce::juce_recommended_warning_flags)

if (WIN32)
    # JUCE compiles the image codecs' users into the plug-in but links the codecs only on Linux.
    target_link_libraries (Quillon PRIVATE quillon_juce_system_codecs)
    # The module's version resource. JUCE 7.0.5 compiles the one juceaide writes only into
    # applications, and that one has no fixed product version.
    set (QUILLON_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    configure_file ("${CMAKE_CURRENT_LIST_DIR}/VersionResource.rc.in" "${CMAKE_BINARY_DIR}/QuillonVersion.rc" @ONLY)
    target_sources (Quillon_VST3 PRIVATE "${CMAKE_BINARY_DIR}/QuillonVersion.rc")
endif()

# Where the bundle lands, for the tests and tools that load it.
set (QUILLON_VST3_BUNDLE "$<TARGET_FILE_DIR:Quillon_VST3>/../../../Quillon.vst3" CACHE INTERNAL "")

# The engine is compiled without link-time optimisation, as the engine library is, so the plug-in runs
# the code that the engine's tests and benchmark measure. With it, GCC inlined the engine's chunk loop,
# wow and flutter included, into the processor's block loop, where the delay's interpolation ran out of
# registers: about 2 % more instructions per sample. Only the code changes, never the arithmetic (no
# contraction of multiply-adds either way).
if (NOT MSVC)
    set_property (SOURCE ${QUILLON_ENGINE_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -fno-lto)
endif()
