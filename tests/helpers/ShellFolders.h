#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include "helpers/WindowsApi.h"

#include <shlobj.h>

namespace quillon::test
{
/** The Windows shell's own answer for one of its known folders (the empty file when it has none),
    to hold the folders that JUCE reports against. */
inline juce::File shellFolder (REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    juce::File folder;

    if (SHGetKnownFolderPath (id, 0, nullptr, &path) == S_OK)
        folder = juce::File (juce::String (path));

    CoTaskMemFree (path);
    return folder;
}
} // namespace quillon::test
#endif
