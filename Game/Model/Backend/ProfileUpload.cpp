/*
 * Gathers the player's session data into a dictionary of fields and hands it to the account record
 * for upload. Send runs BuildFields and then SendFields, while Upload enters at SendFields with a
 * caller's own dictionary. SendFields stops with a log line when a precondition is missing;
 * otherwise it passes on a cached delegate that leads to OnSent, which logs the outcome. The
 * values come from the static BackendSessionState, so the fields reflect that state at the moment
 * of the call.
 */
#include "Game/Model/Backend/ProfileUpload.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
corvane::String* Key(const char* text)
{
    return corvane::String::New(text);
}

void Log(const char* text)
{
    KestrumEngine::Debug::Log(Key(text));
}

// A null or empty value leaves the key out of the dictionary altogether instead of storing a
// blank.
void AddWhenGiven(ProfileUpload::Fields* fields, const char* key, corvane::String* value)
{
    if (!corvane::String::IsNullOrEmpty(value))
        fields->set_Item(Key(key), value);
}
}

ProfileUpload::Fields* ProfileUpload::BuildFields()
{
    // Account is dereferenced just below, so Reset has to run first when it is null.
    if (BackendSessionState::Account == nullptr)
        BackendSessionState::Reset();
    auto* fields = Fields::New();
    fields->set_Item(Key(kKindKey), System::EnumServices::ToString(corvane::ClassOf<PlayerListKind>(),
                                                                   BackendSessionState::Account->Kind));
    fields->set_Item(Key(BackendProtocol::kSocialIdKey), SocialLogin::GetUserId());
    AddWhenGiven(fields, BackendProtocol::kProfileTextKey, BackendSessionState::Account->ProfileText);
    AddWhenGiven(fields, kSocialProfileKey, BackendSessionState::SocialProfileText);
    AddWhenGiven(fields, kGenderKey, BackendSessionState::GetProfileCategoryText());
    AddWhenGiven(fields, kBirthdayKey, BackendSessionState::ProfileDateText);
    AddWhenGiven(fields, kDeviceKey, BackendSessionState::AdvertisingId);
    if (BackendSessionState::AdvertisingTrackingEnabled)
        AddWhenGiven(fields, kTrackedDeviceKey, BackendSessionState::AdvertisingId);
    return fields;
}

void ProfileUpload::Send()
{
    SendFields(BuildFields());
}

void ProfileUpload::SendFields(Fields* fields)
{
    // Logged before the two checks, so this line appears even when one of them then stops the
    // upload.
    Log(kSending);
    if (!AccountRecord::get_Instance()->HasAccountId())
    {
        Log(kNoAccount);
        return;
    }
    if (corvane::String::IsNullOrEmpty(BackendSessionState::AdvertisingId))
    {
        Log(kNoDevice);
        return;
    }
    // The delegate is made once and reused by later uploads. Its target is null because OnSent is
    // static, and the method is found by this name and its parameter count, so renaming OnSent
    // means changing the text too.
    if (s_Completion == nullptr)
        s_Completion = static_cast<BackendResponseCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), nullptr,
                                           *corvane::ClassOf<ProfileUpload>().FindMethod("OnSent", 1)));
    AccountRecord::get_Instance()->UploadProfile(fields, s_Completion);
}

void ProfileUpload::OnSent(BackendResponse* response)
{
    // Success means exactly 200: a null response or a 204 is logged as False.
    const bool ok = response != nullptr && response->StatusCode == 200;
    KestrumEngine::Debug::Log(corvane::String::Concat(Key(kSent), Key(ok ? "True" : "False")));
}

CORVANE_DEFINE_CLASS(ProfileUpload, GameAssembly, "", "ProfileUpload", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Completion, corvane::kFieldPrivate), CORVANE_METHOD(Send),
                     CORVANE_METHOD(OnSent))
