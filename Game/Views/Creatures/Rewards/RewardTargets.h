#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}

// Where rewards of each kind come from on screen.
class RewardTargets : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardTargets, KestrumEngine::CorvaneBehaviour)

public:
    // This component for -1, the anchor of kinds 0 to 4, this object's transform for any other.
    KestrumEngine::Component* GetAnchor(int32_t kind);

    KestrumEngine::Transform* anchorKind1 = nullptr;
    KestrumEngine::Transform* anchorKind2 = nullptr;
    KestrumEngine::Transform* anchorKind0 = nullptr;
    KestrumEngine::Transform* anchorKind3 = nullptr;
    KestrumEngine::Transform* anchorKind4 = nullptr;
};
