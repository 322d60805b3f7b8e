/*
 * Compares the watched sprite's frame name with the last one logged, once per LateUpdate, so a
 * frame replaced between two checks leaves no line.
 */
#include "Samples/Scripts/SpriteFrameLog.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Widgets/KitSprite.h"

namespace Showcase
{
void SpriteFrameLog::LateUpdate()
{
    // A sprite that is gone or unset is skipped, leaving the last name in place.
    if (KitAlive(watched))
        probe_log::LogChange("SpriteFrameLog", probe_log::TextOf(watched->get_frameName()), lastFrame);
}
}

CORVANE_DEFINE_CLASS(Showcase::SpriteFrameLog, SamplesAssembly, "Showcase", "SpriteFrameLog", corvane::kClassPublic,
                     CORVANE_FIELD(watched, corvane::kFieldPublic),
                     CORVANE_FIELD(lastFrame, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate))
