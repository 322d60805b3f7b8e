/*
 * Two callbacks tie kit widgets to the sample: one turns a toggle change into a log line, the
 * other turns a press into a tooltip. Report gets no argument and finds its toggle in the static
 * KitToggle::notifying, so it has to run while that pointer is set; at other times it does
 * nothing.
 */
#include "Samples/Scripts/KitToggleReporter.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Widgets/KitToggle.h"
#include "WidgetKit/Widgets/UITooltip.h"

#include <string>

namespace Showcase
{
void KitToggleReporter::Report()
{
    KitToggle* toggle = KitToggle::notifying;
    if (toggle == nullptr)
        return;
    corvane::String* name = toggle->get_gameObject()->get_name();
    // A null name counts as empty, which gives "KitToggle : on".
    const std::string line =
        "KitToggle " + (name != nullptr ? name->ToUtf8() : std::string()) + ": " + (toggle->get_state() ? "on" : "off");
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

void KitTooltipSource::OnPointerPress(bool pressed)
{
    if (pressed)
        UITooltip::Show(tooltipText);
    else
        UITooltip::HideNow();
}
}

CORVANE_DEFINE_CLASS(Showcase::KitToggleReporter, SamplesAssembly, "Showcase", "KitToggleReporter",
                     corvane::kClassPublic, CORVANE_METHOD(Report))
CORVANE_DEFINE_CLASS(Showcase::KitTooltipSource, SamplesAssembly, "Showcase", "KitTooltipSource", corvane::kClassPublic,
                     CORVANE_FIELD(tooltipText, corvane::kFieldPublic), CORVANE_METHOD(OnPointerPress))
