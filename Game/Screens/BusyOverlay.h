#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// Counts the game's busy requests: kind 1 blocks the UI's input (the widget kit's events are
// suspended while any is held), kind 2 shows the spinner, any other kind only counts. One instance
// serves the whole game; without it every request is ignored.
class BusyOverlay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BusyOverlay, KestrumEngine::CorvaneBehaviour)

    static constexpr int32_t kBlockInput = 1;
    static constexpr int32_t kShowSpinner = 2;

    static void Push(int32_t kind);
    // The spinner when set, else an input block.
    static void Push(bool withSpinner) { Push(withSpinner ? kShowSpinner : kBlockInput); }
    static void Pop(int32_t kind);
    static void Pop(bool withSpinner) { Pop(withSpinner ? kShowSpinner : kBlockInput); }
    // An input block or the spinner is held.
    static bool IsBlocking();

    void Awake();

    KestrumEngine::GameObject* spinnerPrefab = nullptr;
    int32_t totalCount = 0;
    int32_t inputBlockCount = 0;
    int32_t spinnerCount = 0;
    KestrumEngine::GameObject* spinnerInstance = nullptr;

    static inline BusyOverlay* instance = nullptr;

private:
    static BusyOverlay* LiveInstance();
};
