#pragma once

#include "Game/Model/Screens/BusyKind.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// Counts the game's busy requests: kind 1 blocks the UI's input (the widget kit's notifications
// are blocked while any is held), kind 2 shows the spinner, any other kind only counts. One
// instance serves the whole game; without it every request is ignored and the queries answer
// false or 0. Counts never go below 0: a pop without its push is clamped and warned about, so
// unbalanced callers are found, and its follow-up (hiding, unblocking) still runs.
class BusyOverlay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BusyOverlay, KestrumEngine::CorvaneBehaviour)

    static constexpr int32_t kBlockInput = BusyKind::BlockInput;
    static constexpr int32_t kShowSpinner = BusyKind::Spinner;

    static void Push(int32_t kind);
    // The spinner when set, else an input block.
    static void Push(bool withSpinner) { Push(withSpinner ? kShowSpinner : kBlockInput); }
    static void Pop(int32_t kind);
    static void Pop(bool withSpinner) { Pop(withSpinner ? kShowSpinner : kBlockInput); }
    static void PushBlock(bool withSpinner) { Push(withSpinner); }
    static void PopBlock(bool withSpinner) { Pop(withSpinner); }
    // A wait of any kind runs.
    static bool IsBusy();
    // An input block or the spinner is held.
    static bool IsBlocking();
    // The running waits of every kind.
    static int32_t get_Count();
    // The live overlay, or none.
    static BusyOverlay* get_Instance() { return LiveInstance(); }

    // A second overlay destroys its own object; the first becomes the instance, survives scene
    // loads when it is a root and makes its hidden overlay object from the prefab.
    void Awake();

    static constexpr char kUnderflowWarning[] = "Busy overlay: a pop without its push, kind ";

    KestrumEngine::GameObject* spinnerPrefab = nullptr;
    int32_t totalCount = 0;
    int32_t inputBlockCount = 0;
    int32_t spinnerCount = 0;
    KestrumEngine::GameObject* spinnerInstance = nullptr;

    static inline BusyOverlay* instance = nullptr;

private:
    static BusyOverlay* LiveInstance();
};
