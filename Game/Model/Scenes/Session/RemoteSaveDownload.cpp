/*
 * Asks the backend for another player's saved entries, filters the answer and loads what is left
 * into that player's session. Send checks that a request may go out, stores the callback and
 * starts the request; OnResponse later turns the answer into an in-memory back end through
 * ReadSaves. The session's progress then reads the stage, every zone's record and the timed
 * purchase from that back end. Success and failure both end in Finish, which stops the request
 * before it reports the outcome.
 */
#include "Game/Model/Scenes/Session/RemoteSaveDownload.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StoreKeyFormat.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <string>

using BackendText::Of;

// Named, not anonymous: the folder's files are compiled together.
namespace remote_save_download
{
// Counts zones from 0 up to and including Skyreach, so a zone with a higher value is not loaded
// until this constant names it instead.
constexpr int32_t kZoneCount = static_cast<int32_t>(ZoneId::Skyreach) + 1;

// A key the copy reads: one of its saved keys, bare or in the store's list or record form, or a
// field, element or entry under one.
bool IsWantedKey(corvane::String* key)
{
    // Works on a copy of the key, from which at most one leading mark is stripped; the key stored
    // later keeps its mark.
    std::string text = key->ToUtf8();
    for (const std::string mark : {StoreKeyFormat::kRecordPrefix, StoreKeyFormat::kArrayPrefix})
    {
        if (text.rfind(mark, 0) == 0)
        {
            text.erase(0, mark.size());
            break;
        }
    }
    RemoteProgress::KeyList* saved = RemoteProgress::GetSavedKeys();
    for (int32_t i = 0; i < saved->get_Count(); ++i)
    {
        const std::string prefix = saved->get_Item(i)->ToUtf8();
        if (text.rfind(prefix, 0) != 0)
            continue;
        // What follows the saved key decides. For a saved key "abc", "abc" itself passes with an
        // empty rest, and so does "abc" followed by one of the separators, but "abcd" fails
        // because "d" is no separator. Without this test, unrelated keys that merely begin alike
        // would be let in.
        const std::string rest = text.substr(prefix.size());
        for (const char* separator :
             {StoreKeyFormat::kFieldSeparator, StoredDictionaryTexts::kEntrySeparator, StoreKeyFormat::kIndexSeparator})
        {
            if (rest.empty() || rest.rfind(separator, 0) == 0)
                return true;
        }
    }
    return false;
}

// Texts of a bounded length, whole numbers, reals and flags: what the typed reads take.
bool IsStorableValue(corvane::Object* value)
{
    if (value == nullptr)
        return false;
    // Classes are compared for identity, so nested objects, lists and other number types are
    // refused. A text of exactly 16384 characters still passes, one of 16385 does not.
    const corvane::Class& type = value->GetClass();
    if (&type == &corvane::ClassOf<corvane::String>())
        return static_cast<corvane::String*>(value)->get_Length() <= RemoteSaveDownload::kMaxTextLength;
    return &type == &corvane::ClassOf<int64_t>() || &type == &corvane::ClassOf<double>() ||
           &type == &corvane::ClassOf<bool>();
}

BackendHeaders* AccountAuthorization()
{
    // The header carries the id held by the account record; the id of the player being asked about
    // goes into the query instead.
    auto* headers = BackendHeaders::New();
    headers->Add(Of(BackendProtocol::kAuthorizationHeader), AccountRecord::get_Instance()->get_AccountId());
    return headers;
}
}

void RemoteSaveLoaded::Invoke(RemotePlayerSession* session, bool loaded)
{
    // The session is passed as the object pointer itself, the flag by its address, which stays
    // valid for the whole call.
    void* arguments[] = {session, &loaded};
    MulticastDelegate::Invoke(arguments);
}

RemoteSaveDownload* RemoteSaveDownload::New(RemotePlayerSession* session)
{
    auto* download = static_cast<RemoteSaveDownload*>(corvane::NewObject(corvane::ClassOf<RemoteSaveDownload>()));
    download->Construct();
    download->session = &corvane::Required(session);
    return download;
}

corvane::String* RemoteSaveDownload::get_RequestKey()
{
    return Of(kRequestKey);
}

