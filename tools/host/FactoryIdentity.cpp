/*
 * Reads what a VST3 module says about itself from two places: the version resource of its file and
 * the plug-in factory it exports. The read loads the module, notes which entry points exist, then
 * asks the factory for its vendor data and for each class in turn. Texts arrive in fixed-size
 * character arrays and are copied into JUCE strings, so the result does not depend on the module
 * staying loaded. Failing to load the module or to query its factory ends the read with an error
 * text, while a missing version resource or missing extended class data just leaves fields empty.
 */
#include "FactoryIdentity.h"

#include "Vst3Module.h"

#include "SdkHeaders.h"

namespace ql::host
{
namespace
{
    template <size_t size>
    juce::String fromFixedText (const char (&text)[size])
    {
        // A text that fills its array may have no terminator, so the array size bounds the search
        // for one.
        return juce::String::fromUTF8 (text, (int) strnlen (text, size));
    }

    // Releases a factory pointer on scope exit.
    template <typename Interface>
    struct Released
    {
        Interface* object = nullptr;
        ~Released()
        {
            if (object != nullptr)
                object->release();
        }
    };

#if JUCE_WINDOWS
    // The module file's version resource: its fixed versions and the first language's string table.
    void readVersionResource (const juce::File& file, FactoryIdentity& result)
    {
        const auto path = file.getFullPathName();
        DWORD ignored = 0;
        const auto size = ::GetFileVersionInfoSizeW (path.toWideCharPointer(), &ignored);

        if (size == 0)
            return;

        juce::HeapBlock<char> data (size, true);

        if (! ::GetFileVersionInfoW (path.toWideCharPointer(), 0, size, data.get()))
            return;

        void* value = nullptr;
        UINT length = 0;

        // The returned pointers point into the data block, so everything needed is copied out
        // before this function returns.
        if (::VerQueryValueW (data.get(), L"\\", &value, &length) && length >= sizeof (VS_FIXEDFILEINFO))
        {
            const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*> (value);
            auto text = [] (DWORD high, DWORD low)
            {
                return juce::String ((int) HIWORD (high)) + "." + juce::String ((int) LOWORD (high)) + "."
                       + juce::String ((int) HIWORD (low)) + "." + juce::String ((int) LOWORD (low));
            };
            result.fixedFileVersion = text (fixed.dwFileVersionMS, fixed.dwFileVersionLS);
            result.fixedProductVersion = text (fixed.dwProductVersionMS, fixed.dwProductVersionLS);
        }

        if (! ::VerQueryValueW (data.get(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4)
            return;

        // The first pair of words holds language and code page, and the table's name is both as
        // four hex digits each. 0x0409 and 0x04b0 give "040904b0"; without the padding the first
        // part would be "409" and the lookup would fail.
        const auto* translation = static_cast<const WORD*> (value);
        const auto table = "\\StringFileInfo\\" + juce::String::toHexString ((int) translation[0]).paddedLeft ('0', 4)
                           + juce::String::toHexString ((int) translation[1]).paddedLeft ('0', 4) + "\\";

        for (auto* name : { "CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion", "InternalName", "OriginalFilename", "LegalCopyright" })
            if (::VerQueryValueW (data.get(), (table + name).toWideCharPointer(), &value, &length) && length > 0)
                result.versionStrings.set (name, juce::String (static_cast<const wchar_t*> (value)));
    }
#else
    // Linux modules carry no version resource.
    void readVersionResource (const juce::File&, FactoryIdentity&) {}
#endif
} // namespace

juce::String classIdToText (const std::array<juce::uint8, 16>& bytes)
{
    // Group size 0 keeps JUCE from putting spaces between the bytes.
    return juce::String::toHexString (bytes.data(), (int) bytes.size(), 0).toUpperCase();
}

juce::String FactoryClass::classIdText() const
{
    return classIdToText (classId);
}

// The pointer refers into the classes vector, so it is valid only as long as this object lives and
// the vector is not changed.
const FactoryClass* FactoryIdentity::findClass (const juce::String& category) const
{
    for (auto& entry : classes)
        if (entry.category == category)
            return &entry;

    return nullptr;
}

juce::File findModuleFile (const juce::File& bundle)
{
    // A path that is not a directory comes back unchanged, even if nothing exists there.
    if (! bundle.isDirectory())
        return bundle;

#if JUCE_WINDOWS
    const auto pattern = "*.vst3", platform = "-win";
#else
    const auto pattern = "*.so", platform = "-linux";
#endif

    // The parent folder's name must end with the platform suffix, as in "x86_64-linux", so a
    // library elsewhere under Contents is not taken for the module. With several matching folders
    // the first one found wins.
    for (const auto& file : bundle.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, pattern))
        if (file.getParentDirectory().getFileName().endsWith (platform))
            return file;

    return {};
}

bool FactoryIdentity::read (const juce::File& bundle, FactoryIdentity& result, juce::String& error)
{
    using namespace Steinberg;

    auto module = Vst3Module::load (bundle, error);

    if (module == nullptr)
        return false;

    // Cleared only after a successful load: a failed load leaves the caller's result untouched,
    // while later errors leave it partly filled.
    result = {};
    readVersionResource (module->getFile(), result);

    for (auto* name : { "GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll" })
        if (module->findSymbol (name) != nullptr)
            result.exports.add (name);

    if (module->findSymbol ("GetPluginFactory") == nullptr)
    {
        error = module->getFile().getFullPathName() + " exports no GetPluginFactory";
        return false;
    }

    // Two calls are made to see whether the factory is shared. Each hands out a reference of its
    // own, so both are released, even when the pointers are equal. Declared after the module, the
    // holders are destroyed before it.
    Released<IPluginFactory> factory { module->getPluginFactory() };
    Released<IPluginFactory> second { module->getPluginFactory() };

    if (factory.object == nullptr)
    {
        error = "GetPluginFactory returned no factory";
        return false;
    }

    result.factoryIsShared = factory.object == second.object;

    PFactoryInfo info {};

    if (factory.object->getFactoryInfo (&info) != kResultOk)
    {
        error = "getFactoryInfo failed";
        return false;
    }

    result.vendor = fromFixedText (info.vendor);
    result.url = fromFixedText (info.url);
    result.email = fromFixedText (info.email);
    result.flags = info.flags;

    Released<IPluginFactory2> factory2;
    void* queried = nullptr;

    // A successful query adds a reference, which factory2 then owns. Factories without this
    // interface still yield id, cardinality, category and name for each class.
    if (factory.object->queryInterface (IPluginFactory2_iid, &queried) == kResultOk)
        factory2.object = static_cast<IPluginFactory2*> (queried);

    for (int32 index = 0; index < factory.object->countClasses(); ++index)
    {
        FactoryClass entry;
        PClassInfo basic {};

        if (factory.object->getClassInfo (index, &basic) != kResultOk)
        {
            error = "getClassInfo failed for class " + juce::String (index);
            return false;
        }

        std::memcpy (entry.classId.data(), basic.cid, entry.classId.size());
        entry.cardinality = basic.cardinality;
        entry.category = fromFixedText (basic.category);
        entry.name = fromFixedText (basic.name);

        PClassInfo2 extended {};

        if (factory2.object != nullptr && factory2.object->getClassInfo2 (index, &extended) == kResultOk)
        {
            entry.classFlags = extended.classFlags;
            entry.subCategories = fromFixedText (extended.subCategories);
            entry.vendor = fromFixedText (extended.vendor);
            entry.version = fromFixedText (extended.version);
            entry.sdkVersion = fromFixedText (extended.sdkVersion);
        }

        result.classes.push_back (std::move (entry));
    }

    return true;
}

} // namespace ql::host
