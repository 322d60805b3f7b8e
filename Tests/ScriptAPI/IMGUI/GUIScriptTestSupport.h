#pragma once

#include "Platform/Corvane/Collector.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace kestrum::test
{
// The script GUI layer's shared objects give back their engine records at once (a test program
// never tears its script domain down, so their finalizers might not run before it ends) and are
// dropped and collected. The skin in use, the default one after a pass, is destroyed.
inline void ReleaseGUIScriptObjects()
{
    if (KestrumEngine::GUISkin* skin = KestrumEngine::GUISkin::current)
    {
#define KS_RELEASE_SKIN_SLOT(name)                                                                                     \
    if (KestrumEngine::GUIStyle* style = skin->m_##name)                                                               \
        style->Finalize();
        KS_GUISKIN_SLOTS(KS_RELEASE_SKIN_SLOT)
#undef KS_RELEASE_SKIN_SLOT
        KestrumEngine::Object::DestroyImmediate(skin, true);
    }
    if (KestrumEngine::Event::s_MasterEvent != nullptr)
        KestrumEngine::Event::s_MasterEvent->Finalize();
    if (KestrumEngine::GUISkin::missingStyle != nullptr)
        KestrumEngine::GUISkin::missingStyle->Finalize();
    if (KestrumEngine::GUIStyle::none != nullptr)
        KestrumEngine::GUIStyle::none->Finalize();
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
