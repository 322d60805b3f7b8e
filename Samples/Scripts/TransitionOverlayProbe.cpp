/*
 * Registers an overlay prefab at start, shows the overlay on request and logs the frames in which
 * it was shown and reported itself covered, so the two numbers give the time between.
 */
#include "Samples/Scripts/TransitionOverlayProbe.h"

#include "Game/Views/SceneFlow/TransitionOverlay.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
namespace
{
void LogAtFrame(const char* what)
{
    const std::string line = std::string("TransitionOverlayProbe: ") + what + " at frame " +
                             std::to_string(KestrumEngine::Time::get_frameCount());
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

void TransitionOverlayProbe::Start()
{
    // Has to run before Cover, so that the overlay has its prefab when it is shown.
    TransitionOverlay::set_Prefab(overlayPrefab);
}

void TransitionOverlayProbe::Cover()
{
    // The target is null because Covered is static. It is found by name with one parameter, so it
    // must stay in the class definition below.
    auto* callback = static_cast<TransitionCovered*>(
        System::MulticastDelegate::New(corvane::ClassOf<TransitionCovered>(), nullptr,
                                       *corvane::ClassOf<TransitionOverlayProbe>().FindMethod("Covered", 1)));
    // A null result means no overlay was shown, and nothing is logged for that click.
    if (TransitionOverlay::Show(true, false, callback) != nullptr)
        LogAtFrame("shown");
}

void TransitionOverlayProbe::Covered(TransitionOverlay*)
{
    LogAtFrame("covered");
}
}

CORVANE_DEFINE_CLASS(Showcase::TransitionOverlayProbe, SamplesAssembly, "Showcase", "TransitionOverlayProbe",
                     corvane::kClassPublic, CORVANE_FIELD(overlayPrefab, corvane::kFieldPublic), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Cover), CORVANE_METHOD(Covered))
