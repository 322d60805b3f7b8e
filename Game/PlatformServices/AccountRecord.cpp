/*
 * Obtains the player's account identifier from the backend through a signed login and keeps it in
 * one shared record. Login builds the fields, signs them and posts them; the answer arrives in
 * OnLoginResponse, which may retry, reads the identifiers from the body and then calls the
 * callback kept since Login. The application identifier and the signing value are static copies
 * taken when the record is made, so changed endpoint settings take effect after
 * ResetForNewSession.
 */
#include "Game/PlatformServices/AccountRecord.h"

#include "Game/Backend/BackendClient.h"
#include "Game/Backend/BackendJson.h"
#include "Game/Backend/BackendText.h"
#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Game/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Corvane/System/Encoding.h"
#include "ScriptAPI/Screen/SystemInfo.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
constexpr char kSignatureSeparator[] = "|";
constexpr char kUnreadableLogin[] = "The backend's login answer could not be read";
}

AccountRecord* AccountRecord::get_Instance()
{
    if (s_Instance != nullptr)
        return s_Instance;
    // Without an endpoint both copies are null and the record is made all the same; Login then
    // sends an empty application identifier.
    AppSettingsData* endpoint = BackendClient::GetEndpoint();
    s_ApplicationId = endpoint != nullptr ? endpoint->backendApplicationId : nullptr;
    s_SigningValue = endpoint != nullptr ? endpoint->get_BackendSigningValue() : nullptr;
    s_Instance = static_cast<AccountRecord*>(corvane::NewObject(corvane::ClassOf<AccountRecord>()));
    s_Instance->accountId = corvane::String::Empty();
    s_Instance->installId = corvane::String::Empty();
    // GetLinkedId and ApplyLoginData use the dictionary without a null test, so it has to exist
    // from the start.
    s_Instance->linkedIds = LinkedIds::New();
    return s_Instance;
}

// A login still under way stays with the old record, because its completion is bound to that
// object; the next get_Instance makes a logged-out one.
void AccountRecord::ResetForNewSession()
{
    s_Instance = nullptr;
    s_ApplicationId = nullptr;
    s_SigningValue = nullptr;
}

corvane::String* AccountRecord::GetLinkedId(corvane::String* kindName)
{
    corvane::String* id = nullptr;
    return linkedIds->TryGetValue(kindName, &id) ? id : nullptr;
}

corvane::String* AccountRecord::ServiceUrl(corvane::String* path)
{
    return Of(Utf8(BackendClient::get_BaseAddress()) + "/" + BackendProtocol::kServiceSegment + "/" + Utf8(path));
}

corvane::String* AccountRecord::MakeNonce(int32_t length)
{
    // The size of the literal includes its terminating zero, hence the minus one.
    constexpr size_t kAlphabetSize = sizeof(BackendProtocol::kNonceAlphabet) - 1;
    // Bytes at or above the largest multiple of the alphabet's size are drawn again, so that every
    // character is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kAlphabetSize;
    std::string nonce;
    // Each round draws as many bytes as characters are wanted, and dropped bytes make further
    // rounds necessary. A length of zero or less gives an empty array, no round and an empty
    // nonce.
    auto* bytes = corvane::Array<uint8_t>::New(length > 0 ? length : 0);
    auto* generator = System::Security::Cryptography::RandomNumberGenerator::Create();
    while (static_cast<int32_t>(nonce.size()) < length)
    {
        generator->GetBytes(bytes);
        for (uint8_t byte : *bytes)
        {
            // If the alphabet had 62 characters, the limit would be 248: the bytes 248 to 255
            // would favour the first eight characters and are skipped. The length test drops what
            // a later round draws beyond the need.
            if (byte < kLimit && static_cast<int32_t>(nonce.size()) < length)
                nonce += BackendProtocol::kNonceAlphabet[byte % kAlphabetSize];
        }
    }
    return Of(nonce);
}

// The order of the parts and the separators are part of the agreement with the backend. Identity
// A, application and device BC and nonce N are hashed as A|BC|N| followed by the signing value,
// which Login itself does not send as a field.
corvane::String* AccountRecord::Sign(corvane::String* identity, corvane::String* applicationAndDevice,
                                     corvane::String* nonce)
{
    // The signing value is copied from the endpoint with the record.
    get_Instance();
    const std::string text = Utf8(identity) + kSignatureSeparator + Utf8(applicationAndDevice) + kSignatureSeparator +
                             Utf8(nonce) + kSignatureSeparator + Utf8(s_SigningValue);
    auto* digest = System::Security::Cryptography::SHA256::Create()->ComputeHash(
        System::Text::Encoding::get_UTF8()->GetBytes(Of(text)));
    // The 32 bytes of the digest become 44 characters.
    return System::Convert::ToBase64String(digest);
}

// The handler is looked up by its name and its one parameter, so renaming it or taking it out of
// the class definition below would break the login at run time, not at build time.
BackendResponseCallback* AccountRecord::LoginCompletion()
{
    return static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), this,
                                       *corvane::ClassOf<AccountRecord>().FindMethod("OnLoginResponse", 1)));
}

