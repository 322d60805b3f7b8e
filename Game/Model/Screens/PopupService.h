#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class SceneLoadCompleted;

// The game's rules' name for the way between the two main scenes: its first popup opens the first
// main scene (the world map), its second the second (the battle), each behind the scene
// transition, whose callback hears whether the scene loaded. Without the transition's view nothing
// opens.
class PopupService : public corvane::Object
{
    CORVANE_CLASS(PopupService, corvane::Object)

public:
    // Made on first use.
    static PopupService* get_Instance();

    // The callbacks are optional.
    void ShowFirst(SceneLoadCompleted* onLoaded);
    void ShowSecond(SceneLoadCompleted* onLoaded);

    static inline PopupService* s_Instance = nullptr;
};
