#include "Game/Views/Screens/Openers/ScreenCoveredCanvas.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "ScriptAPI/UI/Canvas.h"

using KestrumEngine::Object;

void ScreenCoveredCanvas::Awake()
{
    if (!Object::op_Implicit(canvas))
        canvas = GetComponent<KestrumEngine::Canvas>();
}

void ScreenCoveredCanvas::LateUpdate()
{
    if (!Object::op_Implicit(canvas))
        return;
    const bool uncovered = !ScreenLoader::IsAnyScreenOpen();
    if (canvas->get_enabled() != uncovered)
        canvas->set_enabled(uncovered);
}

CORVANE_DEFINE_CLASS(ScreenCoveredCanvas, GameAssembly, "", "ScreenCoveredCanvas", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(LateUpdate))
