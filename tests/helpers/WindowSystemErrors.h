#pragma once

namespace quillon::test
{
/** Keeps harmless window-system errors from ending a test program that puts a window on the
    desktop. */
void ignoreWindowSystemErrors();
} // namespace quillon::test
