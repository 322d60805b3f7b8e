#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

// Shows the backend's idea of now on a label, refreshed every frame: the time the player's rewards
// and timers are judged by once the backend has been heard from.
class ServerClockLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ServerClockLabel, KestrumEngine::CorvaneBehaviour)

public:
    void Update();

    static constexpr char kPrefix[] = "Server time: ";

    ::Text* label = nullptr;
};
