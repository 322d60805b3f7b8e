#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}
namespace System
{
class Action;
}

// Highlights one entry of a list after another on a timer: each move fires the animator's
// trigger, whose states show the entries in turn. While paused no entry is highlighted and the timer's expiry
// moves nothing. Its action event is raised by the entry point the scene binds to a button.
class HighlightCycler : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HighlightCycler, KestrumEngine::CorvaneBehaviour)

    // Kept for the screens that call it before a restart; there is nothing to prepare.
    void Prepare() {}
    // Highlights no entry, fires the trigger, and keeps the next move at least one interval away.
    void Restart();
    void Update();
    // Raises ActionRequested.
    void RequestAction();

    bool get_Paused() { return paused; }
    void set_Paused(bool value);
    int32_t get_Current() { return current; }

    KestrumEngine::Animator* animator = nullptr;
    int32_t entryCount = 0;
    float interval = 2.0f;
    bool paused = false;
    float timer = 0.0f;
    int32_t current = -1;
    System::Action* ActionRequested = nullptr;

    static constexpr char kTrigger[] = "Highlight";

private:
    void FireTrigger();
};
