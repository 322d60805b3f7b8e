/*
 * Both entry points end in one call that sets the icon's number to 0.
 */
#include "Assets/Plugins/iOS/AppBadgeNative.h"

#include "Platform/Services/NotificationServiceStandIn.h"

extern "C" void ClearApplicationBadge()
{
    services::NotificationServiceStandIn::Get().SetApplicationIconBadgeNumber(0);
}

extern "C" void ClearApplicationBadgeWith(int)
{
    ClearApplicationBadge();
}
