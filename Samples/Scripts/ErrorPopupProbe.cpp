/*
 * Start raises the error, and Update polls first for the popup and then for the end of the pending
 * errors. Two latches keep the order and limit each line to one.
 */
#include "Samples/Scripts/ErrorPopupProbe.h"

#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
void ErrorPopupProbe::Start()
{
    ErrorPopup::ShowError(message);
}

void ErrorPopupProbe::Update()
{
    ErrorPopup* popup = KestrumEngine::Object::FindObjectOfType<ErrorPopup>();
    // The popup object alone is not enough: it counts as open only when it also holds a request.
    if (!seenOpen && KestrumEngine::Object::op_Implicit(popup) && popup->request != nullptr)
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("ErrorPopupProbe: popup open"));
    }
    if (seenOpen && !seenClosed && !ErrorPopup::HasPending())
    {
        seenClosed = true;
        // -1 stands for a missing overlay, which keeps that case apart from a true count of 0.
        const int32_t blocks =
            KestrumEngine::Object::op_Implicit(BusyOverlay::instance) ? BusyOverlay::instance->inputBlockCount : -1;
        KestrumEngine::Debug::Log(
            corvane::String::New(("ErrorPopupProbe: closed, input blocks " + std::to_string(blocks)).c_str()));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::ErrorPopupProbe, SamplesAssembly, "Showcase", "ErrorPopupProbe", corvane::kClassPublic,
                     CORVANE_FIELD(message, corvane::kFieldPublic), CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenClosed, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
