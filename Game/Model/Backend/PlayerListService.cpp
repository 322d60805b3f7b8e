#include "Game/Model/Backend/PlayerListService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
BackendHeaders* ListAuthorization()
{
    auto* headers = BackendHeaders::New();
    headers->Add(corvane::String::New(BackendProtocol::kAuthorizationHeader),
                 AccountRecord::get_Instance()->get_AccountId());
    return headers;
}

std::string ListKindPiece(int32_t kind)
{
    return Utf8(BackendClient::EscapeValue(PlayerListKindName(kind)));
}

corvane::String* ListUrl(const std::string& path)
{
    return AccountRecord::ServiceUrl(Of(path));
}

void PostListField(const std::string& path, const char* field, corvane::String* value,
                   BackendResponseCallback* callback)
{
    auto* fields = BackendFields::New();
    fields->Add(corvane::String::New(field), value);
    BackendClient::PostAuthorized(ListUrl(path), fields, ListAuthorization(), callback);
}
}

void PlayerListRequest::OnResponse(BackendResponse* response)
{
    PlayerListGroup* group = PlayerListService::ParseGroup(response, kind, withEntries);
    if (callback != nullptr)
        callback->Invoke(group, response);
}

void PlayerListService::PostIds(int32_t kind, Ids* ids, BackendResponseCallback* callback)
{
    PostListField(BackendProtocol::kListPath + ListKindPiece(kind), BackendProtocol::kIdsField,
                  TextUtil::Join(ids, u','), callback);
}

void PlayerListService::PostSocialToken(corvane::String* token, BackendResponseCallback* callback)
{
    PostListField(BackendProtocol::kSocialTokenPath, BackendProtocol::kTokenField, token, callback);
}

void PlayerListService::Get(corvane::String* path, int32_t kind, bool withEntries, PlayerListCallback* callback)
{
    auto* request = static_cast<PlayerListRequest*>(corvane::NewObject(corvane::ClassOf<PlayerListRequest>()));
    request->kind = kind;
    request->withEntries = withEntries;
    request->callback = callback;
    auto* completion = static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), request,
                                       *corvane::ClassOf<PlayerListRequest>().FindMethod("OnResponse", 1)));
    BackendClient::SendAuthorized(AccountRecord::ServiceUrl(path), ListAuthorization(), completion);
}

void PlayerListService::GetIdPairs(int32_t kind, PlayerListCallback* callback)
{
    Get(Of(BackendProtocol::kListPath + ListKindPiece(kind)), kind, false, callback);
}

void PlayerListService::GetIdPairsFrom(int32_t kind, int32_t start, PlayerListCallback* callback)
{
    Get(Of(BackendProtocol::kListFromPath + ListKindPiece(kind) + BackendProtocol::kStartPiece + std::to_string(start)),
        kind, false, callback);
}

corvane::String* PlayerListService::PagePath(int32_t kind, corvane::String* token, int32_t start, int32_t count)
{
    return Of(BackendProtocol::kPagePath + ListKindPiece(kind) + BackendProtocol::kStartPiece + std::to_string(start) +
              BackendProtocol::kCountPiece + std::to_string(count) + BackendProtocol::kTokenPiece +
              Utf8(BackendClient::EscapeValue(token)));
}

void PlayerListService::GetPage(int32_t kind, corvane::String* token, int32_t start, int32_t count,
                                PlayerListCallback* callback)
{
    Get(PagePath(kind, token, start, count), kind, true, callback);
}

void PlayerListService::Refresh(int32_t kind, BackendResponseCallback* callback)
{
    corvane::String* token = SocialLogin::GetAccessToken();
    if (!corvane::String::IsNullOrEmpty(token))
    {
        PostSocialToken(token, callback);
        return;
    }
    auto* entries = BackendSessionState::GetCurrentEntries();
    auto* ids = Ids::New();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        ids->Add(entries->get_Item(i)->SocialId);
    PostIds(kind, ids, callback);
}

PlayerListGroup* PlayerListService::ParseGroup(BackendResponse* response, int32_t kind, bool withEntries)
{
    PlayerListGroup* group = PlayerListGroup::New(kind);
    group->IdPairs = BackendClient::ParseList<PlayerIdPair*>(response, corvane::String::New(BackendProtocol::kPairsKey),
                                                             &PlayerListService::ParsePair);
    if (withEntries)
        group->Entries = BackendClient::ParseList<PlayerListEntry*>(
            response, corvane::String::New(BackendProtocol::kEntriesKey),
            [kind, group](corvane::Object* element) { return ParseEntry(element, kind, group); });
    return group;
}

PlayerIdPair* PlayerListService::ParsePair(corvane::Object* element)
{
    BackendJson::JsonObject* pair = BackendJson::AsObject(element);
    return PlayerIdPair::New(BackendJson::MemberText(pair, BackendProtocol::kSocialIdKey),
                             BackendJson::MemberText(pair, BackendProtocol::kPlayerIdKey));
}

PlayerListEntry* PlayerListService::ParseEntry(corvane::Object* element, int32_t kind, PlayerListGroup* group)
{
    BackendJson::JsonObject* member = BackendJson::AsObject(element);
    PlayerListEntry* entry = PlayerListEntry::New();
    entry->Kind = kind;
    entry->SocialId = BackendJson::MemberText(member, BackendProtocol::kEntryIdKey);
    entry->ProfileText = BackendJson::MemberText(member, BackendProtocol::kProfileTextKey);
    entry->DisplayName = BackendJson::MemberText(member, BackendProtocol::kDisplayNameKey);
    entry->PictureUrl = BackendJson::MemberText(member, BackendProtocol::kPictureUrlKey);
    // An entry without a pair has no player to show: its conversion fails and it is left out.
    entry->PlayerId = corvane::Required(group->FindPairBySocialId(entry->SocialId)).PlayerId;
    return entry;
}

CORVANE_DEFINE_CLASS(PlayerListRequest, GameAssembly, "", "PlayerListRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(kind, corvane::kFieldPrivate),
                     CORVANE_FIELD(withEntries, corvane::kFieldPrivate),
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_METHOD(OnResponse))
CORVANE_DEFINE_CLASS(PlayerListService, GameAssembly, "", "PlayerListService",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(PostIds),
                     CORVANE_METHOD(PostSocialToken), CORVANE_METHOD(GetIdPairs), CORVANE_METHOD(GetIdPairsFrom),
                     CORVANE_METHOD(GetPage), CORVANE_METHOD(Refresh), CORVANE_METHOD(ParseGroup),
                     CORVANE_METHOD(ParsePair), CORVANE_METHOD(ParseEntry))
