/*
 * Forwards the models' questions to installed function pointers, with a fixed answer while no
 * component is awake.
 */
#include "Game/Model/Stats/StartupComponent.h"

#include "Game/Base/GameAssembly.h"

bool StartupComponent::IsAwake()
{
    // The null test covers only this pointer; the other three are called on the strength of it, so
    // install all four together.
    return isAwake != nullptr && isAwake();
}

int32_t StartupComponent::get_OsMajorVersion()
{
    return IsAwake() ? osMajorVersion() : -1;
}

System::DateTime StartupComponent::get_ServerTime()
{
    return IsAwake() ? serverTime() : System::DateTime::get_MinValue();
}

void StartupComponent::SyncServerTime()
{
    if (IsAwake())
        syncServerTime();
}

CORVANE_DEFINE_CLASS(StartupComponent, GameAssembly, "", "StartupComponent", corvane::kClassPublic,
                     CORVANE_METHOD(IsAwake), CORVANE_METHOD(get_OsMajorVersion), CORVANE_METHOD(get_ServerTime),
                     CORVANE_METHOD(SyncServerTime))
