#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The login prompt sample's opener: at its start it opens the prompt through the waiting opener
// and logs "LoginPromptProbe: screen open" once the prompt is there and "LoginPromptProbe: wait
// ended" on the frame the wait ends.
class LoginPromptProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LoginPromptProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    corvane::Enumerator WaitForPrompt();
};
}
