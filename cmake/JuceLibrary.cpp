// The JUCE modules linked into this library bring their own sources; this file only gives the
// library a translation unit of its own.
