/*
 * Answers the native service calls on a host that has none. Each operation passes through
 * NoteNotAvailable, whose flag lives on the shared instance, so the notice is handed to the log
 * once however many operations are called.
 */
#include "Game/Base/Services/NativeServices.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"

NativeServices* NativeServices::get_Instance()
{
    if (s_Instance == nullptr)
        s_Instance = static_cast<NativeServices*>(corvane::NewObject(corvane::ClassOf<NativeServices>()));
    return s_Instance;
}

void NativeServices::NoteNotAvailable()
{
    if (m_ReportedNotAvailable)
        return;
    m_ReportedNotAvailable = true;
    // Goes through Verbose, so the notice appears only in a player started with that option; the
    // flag is set either way.
    GameLog::Verbose(corvane::String::New(kNotAvailableMessage));
}

void NativeServices::SetRemoteNotificationsRegistered(bool)
{
    NoteNotAvailable();
}

corvane::String* NativeServices::GetIdentifier()
{
    NoteNotAvailable();
    // Callers must be ready for null, which is the only answer given here.
    return nullptr;
}

void NativeServices::ReportEvent(corvane::String*)
{
    NoteNotAvailable();
}

CORVANE_DEFINE_CLASS(NativeServices, GameAssembly, "", "NativeServices", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_ReportedNotAvailable, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(SetRemoteNotificationsRegistered), CORVANE_METHOD(GetIdentifier),
                     CORVANE_METHOD(ReportEvent))
