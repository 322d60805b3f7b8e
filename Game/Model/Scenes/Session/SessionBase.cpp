/*
 * Holds what sessions have in common: the profile, its reload, and the texts a screen shows for a
 * player. Refresh asks the profile to reload and ends in OnRefreshed, which raises the static
 * Changed handler with the session. The text methods go through the virtual queries, so a subclass
 * that overrides those changes the texts without replacing the formatting.
 */
#include "Game/Model/Scenes/Session/SessionBase.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/TimeSpan.h"

void SessionChangedHandler::Invoke(SessionBase* session)
{
    void* arguments[] = {session};
    MulticastDelegate::Invoke(arguments);
}

SessionBase* SessionBase::New(BackendProfile* account, bool isLocalPlayer)
{
    auto* session = static_cast<SessionBase*>(corvane::NewObject(corvane::ClassOf<SessionBase>()));
    session->Construct(account, isLocalPlayer);
    return session;
}

void SessionBase::Construct(BackendProfile* value, bool isLocal)
{
    // The account may be null; the methods that use it test for that themselves.
    account = value;
    isLocalPlayer = isLocal;
}

KestrumEngine::Object* SessionBase::GetPicture()
{
    return account != nullptr ? account->get_Picture() : nullptr;
}

void SessionBase::RaiseChanged(SessionBase* session)
{
    // One static handler serves all sessions, so a listener must look at the argument to learn
    // which one changed.
    if (Changed != nullptr)
        Changed->Invoke(session);
}

void SessionBase::Refresh()
{
    // Without an account there is nothing to reload, and Changed is not raised either.
    if (account == nullptr)
        return;
    account->Reload(static_cast<BackendProfileReloaded*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendProfileReloaded>(), this,
                                       *corvane::ClassOf<SessionBase>().FindMethod("OnRefreshed", 1))));
}

void SessionBase::OnRefreshed(bool)
{
    RaiseChanged(this);
}

corvane::String* SessionBase::GetDisplayName()
{
    // Asks the virtual query rather than the account field, so an overriding session can show
    // another profile's name.
    BackendProfile* profile = GetDisplayProfile();
    if (profile == nullptr)
        return nullptr;
    corvane::String* name = profile->get_DisplayName();
    return name != nullptr && name->get_Length() > 0 ? name : profile->get_Identifier();
}

corvane::String* SessionBase::FormatZoneBestTime(int32_t zone)
{
    // Must come before the time is read: the base answers -1 for a missing time, which would
    // otherwise be formatted as a duration.
    if (!HasZoneBestTime(zone))
        return corvane::String::New("");
    // A half goes to the even second: 62.5 becomes 62 and 63.5 becomes 64, while 62.6 becomes 63.
    const double seconds = System::Math::Round(static_cast<double>(GetZoneBestTime(zone)));
    return TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(seconds), TimeFormat::kSecondsUnit, kBestTimeUnits,
                                      false);
}

CORVANE_DEFINE_CLASS(SessionChangedHandler, GameAssembly, "", "SessionChangedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SessionBase*)>("Invoke"))
CORVANE_DEFINE_CLASS(SessionBase, GameAssembly, "", "SessionBase", corvane::kClassPublic,
                     CORVANE_FIELD(account, corvane::kFieldPrivate),
                     CORVANE_FIELD(isLocalPlayer, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(GetDisplayProfile),
                     CORVANE_METHOD(GetHighestStage), CORVANE_METHOD(IsTimedPurchaseActive), CORVANE_METHOD(GetPicture),
                     CORVANE_METHOD(HasZoneBestTime), CORVANE_METHOD(GetZoneBestTime), CORVANE_METHOD(GetZoneHighest),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(OnRefreshed), CORVANE_METHOD(GetDisplayName),
                     CORVANE_METHOD(FormatZoneBestTime))
