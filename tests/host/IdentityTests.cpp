/*
 * Checks what a host learns about the bundle before any audio runs: factory and class entries,
 * version data, parameters and their texts. The first tests read a FactoryIdentity from the
 * bundle, one calls the VST3 factory directly through the loaded module, and the rest ask a loaded
 * plug-in. Expected values differ by platform where class identifiers, exports and version
 * resources do. Numbers, identifiers and names here are what hosts use to find the plug-in and its
 * parameters again, so a failing value means a compatibility change.
 */
#include "BundleTestSupport.h"
#include "FactoryIdentity.h"
#include "Vst3Module.h"

// Silences these warnings for the VST3 SDK headers alone; the tests below are still compiled with
// them.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstring>

using namespace bundle_test;

namespace
{
// Uses EXPECT because a function that returns a value cannot use ASSERT. After a failed read the
// tests still get an identity, and their own checks then fail as well.
ql::host::FactoryIdentity readFactory()
{
    ql::host::FactoryIdentity identity;
    juce::String error;
    EXPECT_TRUE (ql::host::FactoryIdentity::read (bundle(), identity, error)) << error;
    return identity;
}
} // namespace

TEST (Identity, FactoryInformation)
{
    const auto identity = readFactory();

    EXPECT_EQ (identity.vendor, "Orvanta Audio");
    EXPECT_EQ (identity.flags, 16); // kUnicode
    // Each platform's VST3 module entry points besides the factory.
#if JUCE_WINDOWS
    EXPECT_EQ (identity.exports, juce::StringArray ({ "GetPluginFactory", "InitDll", "ExitDll" }));
#else
    // Here further exports are accepted, while the Windows branch compares the complete list,
    // including its order.
    EXPECT_TRUE (identity.exports.contains ("GetPluginFactory"));
    EXPECT_TRUE (identity.exports.contains ("ModuleEntry"));
    EXPECT_TRUE (identity.exports.contains ("ModuleExit"));
#endif
}

TEST (Identity, TwoClassEntriesWithTheirClassIdentifiers)
{
    const auto identity = readFactory();
    // Must stop the test on failure, since both entries are taken by index next.
    ASSERT_EQ (identity.classes.size(), 2u);

    const auto& component = identity.classes[0];
    const auto& controller = identity.classes[1];

    EXPECT_EQ (component.category, "Audio Module Class");
    EXPECT_EQ (controller.category, "Component Controller Class");
#if JUCE_WINDOWS
    // COM's byte order: the first word little-endian, then each half of the second word.
    EXPECT_EQ (component.classIdText(), "01EFCDAB8291EBFA4F72766E516C6E31");
    EXPECT_EQ (controller.classIdText(), "01EFCDAB3412CDAB4F72766E516C6E31");
#else
    // The same identifiers with the bytes in written order. The first word 0xABCDEF01 begins with
    // AB here and with 01 on Windows, and 0x9182FAEB reads 9182FAEB here but 8291EBFA there. The
    // two classes differ only in this second word.
    EXPECT_EQ (component.classIdText(), "ABCDEF019182FAEB4F72766E516C6E31");
    EXPECT_EQ (controller.classIdText(), "ABCDEF011234ABCD4F72766E516C6E31");
#endif

    for (const auto* entry : { &component, &controller })
    {
        EXPECT_EQ (entry->name, "Quillon");
        EXPECT_EQ (entry->vendor, "Orvanta Audio");
        EXPECT_EQ (entry->version, "1.9.7");
        EXPECT_EQ (entry->subCategories, "Fx|Distortion");
        EXPECT_EQ (entry->cardinality, 0x7FFFFFFF);
        EXPECT_EQ (entry->classFlags, 0u);
        // The version of the VST3 SDK that JUCE 7.0.5 carries, which the module is built against.
        EXPECT_EQ (entry->sdkVersion, "VST 3.7.2");
        // The last eight bytes are not reordered on either platform, so one expected text serves
        // both.
        EXPECT_EQ (juce::String::toHexString (entry->classId.data() + 8, 8, 0), "4f72766e516c6e31"); // "Orvn" "Qln1"
    }
}

