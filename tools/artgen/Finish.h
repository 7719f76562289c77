#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ql::artgen
{
// The materials of one finish. Modern is black anodised aluminium with cool steel edges and a
// yellow-white lamp; vintage is warm brown enamel with brass trim, bakelite and an amber filament.
struct Finish
{
    bool vintage = false;
    juce::String prefix;
    juce::uint32 seed = 0;

    // plate
    juce::Colour plateTop, plateBottom, headerTop, headerBottom;
    float grain = 0, mottle = 0, streak = 0;
    juce::Colour edgeLight, edgeDark; // chamfers and grooves
    juce::Colour wellFloor; // key beds and the flat margin of every key face
    juce::Colour windowGlass, windowReflection;
    juce::Colour trimLight, trimMid, trimDark; // bezels round windows and wells
    juce::Colour screwLight, screwDark;
    juce::Colour nameInk, markInk;

    // keys
    juce::Colour keyTop, keyBottom, keyEdgeLight, keyEdgeDark, keyLatchedTint, keySymbol;

    // knob
    juce::Colour capTop, capBottom, capSkirtLight, capSkirtDark, capInsert, pointerInk, pointerGlow;
    juce::Colour tickOff, tickOffMajor, tickOn, tickGlow, arcOff;

    // lamps
    juce::Colour lampCore, lampHot, lampGlow, lampOffLens, lampOffRim;
};

const Finish& modernFinish();
const Finish& vintageFinish();
} // namespace ql::artgen
