#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ComicPlayer;
namespace KestrumEngine
{
class Animator;
}
namespace System
{
class MulticastDelegate;
}

// Mirrors one comic player's paused state on a bool of another animator (a hint asking for a tap).
class ComicPauseIndicator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ComicPauseIndicator, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnPaused(ComicPlayer* player) { Mirror(player, true); }
    void OnResumed(ComicPlayer* player) { Mirror(player, false); }

    // The free reward badge's bool has the same default name.
    static constexpr char kDefaultParameter[] = "Ready";

    KestrumEngine::Animator* indicatorAnimator = nullptr;
    ComicPlayer* player = nullptr;
    corvane::String* parameterName = corvane::String::New(kDefaultParameter);
    int32_t parameterHash = 0;

private:
    void Mirror(ComicPlayer* source, bool value);
    System::MulticastDelegate* pausedHandler = nullptr;
    System::MulticastDelegate* resumedHandler = nullptr;
};

// Marks the objects of a comic; it has no behaviour of its own.
class ComicTag : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ComicTag, KestrumEngine::CorvaneBehaviour)
};
