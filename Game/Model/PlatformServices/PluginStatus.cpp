/*
 * Passes status queries and requests to the native plugin functions and narrows the raw answer to
 * a named status. GetStatus sends the number through Validate, while GetRawStatus hands it on
 * unchecked.
 */
#include "Game/Model/PlatformServices/PluginStatus.h"

#include "Assets/Plugins/iOS/PluginStatusNative.h"
#include "Game/Base/GameAssembly.h"

int32_t PluginStatus::GetRawStatus()
{
    return ::GetPluginStatus();
}

PluginStatusKind PluginStatus::Validate(int32_t raw)
{
    // An answer of 2 matches Granted and is returned; 7 matches no case, leaves the switch and
    // becomes Unknown. A new enumerator needs its own case here, or it is reported as Unknown.
    switch (static_cast<PluginStatusKind>(raw))
    {
    case PluginStatusKind::Unknown:
    case PluginStatusKind::Denied:
    case PluginStatusKind::Granted: return static_cast<PluginStatusKind>(raw);
    }
    return PluginStatusKind::Unknown;
}

void PluginStatus::Request(int32_t status)
{
    ::RequestPluginStatus(status);
}

CORVANE_DEFINE_ENUM(PluginStatusKind, GameAssembly, "", "PluginStatusKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Unknown), CORVANE_ENUM_VALUE(Denied), CORVANE_ENUM_VALUE(Granted))
CORVANE_DEFINE_CLASS(PluginStatus, GameAssembly, "", "PluginStatus",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(GetRawStatus), CORVANE_METHOD(GetStatus), CORVANE_METHOD(Validate),
                     CORVANE_METHOD(Request), CORVANE_METHOD(RequestStatus))
CORVANE_DEFINE_CLASS(PluginError, GameAssembly, "", "PluginError", corvane::kClassPublic | corvane::kClassSerializable)
