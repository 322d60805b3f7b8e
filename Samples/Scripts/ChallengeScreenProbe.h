#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Texture2D;
}

namespace Showcase
{
// The challenge screen sample's fixture and witness: at start it puts one challenge content (the
// display name and picture given) in the content catalog and opens the challenge screen for it;
// it logs "ChallengeScreenProbe: screen open" and "ChallengeScreenProbe: screen closed" as the
// screen comes and goes.
class ChallengeScreenProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChallengeScreenProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    KestrumEngine::Texture2D* picture = nullptr;
    corvane::String* displayName = nullptr;
    bool seenOpen = false;
    bool seenClosed = false;

    static constexpr char kContentId[] = "sample.challenge";
    static constexpr int32_t kTargetStage = 60;
};
}
