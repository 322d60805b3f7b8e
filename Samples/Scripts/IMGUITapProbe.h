#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GUIStyle;
}

namespace Showcase
{
// An immediate-mode screen: a label with the tap count and a button under it. Every click of the
// button is counted and logged as "IMGUITapProbe: button tapped <count>".
class IMGUITapProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IMGUITapProbe, KestrumEngine::CorvaneBehaviour)

    void OnGUI();

    KestrumEngine::GUIStyle* labelStyle = nullptr;
    KestrumEngine::GUIStyle* buttonStyle = nullptr;
    int32_t taps = 0;
};
}
