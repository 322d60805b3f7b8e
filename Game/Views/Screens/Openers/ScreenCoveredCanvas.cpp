/*
 * Decides once a frame whether the canvas may show, by asking ScreenLoader and the listed panels,
 * and switches only the canvas component, not its game object.
 */
#include "Game/Views/Screens/Openers/ScreenCoveredCanvas.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/Canvas.h"

using KestrumEngine::Object;

void ScreenCoveredCanvas::Awake()
{
    if (!Object::op_Implicit(canvas))
        canvas = GetComponent<KestrumEngine::Canvas>();
}

// Polls instead of listening for events, so a screen or panel needs no code to report that it
// opened or closed.
void ScreenCoveredCanvas::LateUpdate()
{
    if (!Object::op_Implicit(canvas))
        return;
    const bool uncovered = !IsCovered();
    // Written only on a change, so a steady state costs one comparison.
    if (canvas->get_enabled() != uncovered)
        canvas->set_enabled(uncovered);
}

bool ScreenCoveredCanvas::IsCovered()
{
    if (ScreenLoader::IsAnyScreenOpen())
        return true;
    if (coveringPanels != nullptr)
        for (KestrumEngine::GameObject* panel : *coveringPanels)
            if (Object::op_Implicit(panel) && panel->get_activeInHierarchy())
                return true;
    return false;
}

CORVANE_DEFINE_CLASS(ScreenCoveredCanvas, GameAssembly, "", "ScreenCoveredCanvas", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(coveringPanels, corvane::kFieldPublic),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(LateUpdate))
