#pragma once

#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
class TimedEventRef;
namespace KestrumEngine
{
class GameObject;
}

// The heads-up banner of the running timed event: its title and countdown, shown only while the
// event runs; a tap opens the event's screen.
class EventBanner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EventBanner, KestrumEngine::CorvaneBehaviour)

public:
    // Shows the event (none, or one that does not run, hides the banner). Texts are written only
    // when they change.
    void Show(TimedEventRef* shown);
    void OnTap();

    KestrumEngine::GameObject* root = nullptr;
    ::Text* titleText = nullptr;
    ::Text* countdownText = nullptr;
    TimedEventRef* event = nullptr;
    System::TimeSpan lastTimeLeft{};
    bool isShown = false;
};