bool RemoteSaveDownload::Send(RemoteSaveLoaded* onLoaded)
{
    // Tested before anything is changed, so a refused send leaves the callback of a running
    // request in place.
    if (active || !IsReady())
        return false;
    if (corvane::String::IsNullOrEmpty(session->get_AccountId()))
    {
        GameLog::Warning(Of(kNoAccountIdWarning));
        return false;
    }
    // The callback is stored and the request started before the query is sent, so an answer that
    // arrives at once finds both set.
    callback = onLoaded;
    Start();
    auto* parameters = BackendClient::Parameters::New();
    parameters->Add(Of(kPlayerParameter), session->get_AccountId());
    parameters->Add(Of(kKeysParameter), TextUtil::Join(RemoteProgress::GetSavedKeys(), u','));
    // OnResponse is looked up by name with one parameter, so it must stay registered under that
    // name below.
    auto* completion = static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), this,
                                       *corvane::ClassOf<RemoteSaveDownload>().FindMethod("OnResponse", 1)));
    BackendClient::GetWithQuery(AccountRecord::ServiceUrl(Of(kSavesPath)), parameters,
                                remote_save_download::AccountAuthorization(), completion);
    return true;
}

DictionaryBackend* RemoteSaveDownload::ReadSaves(BackendResponse* response)
{
    BackendJson::JsonObject* saves = nullptr;
    try
    {
        BackendJson::JsonObject* body = BackendJson::ReadObject(response->Text);
        // Raising here leads straight into the catch below, so an answer without the done status
        // is logged and refused in the same way as an unreadable one.
        if (!BackendJson::HasDoneStatus(body))
            corvane::Raise(nullptr);
        saves = BackendJson::AsObject(body->get_Item(Of(kSavesKey)));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(Of(kNoSavesError), thrown.GetException());
        return nullptr;
    }
    // The kept entries go into a new dictionary. An answer with no entries at all still gives an
    // empty back end rather than null, and so counts as loaded.
    auto* entries = DictionaryBackend::Entries::New();
    int32_t dropped = 0;
    for (auto pair : *saves)
    {
        // The limit counts kept entries, not received ones. With 300 storable entries under wanted
        // keys, 256 are kept and 44 are counted as dropped.
        if (entries->get_Count() < kMaxEntries && remote_save_download::IsWantedKey(pair.key) &&
            remote_save_download::IsStorableValue(pair.value))
            entries->set_Item(pair.key, pair.value);
        else
            ++dropped;
    }
    // Only the number is logged: the entries are another player's.
    if (dropped > 0)
        GameLog::Warning(Of(kDroppedEntriesWarning + std::to_string(dropped)));
    return DictionaryBackend::New(entries);
}

void RemoteSaveDownload::OnResponse(BackendResponse* response)
{
    // A null response, a failed one and one that ReadSaves refuses all become null here; the
    // progress is then left untouched and the callback hears false.
    DictionaryBackend* saves = response != nullptr && response->get_IsSuccess() ? ReadSaves(response) : nullptr;
    if (saves != nullptr)
    {
        RemoteProgress* progress = session->get_Progress();
        progress->LoadStageFrom(saves);
        // Each zone is a load of its own, so unreadable data in one record is logged and the zones
        // after it are still read.
        for (int32_t zone = 0; zone < remote_save_download::kZoneCount; ++zone)
            progress->LoadRecordFrom(saves, zone);
        progress->LoadPurchaseFrom(saves, SessionBase::kTimedPurchaseId);
    }
    Finish(saves != nullptr);
}

void RemoteSaveDownload::Finish(bool loaded)
{
    // A failed download may be asked again at once; a read one waits its retry delay.
    Stop(loaded);
    // The callback is taken out and cleared before it is invoked. A handler may therefore call
    // Send again with a new callback, which clearing afterwards would erase, and the old one is
    // not heard twice.
    RemoteSaveLoaded* heard = callback;
    callback = nullptr;
    if (heard != nullptr)
        heard->Invoke(session, loaded);
}

CORVANE_DEFINE_CLASS(RemoteSaveLoaded, GameAssembly, "", "RemoteSaveLoaded",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(RemotePlayerSession*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(RemoteSaveDownload, GameAssembly, "", "RemoteSaveDownload",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_METHOD(Send), CORVANE_METHOD(OnResponse),
                     CORVANE_METHOD(ReadSaves), CORVANE_METHOD(get_RetryDelay), CORVANE_METHOD(get_RequestKey))
