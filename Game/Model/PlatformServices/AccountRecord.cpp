#include "Game/Model/PlatformServices/AccountRecord.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Screen/SystemInfo.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
constexpr char kSignatureSeparator[] = "|";
constexpr char kUnreadableLogin[] = "The backend's login answer could not be read";

corvane::String* Key(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* TypeName(LinkType type)
{
    return System::EnumServices::ToString(corvane::ClassOf<LinkType>(), static_cast<int64_t>(type));
}

// The member when it is there and of the class, else null.
template<class T>
T* MemberOf(AccountRecord::DataMap* data, const char* key)
{
    corvane::Object* value = nullptr;
    if (data == nullptr || !data->TryGetValue(Key(key), &value) || value == nullptr)
        return nullptr;
    const corvane::Class& type = corvane::ClassOf<T>();
    return &value->GetClass() == &type || value->GetClass().IsSubclassOf(type, false) ? static_cast<T*>(value)
                                                                                      : nullptr;
}

// A text member as it is, a number as its decimal text; null for anything else.
corvane::String* ScalarText(AccountRecord::DataMap* data, const char* key)
{
    corvane::Object* value = nullptr;
    if (data == nullptr || !data->TryGetValue(Key(key), &value) || value == nullptr ||
        MemberOf<AccountRecord::DataMap>(data, key) != nullptr ||
        MemberOf<System::Collections::Generic::List<corvane::Object*>>(data, key) != nullptr)
        return nullptr;
    return System::Convert::ToString(value);
}

bool HasMember(AccountRecord::DataMap* data, const char* key)
{
    return data != nullptr && data->ContainsKey(Key(key));
}

// The parsed answer, or null when its text is not a JSON object.
AccountRecord::DataMap* ReadAnswer(BackendResponse* response)
{
    try
    {
        return BackendJson::ReadObject(response->Text);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(Key(kUnreadableLogin), thrown.GetException());
        return nullptr;
    }
}

BackendResponse* AnswerAtOnce(corvane::String* url)
{
    return BackendResponse::New(url, 200, corvane::String::Empty(), nullptr);
}

// The link and unlink answers may move the player: the links change only when the answer has
// them; a missing install identifier keeps the one the record has.
void TakeLinks(AccountIdentity* identity, AccountRecord::DataMap* data)
{
    if (HasMember(data, BackendProtocol::kLinkedIdsKey))
        identity->ParseLinks(MemberOf<AccountRecord::DataMap>(data, BackendProtocol::kLinkedIdsKey));
}

void TakeInstallId(AccountIdentity* identity, AccountRecord::DataMap* data)
{
    if (corvane::String* installId = MemberOf<corvane::String>(data, BackendProtocol::kInstallIdKey))
        identity->SetInstallId(installId);
}

void Answer(BackendResponseCallback*& pending, BackendResponse* response)
{
    BackendResponseCallback* callback = pending;
    pending = nullptr;
    if (callback != nullptr)
        callback->Invoke(response);
}
}

AccountRecord* AccountRecord::get_Instance()
{
    if (s_Instance != nullptr)
        return s_Instance;
    AppSettingsData* endpoint = BackendClient::GetEndpoint();
    s_ApplicationId = endpoint != nullptr ? endpoint->backendApplicationId : nullptr;
    s_SigningValue = endpoint != nullptr ? endpoint->get_BackendSigningValue() : nullptr;
    s_Instance = static_cast<AccountRecord*>(corvane::NewObject(corvane::ClassOf<AccountRecord>()));
    s_Instance->accountId = corvane::String::Empty();
    s_Instance->timestamp = System::DateTime::get_MinValue();
    s_Instance->serverTime = System::DateTime::get_MinValue();
    s_Instance->identity = AccountIdentity::Load();
    return s_Instance;
}

void AccountRecord::ResetForNewSession()
{
    s_Instance = nullptr;
    s_ApplicationId = nullptr;
    s_SigningValue = nullptr;
}

