#include "context/KitResources.h"

#include <OrvantaContextData.h>

// The images are artwork added to resources/context/ apart from the code; a tree without them still
// builds, and the kit then draws no panel or button images (drawNineSlice skips null images).
// Unqualified lookup from inside OrvantaContextData finds the table's own block when there is one
// and falls back to these empty ones otherwise.
namespace orvanta_context_missing_blocks
{
constexpr const char* context_png = nullptr;
constexpr int context_pngSize = 0;
constexpr const char* context_button_up_png = nullptr;
constexpr int context_button_up_pngSize = 0;
constexpr const char* context_button_down_png = nullptr;
constexpr int context_button_down_pngSize = 0;
} // namespace orvanta_context_missing_blocks

using namespace orvanta_context_missing_blocks;

namespace OrvantaContextData::kitLookup
{
using orvanta::context::KitResource;

KitResource panel() { return { context_png, context_pngSize }; }
KitResource buttonUp() { return { context_button_up_png, context_button_up_pngSize }; }
KitResource buttonDown() { return { context_button_down_png, context_button_down_pngSize }; }
} // namespace OrvantaContextData::kitLookup

namespace orvanta::context::kitResources
{
KitResource panelImage() { return OrvantaContextData::kitLookup::panel(); }
KitResource buttonUpImage() { return OrvantaContextData::kitLookup::buttonUp(); }
KitResource buttonDownImage() { return OrvantaContextData::kitLookup::buttonDown(); }
KitResource typeface() { return { OrvantaContextData::SpaceGroteskMedium_ttf, OrvantaContextData::SpaceGroteskMedium_ttfSize }; }
} // namespace orvanta::context::kitResources
