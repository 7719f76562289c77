// quillon-artgen <output-folder> [--preview]: draws every image of the product and of the
// interface kit and writes them to <output-folder>/images and <output-folder>/context. Run with
// the repository's resources folder to regenerate the committed artwork. With --preview it also
// writes surface_modern.png and surface_vintage.png (the assembled surface at 100 and 150 per
// cent) to <output-folder> for a look at the result.

#include "ArtCatalogue.h"
#include "PngEncoding.h"
#include "SurfacePreview.h"

#include <iostream>

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    auto preview = args.contains ("--preview");
    args.removeString ("--preview");

    if (args.size() != 1)
    {
        std::cerr << "usage: quillon-artgen <output-folder> [--preview]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    auto result = ql::artgen::writeArtwork (folder, [] (const juce::String& path)
                                            { std::cout << path << "\n"; });

    if (result.failed())
    {
        std::cerr << "quillon-artgen: " << result.getErrorMessage() << "\n";
        return 1;
    }

    if (preview)
        for (auto vintage : { false, true })
            for (auto scale : { 1.0f, 1.5f })
            {
                auto bytes = ql::artgen::encodePng (ql::artgen::renderSurfacePreview (vintage, scale));
                auto name = juce::String ("surface_") + (vintage ? "vintage" : "modern") + "_" + juce::String (juce::roundToInt (scale * 100)) + ".png";
                folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
                std::cout << folder.getChildFile (name).getFullPathName() << "\n";
            }

    return 0;
}
