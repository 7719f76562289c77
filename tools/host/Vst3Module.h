#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Steinberg
{
class IPluginFactory;
}

namespace ql::host
{
/** A VST3 module file loaded with the platform's own loader, without JUCE's hosting in between, for
    reading what a host sees straight through the SDK interfaces.

    Loading calls the module's entry point (InitDll on Windows, ModuleEntry given the module's handle
    on Linux); destruction calls its exit point (ExitDll, ModuleExit) and unloads it. Everything taken
    from the module must be released before then.

    Typical use:
        juce::String error;
        auto module = ql::host::Vst3Module::load (bundle, error);   // null on failure, error says why
        auto* factory = module->getPluginFactory();                  // the caller owns this reference
        ...
        factory->release();
*/
class Vst3Module
{
public:
    /** Loads the module of a .vst3 bundle (or a bare module file). Returns null and sets `error`
        when there is no module, the loader refuses it or its entry point fails. */
    static std::unique_ptr<Vst3Module> load (const juce::File& bundle, juce::String& error);

    ~Vst3Module();

    /** The module file itself. */
    const juce::File& getFile() const noexcept { return file; }

    /** The address the module exports under this name, or null. */
    void* findSymbol (const char* name) const;

    /** The result of one call of the module's GetPluginFactory, whose reference the caller owns; null
        when the module exports no such function or it returns nothing. */
    Steinberg::IPluginFactory* getPluginFactory() const;

private:
    Vst3Module (const juce::File&, void* handle);

    juce::File file;
    void* handle = nullptr;
    bool entered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vst3Module)
};

} // namespace ql::host
