#pragma once

#include "UISystem/EventSystem/StandaloneInputModule.h"

// The game's UI input module: the standalone module with the input focus in front of every press
// and release. A press on an object the focus refuses (the input is locked, or an owner outside
// whose hierarchy the object lies holds the focus) is processed as a press on nothing, so that
// object gets no down, click, drag start, drop or enter from it; hover by moving, drags under way
// and scrolling are left as they are. The mouse is processed whenever no touch was, present or not,
// except while it is only the copy of the touches: on a touch screen the mouse stands where the last
// finger lifted, and processing it would hover the tapped button with no finger over it.
class FocusInputModule : public StandaloneInputModule
{
    CORVANE_CLASS(FocusInputModule, StandaloneInputModule)

    KestrumEngine::GameObject* PressTarget(PointerEventRecord* pointerEvent) override;
    bool ProcessTouches() override;
    bool ShouldProcessMouse() override;

    // Set by every frame with touches, cleared once the mouse moves or a mouse button changes in a
    // frame without any. At start nothing has pointed yet.
    bool m_MouseIsLiftedFinger = true;

private:
    static bool MouseButtonChanged();
};
