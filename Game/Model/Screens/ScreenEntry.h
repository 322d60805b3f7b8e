#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"

class ScreenArgs;
namespace KestrumEngine
{
class CorvaneBehaviour;
}

// The screen framework's record of one scene name: the screen registered from that scene, whether
// its load is under way, and the arguments of the latest open and those the screen last received.
class ScreenEntry : public corvane::Object
{
    CORVANE_CLASS(ScreenEntry, corvane::Object)

    // An empty name is logged as an error; the entry is made all the same.
    static ScreenEntry* New(corvane::String* sceneName);

    static constexpr char kEmptyNameMessage[] = "A screen entry was made for an empty scene name";

    // A SceneScreen, the one that registered from the scene.
    KestrumEngine::CorvaneBehaviour* screen = nullptr;
    bool loading = false;
    ScreenArgs* pendingArgs = nullptr;
    ScreenArgs* currentArgs = nullptr;
    corvane::String* sceneName = nullptr;
};

// An open request queued for the end of the frame; of those queued in one frame the one of the
// highest priority opens.
class ScreenRequest : public corvane::Object
{
    CORVANE_CLASS(ScreenRequest, corvane::Object)

    static ScreenRequest* New(corvane::String* sceneName, ScreenArgs* args, int32_t priority);

    corvane::String* sceneName = nullptr;
    ScreenArgs* args = nullptr;
    int32_t priority = 0;
};
