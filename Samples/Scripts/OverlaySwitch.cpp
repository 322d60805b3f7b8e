/*
 * Flips one program-wide visibility flag and then logs it as read back after the write, so the
 * line tells the state that now holds.
 */
#include "Samples/Scripts/OverlaySwitch.h"

#include "Game/Views/Presentation/WidgetPropertyDrivers.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void OverlaySwitch::Toggle()
{
    // The flag is static, so several switches would all turn the same one over.
    CanvasGroupVisibility::set_Shown(!CanvasGroupVisibility::get_Shown());
    KestrumEngine::Debug::Log(corvane::String::New(
        CanvasGroupVisibility::get_Shown() ? "OverlaySwitch: overlays shown" : "OverlaySwitch: overlays hidden"));
}
}

CORVANE_DEFINE_CLASS(Showcase::OverlaySwitch, SamplesAssembly, "Showcase", "OverlaySwitch", corvane::kClassPublic,
                     CORVANE_METHOD(Toggle))
