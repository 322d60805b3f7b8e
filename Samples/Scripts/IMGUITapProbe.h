#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GUIStyle;
}

namespace Showcase
{
// An immediate-mode screen: a label with the tap count, a button under it and a window with a
// button of its own. Every click of the first button is counted and logged as
// "IMGUITapProbe: button tapped <count>"; a click of the window's as
// "IMGUITapProbe: window button tapped".
class IMGUITapProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IMGUITapProbe, KestrumEngine::CorvaneBehaviour)

    void OnGUI();
    void DrawWindow(int32_t windowID);

    KestrumEngine::GUIStyle* labelStyle = nullptr;
    KestrumEngine::GUIStyle* buttonStyle = nullptr;
    KestrumEngine::GUIStyle* windowStyle = nullptr;
    int32_t taps = 0;
};
}