corvane::String* AccountRecord::get_InstallId()
{
    return corvane::Required(identity).installId;
}

bool AccountRecord::HasInstallId()
{
    return identity != nullptr && !corvane::String::IsNullOrEmpty(identity->installId);
}

bool AccountRecord::IsLoginStale()
{
    return HasAccountId() && System::DateTime::get_Now().get_Ticks() - timestamp.get_Ticks() >
                                 kLoginLifetimeHours * System::TimeSpan::kTicksPerHour;
}

corvane::String* AccountRecord::GetLinkedId(corvane::String* typeName)
{
    corvane::String* id = nullptr;
    return identity != nullptr && identity->links != nullptr && identity->links->TryGetValue(typeName, &id) ? id
                                                                                                            : nullptr;
}

corvane::String* AccountRecord::GetLinkedIdOf(LinkType type)
{
    return get_Instance()->GetLinkedId(TypeName(type));
}

bool AccountRecord::HasLink(LinkType type)
{
    return GetLinkedId(TypeName(type)) != nullptr;
}

bool AccountRecord::IsLinkedTo(LinkType type, corvane::String* id)
{
    return HasLink(type) && corvane::String::op_Equality(GetLinkedId(TypeName(type)), id);
}

bool AccountRecord::IsLinkedToOther(LinkType type, corvane::String* id)
{
    return HasLink(type) && !corvane::String::op_Equality(GetLinkedId(TypeName(type)), id);
}

corvane::String* AccountRecord::ServiceUrl(corvane::String* path)
{
    return Of(Utf8(BackendClient::get_BaseAddress()) + "/" + BackendProtocol::kServiceSegment + "/" + Utf8(path));
}

corvane::String* AccountRecord::MakeNonce(int32_t length)
{
    constexpr size_t kAlphabetSize = sizeof(BackendProtocol::kNonceAlphabet) - 1;
    // Bytes at or above the largest multiple of the alphabet's size are drawn again, so that every
    // character is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kAlphabetSize;
    std::string nonce;
    auto* bytes = corvane::Array<uint8_t>::New(length > 0 ? length : 0);
    auto* generator = System::Security::Cryptography::RandomNumberGenerator::Create();
    while (static_cast<int32_t>(nonce.size()) < length)
    {
        generator->GetBytes(bytes);
        for (uint8_t byte : *bytes)
        {
            if (byte < kLimit && static_cast<int32_t>(nonce.size()) < length)
                nonce += BackendProtocol::kNonceAlphabet[byte % kAlphabetSize];
        }
    }
    return Of(nonce);
}

corvane::String* AccountRecord::Sign(corvane::String* first, corvane::String* second, corvane::String* third)
{
    // The signing value is copied from the endpoint with the record.
    get_Instance();
    const std::string text = Utf8(first) + kSignatureSeparator + Utf8(second) + kSignatureSeparator + Utf8(third) +
                             kSignatureSeparator + Utf8(s_SigningValue);
    auto* digest = System::Security::Cryptography::SHA256::Create()->ComputeHash(
        System::Text::Encoding::get_UTF8()->GetBytes(Of(text)));
    return System::Convert::ToBase64String(digest);
}

BackendResponseCallback* AccountRecord::Completion(const char* method)
{
    return static_cast<BackendResponseCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<BackendResponseCallback>(), this, *corvane::ClassOf<AccountRecord>().FindMethod(method, 1)));
}

void AccountRecord::SendLogin(corvane::String* url, DataMap* fields, BackendResponseCallback* callback)
{
    loginInProgress = true;
    pendingCallback = callback;
    BackendClient::PostAuthorized(url, fields, Completion("OnLoginResponse"));
}

