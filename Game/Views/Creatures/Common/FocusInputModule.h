#pragma once

#include "UISystem/EventSystem/StandaloneInputModule.h"

// The game's UI input module: the standalone module with the input focus in front of every press
// and release. A press on an object the focus refuses (the input is locked, or an owner outside
// whose hierarchy the object lies holds the focus) is processed as a press on nothing, so that
// object gets no down, click, drag start, drop or enter from it; hover by moving, drags under way
// and scrolling are left as they are. The mouse is processed whenever no touch was, present or not.
class FocusInputModule : public StandaloneInputModule
{
    CORVANE_CLASS(FocusInputModule, StandaloneInputModule)

    KestrumEngine::GameObject* PressTarget(PointerEventRecord* pointerEvent) override;
    bool ShouldProcessMouse() override { return true; }
};
