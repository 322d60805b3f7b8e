#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class BackendResponse;
class BackendResponseCallback;

// Sends the current player's profile fields to the backend through the account record: the list
// kind, the social user, what the social login stored in the session state and the device's
// identifier. Nothing is sent without an account or a device identifier.
class ProfileUpload : public corvane::Object
{
    CORVANE_CLASS(ProfileUpload, corvane::Object)

    using Fields = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // The profile fields, each added only when it has a value (the social user always).
    static Fields* BuildFields();
    static void Send();
    static void SendFields(Fields* fields);
    // Another caller's fields (the purchase times of the analytics).
    static void Upload(Fields* fields) { SendFields(fields); }
    static void OnSent(BackendResponse* response);

    static constexpr char kKindKey[] = "kind";
    static constexpr char kSocialProfileKey[] = "social_profile";
    static constexpr char kGenderKey[] = "gender";
    static constexpr char kBirthdayKey[] = "birthday";
    static constexpr char kDeviceKey[] = "device_id";
    static constexpr char kTrackedDeviceKey[] = "advertising_id";

    static constexpr char kSending[] = "ProfileUpload: sending the profile";
    static constexpr char kNoAccount[] = "ProfileUpload: there is no account; the profile is not sent";
    static constexpr char kNoDevice[] = "ProfileUpload: there is no device identifier; the profile is not sent";
    static constexpr char kSent[] = "ProfileUpload: sent, ";

    static inline BackendResponseCallback* s_Completion = nullptr;
};
