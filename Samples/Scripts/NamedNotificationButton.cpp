/*
 * Press forwards to the static sender and keeps no state; its registration by name below has to
 * match the method.
 */
#include "Samples/Scripts/NamedNotificationButton.h"

#include "Game/Views/Presentation/Notifications/NotificationTestPanel.h"
#include "Samples/Scripts/SamplesAssembly.h"

namespace Showcase
{
void NamedNotificationButton::Press()
{
    NotificationTestPanel::SendNamed();
}
}

CORVANE_DEFINE_CLASS(Showcase::NamedNotificationButton, SamplesAssembly, "Showcase", "NamedNotificationButton",
                     corvane::kClassPublic, CORVANE_METHOD(Press))