void AccountRecord::Login(BackendResponseCallback* callback, corvane::String* identity)
{
    corvane::String* url = ServiceUrl(corvane::String::New(BackendProtocol::kLoginPath));
    if (HasAccountId())
    {
        // The callback runs before Login returns here, so a caller must have its own state ready
        // before the call.
        if (callback != nullptr)
            callback->Invoke(BackendResponse::New(url, 200, corvane::String::Empty(), nullptr));
        return;
    }
    // The flag and the callback are set before the request goes out, so that OnLoginResponse finds
    // them however soon the answer comes.
    loginInProgress = true;
    pendingCallback = callback;
    corvane::String* nonce = MakeNonce(BackendProtocol::kNonceLength);
    // The caller's identity comes first, then the install identifier; with neither, the login
    // still goes out with an empty identity.
    corvane::String* identityValue = !corvane::String::IsNullOrEmpty(identity) ? identity
                                     : installId != nullptr                    ? installId
                                                                               : corvane::String::Empty();
    corvane::String* application = s_ApplicationId != nullptr ? s_ApplicationId : corvane::String::Empty();
    corvane::String* device = KestrumEngine::SystemInfo::get_deviceModel();
    auto* fields = BackendFields::New();
    fields->Add(corvane::String::New(BackendProtocol::kLoginIdentityField), identityValue);
    fields->Add(corvane::String::New(BackendProtocol::kLoginApplicationField), application);
    fields->Add(corvane::String::New(BackendProtocol::kLoginDeviceField), device);
    // The signature must cover the very values sent in the other fields. Application and device
    // travel as two fields but are signed as one text without a separator: "app" and "phone" give
    // "appphone".
    fields->Add(corvane::String::New(BackendProtocol::kLoginSignatureField),
                Sign(identityValue, Of(Utf8(application) + Utf8(device)), nonce));
    fields->Add(corvane::String::New(BackendProtocol::kLoginNonceField), nonce);
    BackendClient::PostAuthorized(url, fields, LoginCompletion());
}

void AccountRecord::ApplyLoginData(corvane::String* body)
{
    BackendJson::JsonObject* data = BackendJson::ReadObject(body);
    corvane::String* id = BackendJson::MemberText(data, BackendProtocol::kAccountIdKey);
    corvane::Object* linked = nullptr;
    if (data->TryGetValue(corvane::String::New(BackendProtocol::kLinkedIdsKey), &linked) && linked != nullptr)
    {
        for (auto pair : *BackendJson::AsObject(linked))
        {
            // Replaces the identity linked for this kind; kinds that are missing from the answer
            // or null in it keep the one they had.
            if (pair.value != nullptr)
                linkedIds->set_Item(pair.key, System::Convert::ToString(pair.value));
        }
    }
    // Stored last, so that an exception while the linked identities are read leaves the record
    // without a new account identifier.
    accountId = id;
}

void AccountRecord::OnLoginResponse(BackendResponse* response)
{
    // An accepted retry leaves the flag and the callback in place, since this method hears the
    // outcome of the retry too.
    if (!BackendClient::HasStatus(response) && response->TryRetry(LoginCompletion(), false))
        return;
    if (response->get_IsSuccess())
    {
        bool applied = false;
        // Reading the body can throw. The exception is caught here so that the login still ends
        // below and its callback still hears an answer.
        try
        {
            if (BackendJson::HasDoneStatus(BackendJson::ReadObject(response->Text)))
            {
                ApplyLoginData(response->Text);
                applied = true;
            }
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::LogException(corvane::String::New(kUnreadableLogin), thrown.GetException());
        }
        // Covers an answer without the done status as well as an unreadable one, which is thus
        // logged twice. The callback then gets a 400 in place of the successful response.
        if (!applied)
        {
            GameLog::ReportException(corvane::String::New(kLoginRefusedName), corvane::String::New(kLoginRefusedText),
                                     corvane::String::Empty());
            response = BackendResponse::New(response->Url, 400, corvane::String::New(kLoginRefusedText), nullptr);
        }
    }
    loginInProgress = false;
    // The field is emptied before the call, so that a callback which starts another login can
    // store its own without losing it.
    BackendResponseCallback* callback = pendingCallback;
    pendingCallback = nullptr;
    if (callback != nullptr)
        callback->Invoke(response);
}

// The install identifier and the linked identities stay. With the account identifier gone, the
// next Login sends a request again.
void AccountRecord::Logout()
{
    accountId = nullptr;
    timestamp = System::DateTime::get_MinValue();
}

CORVANE_DEFINE_CLASS(AccountRecord, GameAssembly, "", "AccountRecord", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_ApplicationId, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_SigningValue, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(accountId, corvane::kFieldPrivate), CORVANE_FIELD(timestamp, corvane::kFieldPrivate),
                     CORVANE_FIELD(installId, corvane::kFieldPrivate), CORVANE_FIELD(linkedIds, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(loginInProgress, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_AccountId), CORVANE_METHOD(HasAccountId), CORVANE_METHOD(ServiceUrl),
                     CORVANE_METHOD(MakeNonce), CORVANE_METHOD(Sign), CORVANE_METHOD(Login),
                     CORVANE_METHOD(OnLoginResponse), CORVANE_METHOD(Logout))
