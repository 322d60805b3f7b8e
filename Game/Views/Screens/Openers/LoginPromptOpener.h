#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A control that asks the player to log in with the social network: the zone details' friends
// ranking, shown logged out, opens the login prompt from its "log in" line.
class LoginPromptOpener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LoginPromptOpener, KestrumEngine::CorvaneBehaviour)

public:
    void Open();
};
