#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

// The game's use of the platform's notifications.
class Notifications : public corvane::Object
{
    CORVANE_CLASS(Notifications, corvane::Object)

    // Registers the app for alerts, badges and sounds, local and remote.
    static void Register();
};
