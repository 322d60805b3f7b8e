#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class GameObject;
class Transform;
}

// Raised with no arguments.
class EncounterHolderPresented : public System::MulticastDelegate
{
    CORVANE_CLASS(EncounterHolderPresented, System::MulticastDelegate)
    void Invoke();
};

// What stands at a location's boss point: it holds the boss's objects under its container and plays
// the boss's appearance.
class EncounterHolder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EncounterHolder, KestrumEngine::CorvaneBehaviour)

public:
    // An instance of the prefab under the anchor (at the origin without one), emptied.
    static KestrumEngine::GameObject* Create(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* anchor);
    // Destroys what the container holds, last child first.
    void Clear();
    void Present();
    void PresentAlternate();
    // The appearance's cue: Presented, once the holder has been presented.
    void OnPresentedCue();

    static constexpr char kPresentTrigger[] = "Present";
    static constexpr char kPresentAlternateTrigger[] = "PresentAlternate";
    static int32_t get_PresentHash();
    static int32_t get_PresentAlternateHash();

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Transform* container = nullptr;
    bool presented = false;

    static inline EncounterHolderPresented* Presented = nullptr;
    static inline int32_t presentHash = 0;
    static inline int32_t presentAlternateHash = 0;
    static inline bool hashesMade = false;
};
