/*
 * Defines the two material sets that the painters read, one modern and one vintage. Each maker
 * fills a Finish field by field, and an accessor builds it on its first call and then hands out
 * the same constant object. Painters take colours by role and branch on the vintage flag where the
 * construction itself differs, so a new field needs a value in both makers.
 */
#include "Finish.h"

namespace ql::artgen
{
static juce::Colour rgb (juce::uint32 c)
{
    // Colours are written as plain RGB; without the added alpha byte, juce::Colour would read them
    // as fully transparent.
    return juce::Colour (0xff000000u | c);
}

static Finish makeModern()
{
    Finish f;
    // Also picks the drawing code: paintKnobCap chooses its shader by this flag, and paintKeyFace
    // adds the collar.
    f.vintage = false;
    f.prefix = "";
    // Fixes the texture. paintKeyFace adds the key's state and position to it, so keys differ yet
    // come out the same on every run.
    f.seed = 1201;
    f.plateTop = rgb (0x1c222b);
    f.plateBottom = rgb (0x11151b);
    f.headerTop = rgb (0x161b22);
    f.headerBottom = rgb (0x0e1217);
    // Used as addGrain's amounts, these three could shift brightness by at most 0.065 in total,
    // with the streaks leading.
    f.grain = 0.018f;
    f.mottle = 0.012f;
    f.streak = 0.035f;
    f.edgeLight = rgb (0x8ea3ba);
    f.edgeDark = rgb (0x020304);
    f.wellFloor = rgb (0x07090c);
    f.windowGlass = rgb (0x05070b);
    f.windowReflection = rgb (0x6d88a8);
    f.trimLight = rgb (0x8593a3);
    f.trimMid = rgb (0x313844);
    f.trimDark = rgb (0x101318);
    f.screwLight = rgb (0x9aa6b4);
    f.screwDark = rgb (0x262c35);
    f.nameInk = rgb (0xd8e2ee);
    f.markInk = rgb (0x7d8b9c);
    f.keyTop = rgb (0x2b323d);
    f.keyBottom = rgb (0x171b22);
    f.keyEdgeLight = rgb (0x8c9db2);
    f.keyEdgeDark = rgb (0x050608);
    // Stored opaque; paintKeyFace sets the alpha for each use, from a faint wash to the glow of
    // the indicator line.
    f.keyLatchedTint = rgb (0xfff33a);
    f.keySymbol = rgb (0xb9c6d6);
    f.capTop = rgb (0x2c333d);
    f.capBottom = rgb (0x14181e);
    f.capSkirtLight = rgb (0x7b8796);
    f.capSkirtDark = rgb (0x0c0f13);
    f.capInsert = rgb (0x20252d);
    f.pointerInk = rgb (0xfffbd0);
    f.pointerGlow = rgb (0xfff200);
    f.tickOff = rgb (0x3a4350);
    f.tickOffMajor = rgb (0x56616f);
    f.tickOn = rgb (0xfffb8a);
    f.tickGlow = rgb (0xffe600);
    f.arcOff = rgb (0x222830);
    f.lampCore = rgb (0xfffde0);
    f.lampHot = rgb (0xfff45a);
    f.lampGlow = rgb (0xffe100);
    // A middle tone: paintLampLens brightens it for the highlight and darkens it towards the rim.
    f.lampOffLens = rgb (0x2a2a1c);
    f.lampOffRim = rgb (0x0a0c0f);
    return f;
}

static Finish makeVintage()
{
    Finish f;
    f.vintage = true;
    f.prefix = "vintage_";
    f.seed = 1957;
    f.plateTop = rgb (0x3a2c1f);
    f.plateBottom = rgb (0x261b12);
    f.headerTop = rgb (0x2e2218);
    f.headerBottom = rgb (0x20170f);
    f.grain = 0.012f;
    // The slow mottle dominates here, and the zero below removes the streak term.
    f.mottle = 0.07f;
    f.streak = 0.0f;
    f.edgeLight = rgb (0xc9a46a);
    f.edgeDark = rgb (0x0c0805);
    f.wellFloor = rgb (0x100b07);
    f.windowGlass = rgb (0x0b0805);
    f.windowReflection = rgb (0xd8b27a);
    f.trimLight = rgb (0xf2d28e);
    f.trimMid = rgb (0xa97c3c);
    f.trimDark = rgb (0x4a3114);
    f.screwLight = rgb (0xe8c98a);
    f.screwDark = rgb (0x5a3e1c);
    f.nameInk = rgb (0xeedcb4);
    f.markInk = rgb (0xc7a877);
    f.keyTop = rgb (0x3b2a1d);
    f.keyBottom = rgb (0x1f150d);
    f.keyEdgeLight = rgb (0xb88f5a);
    f.keyEdgeDark = rgb (0x080503);
    f.keyLatchedTint = rgb (0xff9a2e);
    f.keySymbol = rgb (0xe6d2a8);
    f.capTop = rgb (0x3a2718);
    f.capBottom = rgb (0x150d07);
    f.capSkirtLight = rgb (0x8a6340);
    f.capSkirtDark = rgb (0x0d0805);
    // The base of the insert, which shadeVintageCap shows up to a radius of about 38 units.
    f.capInsert = rgb (0xc9a15e);
    f.pointerInk = rgb (0xf4e6c4);
    f.pointerGlow = rgb (0xffb040);
    f.tickOff = rgb (0x8f7753);
    f.tickOffMajor = rgb (0xbda27a);
    f.tickOn = rgb (0xffd27a);
    f.tickGlow = rgb (0xff8a1a);
    f.arcOff = rgb (0x4a3826);
    f.lampCore = rgb (0xfff1c8);
    f.lampHot = rgb (0xffb347);
    f.lampGlow = rgb (0xff7a10);
    f.lampOffLens = rgb (0x3a1e0c);
    f.lampOffRim = rgb (0x6b4a22);
    return f;
}

const Finish& modernFinish()
{
    // Built on the first call, with initialisation that C++ guarantees to run once even across
    // threads. Callers may keep the reference.
    static const Finish f = makeModern();
    return f;
}

const Finish& vintageFinish()
{
    static const Finish f = makeVintage();
    return f;
}
} // namespace ql::artgen
