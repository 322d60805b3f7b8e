#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class MulticastDelegate;
}

namespace Showcase
{
// The engagement prompt sample's witness: on its first frame it reports a stage view of stage 13
// as the battle does when the player gets there, which brings the prompt up through the scene's
// trigger. It logs "EngagementPromptProbe: screen open", "EngagementPromptProbe: accepted" and
// "EngagementPromptProbe: screen closed" as the screen comes, is accepted and goes.
class EngagementPromptProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EngagementPromptProbe, KestrumEngine::CorvaneBehaviour)

    void Update();
    static void OnAccepted();

    bool reported = false;
    bool seenOpen = false;
    bool seenClosed = false;
    System::MulticastDelegate* acceptedHandler = nullptr;

    static constexpr int32_t kStage = 13;
};
}
