#pragma once

namespace orvanta::context
{
/** One of the kit's embedded byte blocks; null with size 0 when the build carries no such block. */
struct KitResource
{
    const char* data = nullptr;
    int size = 0;
};

namespace kitResources
{
    KitResource panelImage();
    KitResource buttonUpImage();
    KitResource buttonDownImage();
    KitResource typeface();
} // namespace kitResources
} // namespace orvanta::context
