#pragma once

#include "Platform/Corvane/Collector.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace kestrum::test
{
// The script GUI layer's shared objects are dropped and collected, so that the engine records
// their finalizers free are gone before the next test (and before the process ends).
inline void ReleaseGUIScriptObjects()
{
    KestrumEngine::Event::s_Current = nullptr;
    KestrumEngine::Event::s_MasterEvent = nullptr;
    KestrumEngine::GUI::s_Skin = nullptr;
    KestrumEngine::GUISkin::current = nullptr;
    KestrumEngine::GUISkin::missingStyle = nullptr;
    KestrumEngine::GUIStyle::none = nullptr;
    ClearStaleStack();
    corvane::Collect();
    corvane::RunPendingFinalizers();
}
}
