#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// The facade over the game's native services. This host has none: every operation answers "not
// available" (nothing happens, no identifier), and the first call says so once in the log.
class NativeServices : public corvane::Object
{
    CORVANE_CLASS(NativeServices, corvane::Object)

    // The one facade, made on first use.
    static NativeServices* get_Instance();

    // Told after the app registered for remote notifications.
    void SetRemoteNotificationsRegistered(bool registered);
    // The native side's identifier text, null when there is none.
    corvane::String* GetIdentifier();
    // A fixed event text the analytics dispatcher sends after each purchase.
    void ReportEvent(corvane::String* eventText);

    static constexpr char kNotAvailableMessage[] = "Native services are not available on this host";
    static inline NativeServices* s_Instance = nullptr;

private:
    void NoteNotAvailable();

    bool m_ReportedNotAvailable = false;
};
