#include "context/PlatformFiles.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace orvanta::context
{
bool isWindowsDeviceName (const juce::String& name)
{
    // Windows drops trailing dots and spaces, and looks at the part before the first dot.
    auto base = name.upToFirstOccurrenceOf (".", false, false).trimEnd();

    while (base.endsWithChar ('.') || base.endsWithChar (' '))
        base = base.dropLastCharacters (1);

    base = base.toUpperCase();

    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
        return true;

    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT"))
           && juce::CharacterFunctions::isDigit (base[3]);
}

bool isRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();

#if JUCE_WINDOWS
    // The device namespaces hold pipes, drives and consoles, never a preset. JUCE's File already
    // reads the "." of \\.\ as a path step; \\?\ reaches the same devices and is refused too.
    if (path.startsWith ("\\\\.\\") || path.startsWith ("\\\\?\\") || isWindowsDeviceName (file.getFileName()))
        return false;

    WIN32_FILE_ATTRIBUTE_DATA attributes {};

    if (GetFileAttributesExW (path.toWideCharPointer(), GetFileExInfoStandard, &attributes) == 0)
        return false;

    return (attributes.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
#else
    struct stat info
    {
    };
    return ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}
} // namespace orvanta::context
