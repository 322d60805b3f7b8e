#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "WidgetKit/Screens/ScreenBase.h"

#include <cstdint>

namespace KestrumEngine
{
class Component;
}
class KitButton;
class PausingScreen;

// Called once with the pausing screen as it next activates.
class PausingScreenHook : public System::MulticastDelegate
{
    CORVANE_CLASS(PausingScreenHook, System::MulticastDelegate)
    void Invoke(PausingScreen* screen);
};

// The pause: while it is open the game's time stands still. Its resume button closes it; closed
// any way, the game's time runs at the scale it had before.
class PausingScreen : public ScreenBase
{
    CORVANE_CLASS(PausingScreen, ScreenBase)

public:
    // Shows the screen the application settings name.
    static void Open();

    // Runs the pending one-shot hook, forgets the kept notice, stops the game's time and wires the
    // resume button.
    void Activate() override;
    // Gives the game's time back.
    void Close() override;
    void OnBack() override;
    // Closes, then tells the page hosting the player that the game was left.
    void Leave();
    // The resume button's click.
    void Resume();

    static constexpr char kLeaveScript[] = "onKestrumGameLeft()";

    // Run once at the next activation, then cleared.
    static inline PausingScreenHook* onNextActivation = nullptr;

    KitButton* resumeButton = nullptr;
    // A notice the screen was opened over; its object goes when the screen activates.
    KestrumEngine::Component* keptNotice = nullptr;
    // The pause menu's choice, cleared as it activates.
    int32_t selectedEntry = 0;
    // The time scale found at activation, given back on close.
    float resumeTimeScale = 1.0f;
    bool holdsTime = false;
};
