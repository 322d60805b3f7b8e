/*
 * Builds, searches and merges the lists of players the backend sends, and registers their types
 * with the runtime. A group owns two separate lists, identifier pairs and display entries, both
 * made along with it. An entry fetches its picture on first demand and keeps it, so later requests
 * are answered from the field. The tables at the end make enum members and methods findable by
 * name, which the kind names and the picture download rely on.
 */
#include "Game/Model/Backend/PlayerLists.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/PictureDownloads.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Textures/Texture2D.h"

corvane::String* PlayerListKindName(int32_t kind)
{
    // For example, 1 gives "Friends" and 5 gives "Social", while 2 belongs to no member and gives
    // "2".
    return System::EnumServices::ToString(corvane::ClassOf<PlayerListKind>(), kind);
}

PlayerIdPair* PlayerIdPair::New(corvane::String* socialId, corvane::String* playerId)
{
    auto* made = static_cast<PlayerIdPair*>(corvane::NewObject(corvane::ClassOf<PlayerIdPair>()));
    made->SocialId = socialId;
    made->PlayerId = playerId;
    return made;
}

void PictureCallback::Invoke(KestrumEngine::Texture2D* picture)
{
    // The arguments travel as untyped pointers, so their order and types have to match the
    // "Invoke" signature in the class table below.
    void* arguments[] = {picture};
    MulticastDelegate::Invoke(arguments);
}

PlayerListEntry* PlayerListEntry::New()
{
    auto* made = static_cast<PlayerListEntry*>(corvane::NewObject(corvane::ClassOf<PlayerListEntry>()));
    // Turns the four texts from null into empty strings; PlayerId and SocialId stay null until the
    // caller fills them.
    made->Reset();
    return made;
}

void PlayerListEntry::Reset()
{
    ProfileText = corvane::String::Empty();
    DisplayName = corvane::String::Empty();
    SpareText = corvane::String::Empty();
    PictureUrl = corvane::String::Empty();
    Picture = nullptr;
}

void PlayerListEntry::GetPicture(PictureCallback* callback)
{
    // The engine's comparison is used because the pointer can outlive the texture: a destroyed
    // picture is not null as a pointer, yet has to be downloaded again.
    if (KestrumEngine::Object::op_Inequality(Picture, nullptr))
    {
        if (callback != nullptr)
            callback->Invoke(Picture);
        return;
    }
    // OnPictureLoaded comes first in the combined delegate, so Picture is already set when the
    // caller's callback runs. With a null callback only the storing step remains.
    PictureDownloads::Request(
        this, static_cast<PictureCallback*>(System::MulticastDelegate::Combine(
                  System::MulticastDelegate::New(corvane::ClassOf<PictureCallback>(), this,
                                                 *corvane::ClassOf<PlayerListEntry>().FindMethod("OnPictureLoaded", 1)),
                  callback)));
}

// GetPicture finds this method by its name and its one parameter; renaming it means changing that
// string and the class table too.
void PlayerListEntry::OnPictureLoaded(KestrumEngine::Texture2D* picture)
{
    Picture = picture;
}

PlayerListGroup* PlayerListGroup::New(int32_t kind)
{
    auto* made = static_cast<PlayerListGroup*>(corvane::NewObject(corvane::ClassOf<PlayerListGroup>()));
    made->IdPairs = PairList::New();
    made->Entries = EntryList::New();
    made->Kind = kind;
    return made;
}

PlayerIdPair* PlayerListGroup::FindPairBySocialId(corvane::String* socialId)
{
    // Pairs appended by Merge stand last, so a pair the group already held hides an appended one
    // with the same identifier.
    return FindFirstByText(IdPairs, &PlayerIdPair::SocialId, socialId);
}

PlayerIdPair* PlayerListGroup::FindPairByPlayerId(corvane::String* playerId)
{
    return FindFirstByText(IdPairs, &PlayerIdPair::PlayerId, playerId);
}

void PlayerListGroup::Merge(PlayerListGroup* other)
{
    // Only pointers are appended, so both groups then share the same pair and entry objects. The
    // other group must not be this one: the count is read again on each pass and would grow with
    // every Add.
    for (int32_t i = 0; i < other->IdPairs->get_Count(); ++i)
        IdPairs->Add(other->IdPairs->get_Item(i));
    for (int32_t i = 0; i < other->Entries->get_Count(); ++i)
        Entries->Add(other->Entries->get_Item(i));
}

void PlayerListCallback::Invoke(PlayerListGroup* group, BackendResponse* response)
{
    void* arguments[] = {group, response};
    MulticastDelegate::Invoke(arguments);
}

// Requests carry the member names registered here, so renaming a member changes what the backend
// receives.
CORVANE_DEFINE_ENUM(PlayerListKind, GameAssembly, "", "PlayerListKind", corvane::kClassPublic, CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(Friends), CORVANE_ENUM_VALUE(Social))
CORVANE_DEFINE_CLASS(PlayerIdPair, GameAssembly, "", "PlayerIdPair", corvane::kClassPublic,
                     CORVANE_FIELD(SocialId, corvane::kFieldPublic), CORVANE_FIELD(PlayerId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PictureCallback, GameAssembly, "", "PictureCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::Texture2D*)>("Invoke"))
CORVANE_DEFINE_CLASS(PlayerListEntry, GameAssembly, "", "PlayerListEntry", corvane::kClassPublic,
                     CORVANE_FIELD(ProfileText, corvane::kFieldPublic),
                     CORVANE_FIELD(DisplayName, corvane::kFieldPublic), CORVANE_FIELD(SpareText, corvane::kFieldPublic),
                     CORVANE_FIELD(Kind, corvane::kFieldPublic), CORVANE_FIELD(PictureUrl, corvane::kFieldPublic),
                     CORVANE_FIELD(Picture, corvane::kFieldPublic), CORVANE_FIELD(PlayerId, corvane::kFieldPublic),
                     CORVANE_FIELD(SocialId, corvane::kFieldPublic), CORVANE_METHOD(Reset), CORVANE_METHOD(GetPicture),
                     CORVANE_METHOD(OnPictureLoaded))
CORVANE_DEFINE_CLASS(PlayerListGroup, GameAssembly, "", "PlayerListGroup", corvane::kClassPublic,
                     CORVANE_FIELD(IdPairs, corvane::kFieldPublic), CORVANE_FIELD(Entries, corvane::kFieldPublic),
                     CORVANE_FIELD(Kind, corvane::kFieldPublic), CORVANE_METHOD(FindPairBySocialId),
                     CORVANE_METHOD(FindPairByPlayerId), CORVANE_METHOD(Merge))
CORVANE_DEFINE_CLASS(PlayerListCallback, GameAssembly, "", "PlayerListCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(PlayerListGroup*, BackendResponse*)>("Invoke"))
