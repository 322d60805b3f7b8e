#include "ScriptAPI/IMGUI/GUISettings.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
GUISettings* GUISettings::New()
{
    auto* settings = static_cast<GUISettings*>(corvane::NewObject(CorvaneStaticClass()));
    settings->Construct();
    return settings;
}

void GUISettings::Construct()
{
    doubleClickSelectsWord = true;
    tripleClickSelectsLine = true;
    cursorColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    cursorFlashSpeed = -1.0f;
    selectionColor = Color(0.5f, 0.5f, 1.0f, 1.0f);
}

float GUISettings::get_cursorFlashSpeed()
{
    return cursorFlashSpeed >= 0.0f ? cursorFlashSpeed : Internal_GetCursorFlashSpeed();
}

float GUISettings::Internal_GetCursorFlashSpeed()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUISettings::Internal_GetCursorFlashSpeed", float())();
}

using corvane::kFieldPrivate;

CORVANE_DEFINE_CLASS(GUISettings, KestrumEngineAssembly, "KestrumEngine", "GUISettings",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     CORVANE_FIELD(doubleClickSelectsWord, kFieldPrivate),
                     CORVANE_FIELD(tripleClickSelectsLine, kFieldPrivate), CORVANE_FIELD(cursorColor, kFieldPrivate),
                     CORVANE_FIELD(cursorFlashSpeed, kFieldPrivate), CORVANE_FIELD(selectionColor, kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &GUISettings::Construct), CORVANE_METHOD(get_doubleClickSelectsWord),
                     CORVANE_METHOD(get_tripleClickSelectsLine), CORVANE_METHOD(get_cursorColor),
                     CORVANE_METHOD(get_selectionColor), CORVANE_METHOD(get_cursorFlashSpeed))
}
