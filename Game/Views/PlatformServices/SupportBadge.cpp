/*
 * Shows or hides a marker object from the support desk's unread count, either read from the desk
 * on Refresh or handed in directly.
 */
#include "Game/Views/PlatformServices/SupportBadge.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Views/PlatformServices/SupportDesk.h"
#include "ScriptAPI/Objects/GameObject.h"

void SupportBadge::Refresh()
{
    // The desk may be missing or already destroyed; both count as zero unread and hide the marker.
    SupportDesk* desk = SupportDesk::get_Instance();
    ShowCount(KestrumEngine::Object::op_Implicit(desk) ? desk->unreadCount : 0);
}

void SupportBadge::ShowCount(int32_t count)
{
    ObjectActivation::SetActiveIfChanged(badge, count > 0);
}

CORVANE_DEFINE_CLASS(SupportBadge, GameAssembly, "", "SupportBadge", corvane::kClassPublic,
                     CORVANE_FIELD(badge, corvane::kFieldPublic), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(ShowCount), CORVANE_METHOD(OnCountChanged))