TEST (Identity, EveryCallForTheFactoryMakesANewOneThatLivesOnItsOwn)
{
    using namespace Steinberg;

    juce::String error;
    auto module = ql::host::Vst3Module::load (bundle(), error);
    ASSERT_NE (module, nullptr) << error;

    // Both factories are alive at the same time, so different addresses really mean different
    // objects.
    IPluginFactory* const factories[] = { module->getPluginFactory(), module->getPluginFactory() };
    ASSERT_NE (factories[0], nullptr);
    ASSERT_NE (factories[1], nullptr);
    EXPECT_NE (factories[0], factories[1]);

    // In turn, so that the second is used after the first is gone.
    for (auto* factory : factories)
    {
        // Handed out with one reference: one more makes two, and giving it back leaves one.
        EXPECT_EQ (factory->addRef(), 2u);
        // release returns the count that remains, so the pair of calls leaves the factory as it
        // was handed out.
        EXPECT_EQ (factory->release(), 1u);

        ASSERT_EQ (factory->countClasses(), 2);
        PClassInfo component {}, controller {};
        ASSERT_EQ (factory->getClassInfo (0, &component), kResultOk);
        ASSERT_EQ (factory->getClassInfo (1, &controller), kResultOk);
        EXPECT_STREQ (component.category, "Audio Module Class");
        EXPECT_STREQ (component.name, "Quillon");

        void* created = nullptr;
        // The new instance comes with a reference that this test owns and gives back below.
        ASSERT_EQ (factory->createInstance (component.cid, Vst::IComponent::iid, &created), kResultOk);
        ASSERT_NE (created, nullptr);
        auto* instance = static_cast<Vst::IComponent*> (created);

        TUID controllerId {};
        EXPECT_EQ (instance->getControllerClassId (controllerId), kResultOk);
        // The component has to name the controller class that the factory lists second; otherwise
        // a host could not create the matching controller.
        EXPECT_EQ (std::memcmp (controllerId, controller.cid, sizeof (TUID)), 0);
        instance->release();

        // Gives back the reference from getPluginFactory; zero means that nothing else holds this
        // factory. The module is declared before the factories and outlives them, as their code
        // lives in it.
        EXPECT_EQ (factory->release(), 0u);
    }
}

TEST (Identity, TheVersionResourceNamesTheMakerAndTheVersion)
{
    const auto identity = readFactory();

#if JUCE_WINDOWS
    // The fixed fields carry four numbers, the version strings below only three.
    EXPECT_EQ (identity.fixedFileVersion, "1.9.7.0");
    EXPECT_EQ (identity.fixedProductVersion, "1.9.7.0");

    const std::pair<const char*, const char*> strings[] = {
        { "CompanyName", "Orvanta Audio" },
        { "FileDescription", "Quillon" },
        { "FileVersion", "1.9.7" },
        { "ProductName", "Quillon" },
        { "ProductVersion", "1.9.7" },
    };

    for (const auto& [name, value] : strings)
    {
        // A lookup of a missing key gives an empty text, so this tells a missing entry from a
        // wrong one.
        EXPECT_TRUE (identity.versionStrings.containsKey (name)) << name;
        EXPECT_EQ (identity.versionStrings[name], value) << name;
    }

    // The class entries carry the same version text as the file.
    ASSERT_FALSE (identity.classes.empty());
    EXPECT_EQ (identity.classes[0].version, identity.versionStrings["FileVersion"]);
#else
    // A Linux module has no version resource.
    EXPECT_TRUE (identity.fixedFileVersion.isEmpty());
    EXPECT_EQ (identity.versionStrings.size(), 0);
#endif
}

TEST (Identity, ThePluginAsTheHostDescribesIt)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto& description = plugin->getDescription();
    EXPECT_EQ (description.name, "Quillon");
    EXPECT_EQ (description.manufacturerName, "Orvanta Audio");
    EXPECT_EQ (description.version, "1.9.7");
    EXPECT_EQ (description.category, "Fx|Distortion");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (plugin->getInstance().acceptsMidi());
    EXPECT_FALSE (plugin->getInstance().producesMidi());

    // The single program is listed with a name, never as a blank entry.
    const auto programs = plugin->getProgramListNames();
    ASSERT_EQ (programs.size(), 1);
    // Trimmed first, so that a name made of spaces fails too.
    EXPECT_TRUE (programs[0].trim().isNotEmpty());
}

