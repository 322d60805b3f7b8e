/*
 * Keeps the player's backend session data in static fields, shared by the whole game. Reset puts
 * the account entry, permissions, features and profile data back to their starting values. Player
 * lists are held as one group per kind: StoreGroup fills them, and the lookups for current entries
 * take their kind from Account. The install and linked identifiers are not held here but read from
 * AccountRecord.
 */
#include "Game/Model/Backend/BackendSessionState.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

void BackendSessionState::Reset()
{
    // An existing entry is reset in place, so code that holds a pointer to it keeps seeing the
    // current account.
    if (Account == nullptr)
        Account = PlayerListEntry::New();
    Account->Reset();
    // Null lists count as empty: HasGrantedPermission and HasFeature then answer false.
    GrantedPermissions = nullptr;
    EnabledFeatures = nullptr;
    SocialProfileText = corvane::String::Empty();
    ProfileDateText = corvane::String::Empty();
    ProfileCategory = 0;
    EmailText = corvane::String::Empty();
    BirthYear = BirthMonth = BirthDay = -1;
    // A new profile replaces the old one, which is left unchanged for code that still holds it.
    // The groups are not touched by Reset.
    profile = BackendProfile::New(corvane::String::New(kLocalIdentifier), nullptr);
}

// Made on first use. The methods below reach the groups through this getter, so none of them needs
// a null check.
BackendSessionState::Groups* BackendSessionState::get_Groups()
{
    if (groups == nullptr)
        groups = Groups::New();
    return groups;
}

corvane::String* BackendSessionState::GetProfileCategoryText()
{
    // Categories 0 to 2 pick their own text and any other value picks the entry at index 3: 2
    // stays 2, while -1 and 7 both become 3.
    const int32_t index = ProfileCategory >= 0 && ProfileCategory <= 2 ? ProfileCategory : 3;
    return corvane::String::New(kProfileCategoryTexts[index]);
}

bool BackendSessionState::HasGrantedPermission(corvane::String* permission)
{
    return GrantedPermissions != nullptr && GrantedPermissions->Contains(permission);
}

bool BackendSessionState::HasFeature(corvane::String* name)
{
    return EnabledFeatures != nullptr && name != nullptr && EnabledFeatures->Contains(name);
}

corvane::String* BackendSessionState::GetInstallId()
{
    return AccountRecord::get_Instance()->get_InstallId();
}

// Raises while Account is null, so Reset must have run or Account must have been set first. The
// lookups for the current kind share this condition.
int32_t BackendSessionState::CurrentKind()
{
    return corvane::Required(Account).Kind;
}

corvane::String* BackendSessionState::GetLinkedIdOfCurrentKind()
{
    return AccountRecord::get_Instance()->GetLinkedId(PlayerListKindName(CurrentKind()));
}

// The first group of a kind is kept as the object passed in, not a copy. Storing a second group of
// kind 2 merges it into the first, so the dictionary still has one entry for 2.
void BackendSessionState::StoreGroup(PlayerListGroup* group)
{
    corvane::Required(group);
    PlayerListGroup* held = nullptr;
    if (get_Groups()->TryGetValue(group->Kind, &held))
        held->Merge(group);
    else
        get_Groups()->Add(group->Kind, group);
}

// A known kind gives the held list itself, so changes to it change the session. An unknown kind
// gives a new list that is not stored, so anything added to it is lost.
System::Collections::Generic::List<PlayerListEntry*>* BackendSessionState::GetEntries(int32_t kind)
{
    PlayerListGroup* held = nullptr;
    return get_Groups()->TryGetValue(kind, &held) ? held->Entries : PlayerListGroup::EntryList::New();
}

// Follows the same rule as GetEntries: the held list, or a new one that is not stored.
System::Collections::Generic::List<PlayerIdPair*>* BackendSessionState::GetIdPairs(int32_t kind)
{
    PlayerListGroup* held = nullptr;
    return get_Groups()->TryGetValue(kind, &held) ? held->IdPairs : PlayerListGroup::PairList::New();
}

// Answers whether a group of that kind was held.
bool BackendSessionState::RemoveGroup(int32_t kind)
{
    return get_Groups()->Remove(kind);
}

System::Collections::Generic::List<PlayerListEntry*>* BackendSessionState::GetCurrentEntries()
{
    return GetEntries(CurrentKind());
}

PlayerListEntry* BackendSessionState::FindCurrentEntryBySocialId(corvane::String* socialId)
{
    // The member pointer chooses which text field of the entries is compared, so both searches
    // share one helper.
    return FindFirstByText(GetCurrentEntries(), &PlayerListEntry::SocialId, socialId);
}

PlayerListEntry* BackendSessionState::FindCurrentEntryByPlayerId(corvane::String* playerId)
{
    return FindFirstByText(GetCurrentEntries(), &PlayerListEntry::PlayerId, playerId);
}

CORVANE_DEFINE_CLASS(BackendSessionState, GameAssembly, "", "BackendSessionState", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(profile, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Account, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(AdvertisingId, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(AdvertisingTrackingEnabled, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(AdvertisingIdBlank, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SocialProfileText, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ProfileCategory, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ProfileDateText, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(GrantedPermissions, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(EnabledFeatures, corvane::kFieldPublic), CORVANE_METHOD(HasFeature),
                     CORVANE_STATIC_FIELD(groups, corvane::kFieldPrivate), CORVANE_METHOD(Reset),
                     CORVANE_METHOD(GetProfileCategoryText), CORVANE_METHOD(HasGrantedPermission),
                     CORVANE_METHOD(StoreGroup), CORVANE_METHOD(RemoveGroup), CORVANE_METHOD(CurrentKind),
                     CORVANE_STATIC_FIELD(EmailText, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(BirthYear, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(BirthMonth, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(BirthDay, corvane::kFieldPublic))
