#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Canvas;
class GameObject;
}
namespace System
{
class Action;
}

// The canvas of a milestone scene: drawn by the shared interface camera, with objects that switch
// with its mode, and the event that makes an open milestone close.
class MilestoneCanvas : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MilestoneCanvas, KestrumEngine::CorvaneBehaviour)

public:
    // The interface camera draws the canvas; a camera the canvas had before is switched off.
    void Start();
    static void RequestClose();
    void SetMode(bool on);

    static inline System::Action* CloseRequested = nullptr;

    KestrumEngine::Canvas* canvas = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* hiddenInMode = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* shownInMode = nullptr;
};
