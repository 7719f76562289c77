/*
 * Loads a VST3 module through LoadLibraryW or dlopen and pairs its entry call with its exit call.
 * The platform differences sit in a few small functions with the same signatures, so the class
 * code below them needs no platform branches. load() opens the file, gives the handle to a
 * Vst3Module and only then calls the entry point. The `entered` flag set there tells the
 * destructor whether the exit point is due before the handle is closed.
 */
#include "Vst3Module.h"

#include "FactoryIdentity.h"

#include "SdkHeaders.h"

#if ! JUCE_WINDOWS
#include <dlfcn.h>
#endif

namespace ql::host
{
namespace
{
    // The platform's dynamic loader and the entry points its VST3 modules export besides the factory:
    // InitDll/ExitDll on Windows, ModuleEntry (given the module's handle)/ModuleExit on Linux.
#if JUCE_WINDOWS
    constexpr const char* entryName = "InitDll";
    constexpr const char* exitName = "ExitDll";

    void* openModule (const juce::File& file) { return ::LoadLibraryW (file.getFullPathName().toWideCharPointer()); }
    void closeModule (void* handle) { ::FreeLibrary (static_cast<HMODULE> (handle)); }
    void* symbolIn (void* handle, const char* name) { return reinterpret_cast<void*> (::GetProcAddress (static_cast<HMODULE> (handle), name)); }
    juce::String lastLoadError() { return "error " + juce::String ((int) ::GetLastError()); }
    bool callEntry (void* entry, void*) { return reinterpret_cast<bool (*)()> (entry)(); }
#else
    constexpr const char* entryName = "ModuleEntry";
    constexpr const char* exitName = "ModuleExit";

    // RTLD_NOW resolves the symbols at once, so an unresolved function fails here with a message
    // and not later in mid-call. RTLD_LOCAL keeps this module's exports out of the lookup for
    // others, since VST3 modules all export the same names.
    void* openModule (const juce::File& file) { return ::dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL); }
    void closeModule (void* handle) { ::dlclose (handle); }
    void* symbolIn (void* handle, const char* name) { return ::dlsym (handle, name); }
    juce::String lastLoadError() { return juce::String (::dlerror()); }
    bool callEntry (void* entry, void* handle) { return reinterpret_cast<bool (*) (void*)> (entry) (handle); }
#endif
} // namespace

std::unique_ptr<Vst3Module> Vst3Module::load (const juce::File& bundle, juce::String& error)
{
    const auto moduleFile = findModuleFile (bundle);

    if (! moduleFile.existsAsFile())
    {
        error = "No VST3 module found in " + bundle.getFullPathName();
        return {};
    }

    auto* handle = openModule (moduleFile);

    if (handle == nullptr)
    {
        error = "Could not load " + moduleFile.getFullPathName() + ": " + lastLoadError();
        return {};
    }

    // The object owns the handle from here on, before the entry point runs: when the entry fails,
    // leaving the function destroys the module, which closes the handle but skips the exit call
    // because `entered` is still false.
    std::unique_ptr<Vst3Module> module (new Vst3Module (moduleFile, handle));

    // A module without an entry point needs none.
    if (auto* entry = module->findSymbol (entryName))
        module->entered = callEntry (entry, handle);
    else
        module->entered = true;

    if (! module->entered)
    {
        error = juce::String (entryName) + " of " + moduleFile.getFullPathName() + " failed";
        return {};
    }

    return module;
}

Vst3Module::Vst3Module (const juce::File& moduleFile, void* moduleHandle)
    : file (moduleFile), handle (moduleHandle)
{
}

Vst3Module::~Vst3Module()
{
    // The exit function lives in the module's own code, so it has to be looked up and called
    // before the handle is closed.
    if (entered)
        if (auto* exit = reinterpret_cast<bool (*)()> (findSymbol (exitName)))
            exit();

    closeModule (handle);
}

void* Vst3Module::findSymbol (const char* name) const
{
    return symbolIn (handle, name);
}

Steinberg::IPluginFactory* Vst3Module::getPluginFactory() const
{
    using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*) ();

    if (auto* getFactory = reinterpret_cast<GetFactory> (findSymbol ("GetPluginFactory")))
        return getFactory();

    return nullptr;
}

} // namespace ql::host