void AccountRecord::Login(BackendResponseCallback* callback, corvane::String* identityText)
{
    corvane::String* url = ServiceUrl(Key(BackendProtocol::kLoginPath));
    if (HasAccountId())
    {
        if (callback != nullptr)
            callback->Invoke(AnswerAtOnce(url));
        return;
    }
    corvane::String* nonce = MakeNonce(BackendProtocol::kNonceLength);
    corvane::String* installId = HasInstallId() ? get_InstallId() : corvane::String::Empty();
    corvane::String* sent = !corvane::String::IsNullOrEmpty(identityText) ? identityText : installId;
    corvane::String* application = s_ApplicationId != nullptr ? s_ApplicationId : corvane::String::Empty();
    corvane::String* device = KestrumEngine::SystemInfo::get_deviceModel();
    auto* fields = DataMap::New();
    fields->Add(Key(BackendProtocol::kLoginIdentityField), sent);
    fields->Add(Key(BackendProtocol::kLoginApplicationField), application);
    fields->Add(Key(BackendProtocol::kLoginDeviceField), device);
    fields->Add(Key(BackendProtocol::kLoginSignatureField), Sign(sent, Of(Utf8(application) + Utf8(device)), nonce));
    fields->Add(Key(BackendProtocol::kLoginNonceField), nonce);
    SendLogin(url, fields, callback);
}

void AccountRecord::LoginWithLink(LinkType type, corvane::String* id, corvane::String* token,
                                  BackendResponseCallback* callback)
{
    GameLog::Warning(Key(kLoginWithLinkNote));
    corvane::String* url = ServiceUrl(Key(BackendProtocol::kLoginWithLinkPath));
    if (HasAccountId() && IsLinkedTo(type, id))
    {
        if (callback != nullptr)
            callback->Invoke(AnswerAtOnce(url));
        return;
    }
    corvane::String* nonce = MakeNonce(BackendProtocol::kNonceLength);
    corvane::String* application = s_ApplicationId != nullptr ? s_ApplicationId : corvane::String::Empty();
    corvane::String* device = KestrumEngine::SystemInfo::get_deviceModel();
    auto* fields = DataMap::New();
    fields->Add(Key(BackendProtocol::kLoginApplicationField), application);
    fields->Add(Key(BackendProtocol::kLoginDeviceField), device);
    fields->Add(Key(BackendProtocol::kLoginSignatureField), Sign(id, Of(Utf8(application) + Utf8(device)), nonce));
    fields->Add(Key(BackendProtocol::kLoginNonceField), nonce);
    fields->Add(Key(BackendProtocol::kLinkTypeField), TypeName(type));
    fields->Add(Key(BackendProtocol::kLinkIdField), id != nullptr ? id : corvane::String::Empty());
    fields->Add(Key(BackendProtocol::kLinkTokenField), token != nullptr ? token : corvane::String::Empty());
    SendLogin(url, fields, callback);
}

bool AccountRecord::ApplyLoginResponse(DataMap* data)
{
    corvane::String* id = ScalarText(data, BackendProtocol::kAccountIdKey);
    if (corvane::String::IsNullOrEmpty(id))
        return false;
    accountId = id;
    TakeInstallId(identity, data);
    TakeLinks(identity, data);
    timestamp = System::DateTime::get_Now();
    identity->Save();
    return true;
}

void AccountRecord::OnLoginResponse(BackendResponse* response)
{
    if (!BackendClient::HasStatus(response) && response->TryRetry(Completion("OnLoginResponse"), false))
        return;
    if (response->get_IsSuccess())
    {
        const bool applied =
            GetResultCode(response) == BackendProtocol::kStatusDone && ApplyLoginResponse(ReadAnswer(response));
        if (!applied)
        {
            GameLog::ReportException(Key(kLoginRefusedName), Key(kLoginRefusedText), corvane::String::Empty());
            response = BackendResponse::New(response->Url, 400, Key(kLoginRefusedText), nullptr);
        }
    }
    loginInProgress = false;
    Answer(pendingCallback, response);
}