TEST (Identity, ExactlySevenParametersWithTheirNumbersAndDefaults)
{
    struct Expected
    {
        const char* name;
        // The VST3 parameter number, by which hosts tie saved automation to a parameter. It must
        // stay the same even if the displayed name changes.
        juce::uint32 number;
        // On the host's scale from 0 to 1: 0.35 is shown as 35%, and 0.5 is the middle of the
        // output range of -12 to 12 dB, shown as 0.0 dB.
        float normalisedDefault;
        const char* defaultText;
    };

    const Expected expected[] = {
        { "Drive", 0x05B6998A, 0.35f, "35%" },
        { "Warmth", 0x509D13B9, 0.5f, "50%" },
        { "Wow & Flutter", 0x5762627D, 0.2f, "20%" },
        { "Output", 0x042EE55F, 0.5f, "0.0 dB" },
        { "Character", 0x5D3BBB29, 0.0f, "Modern" },
        { "Auto Gain", 0x55BB2DCE, 0.0f, "Off" },
        { "Bypass", 0x2E186CE8, 0.0f, "Off" },
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // The loop indexes both the table and the plug-in up to 7, so a different count has to end the
    // test here.
    ASSERT_EQ (plugin->getNumParameters(), 7);

    for (int index = 0; index < 7; ++index)
    {
        const auto& want = expected[index];
        auto& parameter = plugin->getParameter (index);

        EXPECT_EQ (parameter.getName (128), want.name);
        EXPECT_EQ (plugin->getVst3ParameterId (index), want.number) << want.name;
        EXPECT_FLOAT_EQ (parameter.getDefaultValue(), want.normalisedDefault) << want.name;
        // A fresh instance must also stand at its defaults, not merely report them.
        EXPECT_FLOAT_EQ (plugin->getValue (index), want.normalisedDefault) << want.name;
        EXPECT_EQ (plugin->getText (index, parameter.getDefaultValue()), want.defaultText) << want.name;
        EXPECT_TRUE (parameter.isAutomatable()) << want.name;
        EXPECT_EQ (plugin->findParameter (want.name), index);
    }

    // The processor's own "Bypass" is the host's bypass switch.
    EXPECT_EQ (plugin->getInstance().getBypassParameter(), &plugin->getParameter (6));
}

TEST (Identity, ValueTextsAsTheHostShowsThem)
{
    struct Case
    {
        const char* name;
        float value; // in the parameter's own unit
        float start, end;
        const char* text;
    };

    // Halves go to the even neighbour, so 34.5 shows 34%, 35.5 shows 36% and 0.5 shows 0%. Small
    // negative levels such as -0.04 must lose their minus sign once rounded to zero.
    const Case cases[] = {
        { "Drive", 0.0f, 0.0f, 100.0f, "0%" },
        { "Drive", 100.0f, 0.0f, 100.0f, "100%" },
        { "Drive", 34.5f, 0.0f, 100.0f, "34%" },
        { "Drive", 35.5f, 0.0f, 100.0f, "36%" },
        { "Warmth", 72.4f, 0.0f, 100.0f, "72%" },
        { "Wow & Flutter", 0.5f, 0.0f, 100.0f, "0%" },
        { "Output", -0.04f, -12.0f, 12.0f, "0.0 dB" },
        { "Output", 0.04f, -12.0f, 12.0f, "0.0 dB" },
        { "Output", -3.5f, -12.0f, 12.0f, "-3.5 dB" },
        { "Output", -12.0f, -12.0f, 12.0f, "-12.0 dB" },
        { "Output", 12.0f, -12.0f, 12.0f, "12.0 dB" },
        { "Character", 0.0f, 0.0f, 1.0f, "Modern" },
        { "Character", 1.0f, 0.0f, 1.0f, "Vintage" },
        { "Auto Gain", 1.0f, 0.0f, 1.0f, "On" },
        { "Bypass", 1.0f, 0.0f, 1.0f, "On" },
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
    {
        const auto index = plugin->findParameter (c.name);
        ASSERT_GE (index, 0) << c.name;
        // getText takes normalised values: -3.5 dB becomes (-3.5 + 12) / 24, about 0.354.
        EXPECT_EQ (plugin->getText (index, (c.value - c.start) / (c.end - c.start)), c.text) << c.name << " at " << c.value;
    }
}

TEST (Identity, ParametersAreFoundByIdentifierAndByNumber)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // One lookup accepts the identifier used in the state block, the number in hexadecimal with
    // 0x, and the number in decimal, as well as the displayed name.
    EXPECT_EQ (plugin->findParameter ("wowFlutter"), 2);
    EXPECT_EQ (plugin->findParameter ("0x509D13B9"), 1);
    EXPECT_EQ (plugin->findParameter (juce::String (0x2E186CE8)), 6);
    // The helper set in the test support relies on a negative index to report an unknown name.
    EXPECT_EQ (plugin->findParameter ("no such thing"), -1);
}
