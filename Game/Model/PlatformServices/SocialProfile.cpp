#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/PlayerListService.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/ProfileUpload.h"
#include "Game/Model/PlatformServices/SocialCallGuard.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Services/SocialClientStandIn.h"

#include <string>

// The social login's profile and friends: the profile reply copied into the backend session state,
// the friends fetched through the backend with the network's token.

using BackendText::Of;
using BackendText::Utf8;

namespace
{
constexpr char kIdMember[] = "id";
constexpr char kVerifiedMember[] = "verified";
constexpr char kShortNameMember[] = "short_name";
constexpr char kNameMember[] = "name";
constexpr char kSpareMember[] = "locale";
constexpr char kPictureUrlMember[] = "picture_url";
constexpr char kGenderMember[] = "gender";
constexpr char kBirthdayMember[] = "birthday";
constexpr char kPictureMember[] = "picture";
constexpr char kDataMember[] = "data";
constexpr char kUrlMember[] = "url";
constexpr char kFirstGender[] = "male";
constexpr char kSecondGender[] = "female";
constexpr char kOtherUser[] = "SocialLogin: the profile is of another user than the token's";

corvane::String* ProfileKey(const char* text)
{
    return corvane::String::New(text);
}

// The member as the class, null when absent; another type raises InvalidCastException.
template<class T>
T* Member(SocialLogin::Members* members, const char* key)
{
    corvane::Object* value = nullptr;
    if (members == nullptr || !members->TryGetValue(ProfileKey(key), &value) || value == nullptr)
        return nullptr;
    return static_cast<T*>(BackendJson::RequireType(value, corvane::ClassOf<T>()));
}
}

void SocialLogin::QueryProfile(corvane::String* fieldSelection)
{
    if (!WaitTracker::IsWaiting(ProfileKey(kProfileWait)))
        WaitTracker::Begin(ProfileKey(kProfileWait));
    GameLog::Info(ProfileKey("SocialLogin: reading the profile"));
    SocialCallGuard* guard = SocialCallGuard::Start(SocialCall::Profile, ProfileKey(kProfileName), ProfileKey(kMePath));
    services::SocialClientStandIn::Get().GraphRequest(
        kMePath, {{kFieldsKey, Utf8(fieldSelection)}}, [guard](const services::SocialClientStandIn::Result& result) {
            guard->Complete(SocialResult::New(result.error.empty() ? nullptr : Of(result.error),
                                              result.rawReply.empty() ? nullptr : Of(result.rawReply),
                                              result.cancelled));
        });
}

void SocialLogin::OnProfileResult(SocialResult* result)
{
    if (WaitTracker::IsWaiting(ProfileKey(kProfileWait)))
        WaitTracker::End(ProfileKey(kProfileWait));
    corvane::Required(result);
    const bool success = result->error == nullptr || (corvane::String::IsNullOrEmpty(result->error) &&
                                                      !corvane::String::IsNullOrEmpty(result->rawReply));
    if (!success)
    {
        GameLog::Error(Of(std::string(kProfileError) + Utf8(result->error)));
        if (ProfileLoaded != nullptr)
            ProfileLoaded->Invoke(false);
        return;
    }
    corvane::String* id = Member<corvane::String>(result->members, kIdMember);
    if (!corvane::String::op_Equality(id, GetUserId()))
        GameLog::Warning(ProfileKey(kOtherUser));
    ApplyProfile(result->members);
    if (ProfileLoaded != nullptr)
        ProfileLoaded->Invoke(true);
}

void SocialLogin::ApplyProfile(Members* members)
{
    if (BackendSessionState::Account == nullptr)
        BackendSessionState::Reset();
    PlayerListEntry* own = BackendSessionState::Account;
    if (corvane::Object* verified = Member<corvane::Object>(members, kVerifiedMember))
        BackendSessionState::SocialProfileText = System::Convert::ToString(verified);
    if (corvane::String* shortName = Member<corvane::String>(members, kShortNameMember))
        own->DisplayName = shortName;
    else if (corvane::String* name = Member<corvane::String>(members, kNameMember))
        own->DisplayName = name;
    if (corvane::String* spare = Member<corvane::String>(members, kSpareMember))
        own->SpareText = spare;
    // The e-mail member is named like the permission that grants it.
    if (corvane::String* email = Member<corvane::String>(members, kReadPermissions[2]))
        BackendSessionState::EmailText = email;
    if (corvane::String* url = Member<corvane::String>(members, kPictureUrlMember))
        own->PictureUrl = url;
    if (corvane::String* gender = Member<corvane::String>(members, kGenderMember))
    {
        if (Utf8(gender) == kFirstGender)
            BackendSessionState::ProfileCategory = 1;
        else if (Utf8(gender) == kSecondGender)
            BackendSessionState::ProfileCategory = 2;
    }
    if (corvane::String* birthday = Member<corvane::String>(members, kBirthdayMember))
    {
        BackendSessionState::ProfileDateText = birthday;
        System::DateTime date{};
        if (System::DateTime::TryParse(birthday, date))
        {
            BackendSessionState::BirthYear = date.get_Year();
            BackendSessionState::BirthMonth = date.get_Month();
            BackendSessionState::BirthDay = date.get_Day();
        }
        else
        {
            GameLog::Error(Of(std::string(kBirthdayError) + Utf8(birthday)));
        }
    }
    if (auto* picture = Member<Members>(members, kPictureMember))
    {
        corvane::String* nested = Member<corvane::String>(Member<Members>(picture, kDataMember), kUrlMember);
        if (!corvane::String::IsNullOrEmpty(nested))
            own->PictureUrl = nested;
    }
    if (profileUploadPending)
    {
        ProfileUpload::Send();
        profileUploadPending = false;
    }
}

void SocialLogin::FetchFriends()
{
    if (!WaitTracker::IsWaiting(ProfileKey(kFriendsWait)))
        WaitTracker::Begin(ProfileKey(kFriendsWait));
    PlayerListService::PostSocialToken(GetAccessToken(),
                                       static_cast<BackendResponseCallback*>(System::MulticastDelegate::New(
                                           corvane::ClassOf<BackendResponseCallback>(), nullptr,
                                           *corvane::ClassOf<SocialLogin>().FindMethod("OnSocialTokenSent", 1))));
}

void SocialLogin::OnSocialTokenSent(BackendResponse*)
{
    PlayerListService::GetPage(static_cast<int32_t>(PlayerListKind::Social), GetAccessToken(), 0, kFriendsPageSize,
                               static_cast<PlayerListCallback*>(System::MulticastDelegate::New(
                                   corvane::ClassOf<PlayerListCallback>(), nullptr,
                                   *corvane::ClassOf<SocialLogin>().FindMethod("OnFriendsResult", 2))));
}

void SocialLogin::OnFriendsResult(PlayerListGroup* friends, BackendResponse* response)
{
    if (WaitTracker::IsWaiting(ProfileKey(kFriendsWait)))
        WaitTracker::End(ProfileKey(kFriendsWait));
    if (friends != nullptr)
        BackendSessionState::StoreGroup(friends);
    friendsLoaded = true;
    if (FriendsReceived != nullptr)
        FriendsReceived->Invoke(corvane::Required(response).get_IsSuccess());
}
