#pragma once

#include "WidgetKit/Widgets/KitPlayModes.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
class GameObject;
}

// What the play triggers (animation and tween) do alike when they are enabled and disabled.
namespace KitPlayTriggers
{
// A trigger that plays on press or hover starts activated when the pointer already presses or
// hovers its object; for other kinds `activated` stays as it was.
bool ActivatedOnEnable(KitPlayWhen when, KestrumEngine::GameObject* object, bool activated);
// Adds the trigger's handler `method` to the change callbacks of the toggle on its object (or,
// with `follow` false, takes it off again); nothing without a toggle.
void FollowToggle(KestrumEngine::CorvaneBehaviour* trigger, const char* method, bool follow);
}
