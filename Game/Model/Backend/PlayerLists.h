#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

class BackendResponse;
namespace KestrumEngine
{
class Texture2D;
}

// The kinds of player lists the backend keeps; a request names its kind by the member's name.
enum class PlayerListKind : int32_t
{
    None = 0,
    // The paged list the game shows with pictures.
    Friends = 1,
    // The list the session refreshes with identifiers.
    Social = 5,
};
CORVANE_DECLARE_ENUM(PlayerListKind)

// The first item (in list order) whose text member equals the text (ordinal), or null.
template<class Item>
Item* FindFirstByText(System::Collections::Generic::List<Item*>* items, corvane::String* Item::*member,
                      corvane::String* text)
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        if (corvane::String::op_Equality(items->get_Item(i)->*member, text))
            return items->get_Item(i);
    }
    return nullptr;
}

// The name of the kind as requests write it (its number when it has no name).
corvane::String* PlayerListKindName(int32_t kind);

// A player's social-network identifier tied to the backend's identifier of the same player.
class PlayerIdPair : public corvane::Object
{
    CORVANE_CLASS(PlayerIdPair, corvane::Object)
    static PlayerIdPair* New(corvane::String* socialId, corvane::String* playerId);

    corvane::String* SocialId = nullptr;
    corvane::String* PlayerId = nullptr;
};

// Takes the loaded picture.
class PictureCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PictureCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::Texture2D* picture);
};

// What the game shows of a player of a list.
class PlayerListEntry : public corvane::Object
{
    CORVANE_CLASS(PlayerListEntry, corvane::Object)

    // A reset entry.
    static PlayerListEntry* New();
    // The texts empty and no picture; kind and identifiers stay.
    virtual void Reset();
    // The picture once it has been loaded (a destroyed one counts as none): called back at once;
    // otherwise downloaded from PictureUrl first.
    void GetPicture(PictureCallback* callback);
    // The download's completion: the picture is kept, then handed on.
    void OnPictureLoaded(KestrumEngine::Texture2D* picture);

    corvane::String* ProfileText = nullptr;
    corvane::String* DisplayName = nullptr;
    corvane::String* SpareText = nullptr;
    int32_t Kind = 0;
    corvane::String* PictureUrl = nullptr;
    KestrumEngine::Texture2D* Picture = nullptr;
    corvane::String* PlayerId = nullptr;
    corvane::String* SocialId = nullptr;
};

// The player lists of one kind as the backend sent them, in its order.
class PlayerListGroup : public corvane::Object
{
    CORVANE_CLASS(PlayerListGroup, corvane::Object)

    using PairList = System::Collections::Generic::List<PlayerIdPair*>;
    using EntryList = System::Collections::Generic::List<PlayerListEntry*>;

    static PlayerListGroup* New(int32_t kind);
    // The first pair (ordinal) with that identifier, or null.
    PlayerIdPair* FindPairBySocialId(corvane::String* socialId);
    PlayerIdPair* FindPairByPlayerId(corvane::String* playerId);
    // The other group's pairs and entries appended, in order; duplicates stay.
    void Merge(PlayerListGroup* other);

    PairList* IdPairs = nullptr;
    EntryList* Entries = nullptr;
    int32_t Kind = 0;
};

// Takes the group a list request produced (never null) and the answer.
class PlayerListCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PlayerListCallback, System::MulticastDelegate)
    void Invoke(PlayerListGroup* group, BackendResponse* response);
};
