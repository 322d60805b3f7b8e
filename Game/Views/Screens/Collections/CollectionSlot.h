#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// The animator parameters the collection panel and its slots share, hashed once.
struct CollectionAnimatorParameters
{
    static int32_t Play();
    static int32_t Completed();
    static int32_t Pending();

    static constexpr char kPlay[] = "play";
    static constexpr char kCompleted[] = "completed";
    static constexpr char kPending[] = "pending";
    // No wait for an animation's end event lasts longer.
    static constexpr float kCueTimeoutSeconds = 5.0f;
};

// One piece of a collection shown by the collection panel: filled, or waiting for its piece.
class CollectionSlot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CollectionSlot, KestrumEngine::CorvaneBehaviour)

public:
    void SetFilled(bool value);
    void SetPending(bool value);
    // Plays the fill and ends filled at the fill animation's end event, or after the time-out.
    corvane::Enumerator FillRoutine();
    // The fill animation's end event.
    void OnFillCue() { fillCue = true; }

    KestrumEngine::Animator* animator = nullptr;
    bool filled = false;
    bool fillCue = false;
};
