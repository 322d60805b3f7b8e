/*
 * Asks the platform for all three alert kinds in a single registration call, with no state kept
 * here.
 */
#include "Game/PlatformServices/Notifications.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/iOS/NotificationServices.h"

void Notifications::Register()
{
    using KestrumEngine::iOS::NotificationType;
    // Joining flags with | gives an integer, so each is cast to int32_t and the result back to
    // NotificationType.
    const auto every = static_cast<NotificationType>(static_cast<int32_t>(NotificationType::Alert) |
                                                     static_cast<int32_t>(NotificationType::Badge) |
                                                     static_cast<int32_t>(NotificationType::Sound));
    KestrumEngine::iOS::NotificationServices::RegisterForNotifications(every, true);
}

CORVANE_DEFINE_CLASS(Notifications, GameAssembly, "", "Notifications",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Register))
