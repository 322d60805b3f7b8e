/*
 * Adds up frame time in LateUpdate, starts one timed stat modifier when the delay is over, and
 * logs the camera's position and size as they change. The two jobs are independent: the modifier
 * is started once, while the camera is read on every call that finds one, before and after that
 * moment.
 */
#include "Samples/Scripts/CameraMoveProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/Time.h"

#include <cstdio>

namespace Showcase
{
void CameraMoveProbe::LateUpdate()
{
    elapsed += KestrumEngine::Time::get_deltaTime();
    // The current frame's time is already included. A delay of 0 starts the modifier on the first
    // call; a delay of 1.5 with frames of 0.5 s starts it on the third.
    if (!started && elapsed >= startAfterSeconds)
    {
        started = true;
        StatModifier* modifier = StatModifier::New(StatModifierDefinition::New(
            kProbeModifier, modifierStat, modifierValue, true, System::TimeSpan::FromSeconds(modifierSeconds)));
        PlayerProgress& progress = corvane::Required(Game::get_Progress());
        // The stats already hold the modifier when Start is called on it; both calls must get the
        // same object.
        corvane::Required(progress.get_Stats()).AddModifier(modifier);
        modifier->Start();
    }
    ActiveContent* content = ActiveContent::get_Instance();
    KestrumEngine::Camera* camera = content != nullptr ? content->CurrentCamera() : nullptr;
    // Without a camera the call ends here and shown keeps its last text.
    if (!KestrumEngine::Object::op_Implicit(camera))
        return;
    const KestrumEngine::Vector3 at = camera->get_transform()->get_position();
    char text[96];
    // Changes are judged on this rounded text, not on the raw floats, so tiny drifts stay out of
    // the log: 1.2341 and 1.2344 both print as 1.234.
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f", at.x, at.y, camera->get_orthographicSize());
    probe_log::LogChange("CameraMoveProbe", text, shown);
}
}

CORVANE_DEFINE_CLASS(Showcase::CameraMoveProbe, SamplesAssembly, "Showcase", "CameraMoveProbe", corvane::kClassPublic,
                     CORVANE_FIELD(startAfterSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(modifierStat, corvane::kFieldPublic),
                     CORVANE_FIELD(modifierValue, corvane::kFieldPublic),
                     CORVANE_FIELD(modifierSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
                     CORVANE_FIELD(shown, corvane::kFieldPrivate), CORVANE_METHOD(LateUpdate))
