#pragma once

#include <juce_core/juce_core.h>

namespace orvanta::context
{
/** True for a file that can be read to its end in one go: an existing regular file on disk. A
    folder, a FIFO, a device (/dev/zero; CON, NUL or COM1 on Windows) or anything in the Windows
    device namespace (\\.\pipe\..., \\.\C:) is not, as reading those blocks or never ends.
*/
bool isRegularFile (const juce::File& file);

/** True when the name (the last path component) names one of the devices that Windows keeps in
    every folder: CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$ and CONOUT$, in any letter case, with
    any extension, and with trailing dots or spaces ignored, as Windows reads such names.
*/
bool isWindowsDeviceName (const juce::String& name);
} // namespace orvanta::context
