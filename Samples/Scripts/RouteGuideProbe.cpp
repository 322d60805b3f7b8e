/*
 * Plays the route guide through by itself and logs what happens. Start seeds the record flag, then
 * each Update counts a frame, raises one screen event on the chosen frame, and compares the guide
 * step, its record and the input focus with what the frame before left in the fields. A focus
 * change is both logged and acted on by name, so a screen opened here can bring a new focus, which
 * a later Update picks up in turn.
 */
#include "Samples/Scripts/RouteGuideProbe.h"

#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/SceneFlow/SceneFlow.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Creatures/Guides/RouteGuideStep.h"
#include "Game/Views/Screens/RouteTargetScreen.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
namespace route_guide_probe
{
void LogLine(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("RouteGuideProbe: " + line).c_str()));
}

// An object that fails the engine's validity test gives "none" instead of being dereferenced.
std::string NameOf(KestrumEngine::GameObject* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? object->get_name()->ToUtf8() : std::string("none");
}

// What the player does on the object that has the focus.
void ActOn(const std::string& owner)
{
    // Names are matched exactly, so renaming one of these scene objects stops the walk there; a
    // focus on any other name is logged but not acted on.
    if (owner == "Start Button")
        ScreenLoader::Open(corvane::String::New(ShopScreen::SceneName), nullptr);
    else if (owner == "Route Button")
        RouteTargetScreen::Open(nullptr);
    else if (owner == "Confirm")
    {
        if (auto* screen = KestrumEngine::FindFirstObjectOf<RouteTargetScreen>();
            KestrumEngine::Object::op_Implicit(screen))
            screen->Confirm();
    }
    else if (owner == "Shop Return")
    {
        if (ShopScreen* shop = ShopScreen::FindOpen(); KestrumEngine::Object::op_Implicit(shop))
            shop->CloseNow(true);
    }
}

RouteGuideStep* Step()
{
    return KestrumEngine::FindFirstObjectOf<RouteGuideStep>();
}
}

void RouteGuideProbe::Start()
{
    // A record from an earlier run counts as already logged, so "step 8 recorded" stands for a
    // record made during this run.
    recordLogged = StepBehaviour::IsDone(RouteGuideStep::kKind);
    route_guide_probe::LogLine(std::string("done at start ") + (recordLogged ? "yes" : "no"));
}

void RouteGuideProbe::Update()
{
    // The count is raised before the test: with triggerFrame 10 the tenth Update raises the event,
    // and equality keeps later frames from raising it again.
    if (++frames == triggerFrame)
    {
        route_guide_probe::LogLine("a screen of three elements");
        SceneFlow::RaiseScreenEvent(0, RouteGuideStep::kTriggerElementCount);
    }
    RouteGuideStep* step = route_guide_probe::Step();
    const bool running = KestrumEngine::Object::op_Implicit(step) && step->get_IsRunning();
    if (running && !wasRunning)
        route_guide_probe::LogLine("route guide running");
    // endLogged limits this line to the first run that ends; a second run would still log its
    // start.
    if (wasRunning && !running && !endLogged)
    {
        endLogged = true;
        route_guide_probe::LogLine("route guide ended");
    }
    // Stored after both comparisons, which need the previous frame's value.
    wasRunning = running;
    if (!recordLogged && StepBehaviour::IsDone(RouteGuideStep::kKind))
    {
        recordLogged = true;
        route_guide_probe::LogLine("step 8 recorded");
    }
    KestrumEngine::GameObject* owner = InputFocus::Owner;
    if (KestrumEngine::Object::op_Implicit(owner) && owner != lastOwner)
    {
        const std::string name = route_guide_probe::NameOf(owner);
        route_guide_probe::LogLine("focus " + name);
        route_guide_probe::ActOn(name);
    }
    // Stored even when there is no owner, so an object that loses the focus and regains it is
    // acted on again. It is the owner read above, so a focus moved by ActOn counts as a change
    // next frame.
    lastOwner = owner;
}
}

CORVANE_DEFINE_CLASS(Showcase::RouteGuideProbe, SamplesAssembly, "Showcase", "RouteGuideProbe", corvane::kClassPublic,
                     CORVANE_FIELD(triggerFrame, corvane::kFieldPublic), CORVANE_FIELD(frames, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastOwner, corvane::kFieldPrivate),
                     CORVANE_FIELD(recordLogged, corvane::kFieldPrivate),
                     CORVANE_FIELD(wasRunning, corvane::kFieldPrivate),
                     CORVANE_FIELD(endLogged, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