bool AccountRecord::RequireInstallId(corvane::String* installId, corvane::String* url,
                                     BackendResponseCallback* callback)
{
    if (!corvane::String::IsNullOrEmpty(installId))
        return true;
    GameLog::ReportException(Key(kNoInstallIdName), Key(kNoInstallIdText), corvane::String::Empty());
    if (callback != nullptr)
        callback->Invoke(BackendResponse::New(url, 400, nullptr, Key(kNoInstallIdText), nullptr));
    return false;
}

void AccountRecord::Link(LinkType type, corvane::String* id, corvane::String* token, BackendResponseCallback* callback)
{
    corvane::String* url = ServiceUrl(Key(BackendProtocol::kLinkPath));
    if (!RequireInstallId(identity->installId, url, callback))
        return;
    if (IsLinkedTo(type, id))
    {
        if (callback != nullptr)
            callback->Invoke(AnswerAtOnce(url));
        return;
    }
    pendingLinkCallback = callback;
    switched = IsLinkedToOther(type, id);
    corvane::String* nonce = MakeNonce(BackendProtocol::kNonceLength);
    auto* fields = DataMap::New();
    fields->Add(Key(BackendProtocol::kInstallIdKey), identity->installId);
    fields->Add(Key(BackendProtocol::kLinkTypeField), TypeName(type));
    fields->Add(Key(BackendProtocol::kLinkIdField), id != nullptr ? id : corvane::String::Empty());
    fields->Add(Key(BackendProtocol::kLinkTokenField), token != nullptr ? token : corvane::String::Empty());
    fields->Add(Key(BackendProtocol::kLoginSignatureField), Sign(TypeName(type), id, nonce));
    fields->Add(Key(BackendProtocol::kLoginNonceField), nonce);
    BackendClient::PostAuthorized(url, fields, Completion("OnLinkResponse"));
}

void AccountRecord::OnLinkResponse(BackendResponse* response)
{
    if (!BackendClient::HasStatus(response) && response->TryRetry(Completion("OnLinkResponse"), false))
        return;
    if (response->get_IsSuccess())
    {
        const int32_t code = GetResultCode(response);
        if (code == BackendProtocol::kStatusSwitched)
        {
            // The player is someone else now: the next request logs in as that account, and its
            // login answer is what saves the identity and tells the keychain.
            DataMap* data = ReadAnswer(response);
            switched = true;
            TakeInstallId(identity, data);
            TakeLinks(identity, data);
            Logout();
        }
        else if (code == BackendProtocol::kStatusDone)
        {
            TakeLinks(identity, ReadAnswer(response));
            identity->Save();
        }
    }
    Answer(pendingLinkCallback, response);
}

void AccountRecord::Unlink(LinkType type, corvane::String* id, BackendResponseCallback* callback)
{
    corvane::String* url = ServiceUrl(Key(BackendProtocol::kUnlinkPath));
    if (!RequireInstallId(identity->installId, url, callback))
        return;
    pendingUnlinkCallback = callback;
    corvane::String* nonce = MakeNonce(BackendProtocol::kNonceLength);
    auto* fields = DataMap::New();
    fields->Add(Key(BackendProtocol::kInstallIdKey), identity->installId);
    fields->Add(Key(BackendProtocol::kLinkTypeField), TypeName(type));
    fields->Add(Key(BackendProtocol::kLinkIdField), id != nullptr ? id : corvane::String::Empty());
    fields->Add(Key(BackendProtocol::kLoginSignatureField), Sign(TypeName(type), id, nonce));
    fields->Add(Key(BackendProtocol::kLoginNonceField), nonce);
    BackendClient::PostAuthorized(url, fields, Completion("OnUnlinkResponse"));
}

void AccountRecord::OnUnlinkResponse(BackendResponse* response)
{
    if (!BackendClient::HasStatus(response) && response->TryRetry(Completion("OnUnlinkResponse"), false))
        return;
    if (response->get_IsSuccess() && GetResultCode(response) == BackendProtocol::kStatusDone)
    {
        TakeLinks(identity, ReadAnswer(response));
        identity->Save();
    }
    Answer(pendingUnlinkCallback, response);
}

