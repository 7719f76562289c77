#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace ql::host
{
/** One class entry of a VST3 module's factory, as getClassInfo2 reports it. */
struct FactoryClass
{
    std::array<juce::uint8, 16> classId {};
    juce::int32 cardinality = 0;
    juce::String category, name, subCategories, vendor, version, sdkVersion;
    juce::uint32 classFlags = 0;

    /** The class identifier as 32 upper-case hex digits, bytes in the order the host receives them. */
    juce::String classIdText() const;
};

/** What a VST3 module's factory tells a host about itself, read straight through the SDK interfaces. */
struct FactoryIdentity
{
    juce::String vendor, url, email;
    juce::int32 flags = 0;
    std::vector<FactoryClass> classes;

    /** The module's entry points found by name (GetPluginFactory, ModuleEntry, ModuleExit, InitDll, ExitDll). */
    juce::StringArray exports;

    /** The module file's version resource (Windows only; empty elsewhere): the fixed file and product
        versions as "a.b.c.d" and the string table ("CompanyName", "FileVersion", ...). */
    juce::String fixedFileVersion, fixedProductVersion;
    juce::StringPairArray versionStrings;

    /** True when two calls of GetPluginFactory handed out the same object. */
    bool factoryIsShared = false;

    /** The first entry with the given category ("Audio Module Class", "Component Controller Class"), or null. */
    const FactoryClass* findClass (const juce::String& category) const;

    /** Loads the module of a .vst3 bundle (or a bare module file), reads its factory and unloads it.
        On failure returns false and describes the problem in `error`. */
    static bool read (const juce::File& bundle, FactoryIdentity& result, juce::String& error);
};

/** The module file inside a .vst3 bundle (Contents/<arch>-linux/<name>.so on Linux,
    Contents/<arch>-win/<name>.vst3 on Windows), or the file itself. */
juce::File findModuleFile (const juce::File& bundle);

/** 16 bytes as 32 upper-case hex digits. */
juce::String classIdToText (const std::array<juce::uint8, 16>& bytes);

} // namespace ql::host
