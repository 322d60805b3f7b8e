#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine::iOS
{
// A received remote notification, read-only. Property use after Destroy raises the null-reference
// exception instead of reaching the engine.
class RemoteNotification : public corvane::Object
{
    CORVANE_CLASS(RemoteNotification, corvane::Object)
    void* notificationWrapper = nullptr;

    corvane::String* get_alertBody();
    bool get_hasAction();
    int32_t get_applicationIconBadgeNumber();
    corvane::String* get_soundName();
    corvane::Object* get_userInfo();
    void Destroy();
    void Finalize() override;
};
}
