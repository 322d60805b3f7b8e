#include "Game/Views/Creatures/Common/FocusInputModule.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

KestrumEngine::GameObject* FocusInputModule::PressTarget(PointerEventRecord* pointerEvent)
{
    KestrumEngine::GameObject* target = StandaloneInputModule::PressTarget(pointerEvent);
    InputFocus::FilterTarget(target);
    return target;
}

CORVANE_DEFINE_CLASS(FocusInputModule, GameAssembly, "", "FocusInputModule", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &StandaloneInputModule::Construct), CORVANE_METHOD(PressTarget),
                     CORVANE_METHOD(ShouldProcessMouse))