void AccountRecord::SendDeviceModel(BackendResponseCallback* callback)
{
    auto* fields = DataMap::New();
    fields->Add(Key(BackendProtocol::kLoginDeviceField), KestrumEngine::SystemInfo::get_deviceModel());
    BackendClient::PostAuthorized(ServiceUrl(Key(BackendProtocol::kDeviceModelPath)), fields, callback);
}

void AccountRecord::SendData(DataMap* data, BackendResponseCallback* callback)
{
    auto* fields = DataMap::New();
    fields->Add(Key(BackendProtocol::kDataField), DictListJson::Serialize(data));
    BackendClient::PostAuthorized(ServiceUrl(Key(BackendProtocol::kDataPath)), fields, callback);
}

void AccountRecord::UploadProfile(DataMap* fields, BackendResponseCallback* callback)
{
    auto* texts = DataMap::New();
    for (auto entry : corvane::Required(fields))
    {
        corvane::Object* value = entry.value;
        if (value != nullptr && &value->GetClass() == &corvane::ClassOf<System::DateTime>())
            texts->set_Item(entry.key, static_cast<System::DateTime*>(corvane::Unbox(value))->ToString(Key("o")));
        else
            texts->set_Item(entry.key, value != nullptr ? System::Convert::ToString(value) : corvane::String::Empty());
    }
    BackendClient::PostAuthorized(ServiceUrl(Key(BackendProtocol::kAccountUpdatePath)), texts, callback);
}

int32_t AccountRecord::GetResultCode(BackendResponse* response)
{
    try
    {
        corvane::Object* code = BackendJson::ReadObject(response->Text)->get_Item(Key(BackendProtocol::kStatusKey));
        return code != nullptr ? System::Convert::ToInt32(code) : 0;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(Key(kResultCodeContext), thrown.GetException());
        return -1;
    }
}

void AccountRecord::Logout()
{
    accountId = nullptr;
    timestamp = System::DateTime::get_MinValue();
}

void AccountRecord::ReplaceIdentity(corvane::String* installId)
{
    identity = AccountIdentity::New();
    identity->SetInstallId(installId);
    identity->Save();
}

void AccountRecord::ClearIdentity()
{
    AccountIdentity* held = get_Instance()->identity;
    held->Clear();
    held->Save();
}

void AccountRecord::ResetIdentity()
{
    AccountRecord* record = get_Instance();
    record->identity->SetInstallId(nullptr);
    record->Logout();
    record->identity->Save();
}

CORVANE_DEFINE_CLASS(AccountRecord, GameAssembly, "", "AccountRecord", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_ApplicationId, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_SigningValue, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(accountId, corvane::kFieldPrivate), CORVANE_FIELD(timestamp, corvane::kFieldPrivate),
                     CORVANE_FIELD(identity, corvane::kFieldPrivate), CORVANE_FIELD(serverTime, corvane::kFieldPrivate),
                     CORVANE_FIELD(switched, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingLinkCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingUnlinkCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(loginInProgress, corvane::kFieldPrivate),
                     CORVANE_FIELD(debugAccount, corvane::kFieldPublic), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_AccountId), CORVANE_METHOD(HasAccountId), CORVANE_METHOD(ServiceUrl),
                     CORVANE_METHOD(MakeNonce), CORVANE_METHOD(Sign), CORVANE_METHOD(Login),
                     CORVANE_METHOD(LoginWithLink), CORVANE_METHOD(OnLoginResponse), CORVANE_METHOD(Link),
                     CORVANE_METHOD(OnLinkResponse), CORVANE_METHOD(Unlink), CORVANE_METHOD(OnUnlinkResponse),
                     CORVANE_METHOD(SendDeviceModel), CORVANE_METHOD(SendData), CORVANE_METHOD(Logout),
                     CORVANE_METHOD(UploadProfile))
