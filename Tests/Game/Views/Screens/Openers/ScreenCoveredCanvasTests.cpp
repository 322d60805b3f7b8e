// A heads-up canvas that steps aside while a screen or a camera-drawn panel lies over it.

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/Openers/ScreenCoveredCanvas.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

// Named, so that its using-declarations stay out of the other test files of the batch.
namespace screen_covered_canvas_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

GameObject* NewObject(const char* name)
{
    return GameObject::New(corvane::String::New(name));
}

class ScreenCoveredCanvasTest : public kestrum::test::ScreenFixture
{
};

TEST_F(ScreenCoveredCanvasTest, TheCanvasIsDrawnOnlyWhileNoScreenAndNoCoveringPanelIsOpen)
{
    GameObject* hud = DestroyedAtTearDown(NewObject("HUD"));
    KestrumEngine::Canvas* canvas = hud->AddComponent<KestrumEngine::Canvas>();
    GameObject* panel = DestroyedAtTearDown(NewObject("Heroes"));
    // Active throughout, and not listed: it covers nothing.
    DestroyedAtTearDown(NewObject("Elsewhere"));
    panel->SetActive(false);
    auto* covered = hud->AddComponent<ScreenCoveredCanvas>();
    // The empty first slot must be passed over, or the panel in the second would never be looked
    // at.
    covered->coveringPanels = corvane::Array<GameObject*>::New(2);
    (*covered->coveringPanels)[0] = nullptr;
    (*covered->coveringPanels)[1] = panel;

    // The steps run in order on one canvas, each from the state the last one left, so the third
    // and the sixth show the canvas coming back.
    const struct
    {
        const char* name;
        bool panelActive;
        bool screenOpen;
        bool drawn;
    } steps[] = {{"nothing over it", false, false, true},
                 {"the covering panel open", true, false, false},
                 {"the panel closed again", false, false, true},
                 {"a screen open", false, true, false},
                 {"the screen and the panel open", true, true, false},
                 {"both closed", false, false, true}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        panel->SetActive(step.panelActive);
        // A screen is opened or closed only when the step differs from what is open: the fifth
        // step keeps the screen of the fourth instead of opening a second.
        const bool open = !OpenNames().empty();
        if (step.screenOpen && !open)
            OpenAndArrive("Shop", nullptr);
        else if (!step.screenOpen && open)
            ScreenLoader::CloseAll();
        // The canvas is looked at after one frame, which is all the time the component has to
        // follow a change.
        Frame();
        // Reads the enabled flag of the canvas, not the active state of its object.
        EXPECT_EQ(canvas->get_enabled(), step.drawn);
    }
}
}
