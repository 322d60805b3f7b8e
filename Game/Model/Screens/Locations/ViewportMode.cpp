/*
 * Holds one static flag that selects the viewport rectangle and raises Changed after writing it,
 * either only on a real change or on every call.
 */
#include "Game/Model/Screens/Locations/ViewportMode.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Screen/Screen.h"

void ViewportMode::set_UseAlternate(bool value)
{
    // An equal value raises nothing here, unlike SetWide, which raises Changed each time. The flag
    // is written before the event, so a handler reads the new value.
    if (UseAlternate == value)
        return;
    UseAlternate = value;
    if (Changed != nullptr)
        Changed->Invoke();
}

bool ViewportMode::IsWideAspect()
{
    // The casts keep the fraction that integer division would drop: 1080 by 1920 gives 0.5625,
    // which is not wide, and 1536 by 2048 gives 0.75, which is.
    return static_cast<float>(KestrumEngine::Screen::get_width()) /
               static_cast<float>(KestrumEngine::Screen::get_height()) >=
           kWideAspect;
}

void ViewportMode::SetWide(bool value)
{
    UseAlternate = value;
    if (Changed != nullptr)
        Changed->Invoke();
}

CORVANE_DEFINE_CLASS(ViewportMode, GameAssembly, "", "ViewportMode", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(UseAlternate, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(layoutTarget, corvane::kFieldPrivate), CORVANE_METHOD(set_UseAlternate),
                     CORVANE_METHOD(get_UseAlternate), CORVANE_METHOD(IsWideAspect), CORVANE_METHOD(SetWide),
                     CORVANE_METHOD(ApplyScreenLayout))
