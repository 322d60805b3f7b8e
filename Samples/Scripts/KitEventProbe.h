#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The log of the kit events sample: names the event trigger whose callback list called it and the
// list's phase, and each value the kit's UI sound level and one saved preference take, so a run
// shows what the triggers, the forwarder, the saved option and the volume slider did.
class KitEventProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitEventProbe, KestrumEngine::CorvaneBehaviour)

    // Callbacks of the triggers' lists: "KitEventTrigger NAME: press" (release, click).
    void TriggerPressed();
    void TriggerReleased();
    void TriggerClicked();

    // Engine message: "KitEventProbe: sound level 0.25" and "KitEventProbe: KEY = 1" (or "unset")
    // whenever one changes, first in the first frame.
    void Update();

    // The integer preference to watch.
    corvane::String* watchedKey = nullptr;

private:
    void ReportTrigger(const char* phase);

    bool reported = false;
    float lastLevel = 0.0f;
    bool lastHasKey = false;
    int32_t lastValue = 0;
};
}
