#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StagePlay;
class Text;
namespace KestrumEngine
{
class GameObject;
}

// The current stage's label, once the player has id flag 7; an extra object shows for regular
// stages only. It follows every stage play that takes its location.
class StageLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageLabel, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void Refresh();
    void OnLocationAttached(StagePlay*) { Refresh(); }

    static constexpr int32_t kShownFlag = 7;
    static constexpr char kLabelKey[] = "stage.label";
    static constexpr char kStageFormat[] = "{1}/{2}";

    ::Text* label = nullptr;
    KestrumEngine::GameObject* regularStageObject = nullptr;
    System::MulticastDelegate* attachedHandler = nullptr;
};
