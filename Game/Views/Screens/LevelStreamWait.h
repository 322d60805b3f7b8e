#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitProgressBar;

// The base of another part of the game's streaming indicator; nothing of its own.
class LevelStreamWaitBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LevelStreamWaitBase, KestrumEngine::CorvaneBehaviour)
};

// Shown, and blocking input, while levels it was told about are still being streamed: it shows
// their mean progress and hides once every one can be loaded. Each show is one input-block push,
// each hide one pop.
class LevelStreamWait : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LevelStreamWait, KestrumEngine::CorvaneBehaviour)

public:
    using LevelList = System::Collections::Generic::List<corvane::String*>;

    // Lists the level once; the first listed level shows the indicator.
    void Add(corvane::String* level);
    void Show(bool on);
    // 1 with nothing listed, else the mean over the levels (1 for a loadable one).
    void UpdateProgress();
    // Drops the loadable levels and hides once none is left.
    void Update();

    KitProgressBar* progressDisplay = nullptr;
    LevelList* levels = LevelList::New();
    // The last progress handed to the display.
    float progress = 1.0f;
};
