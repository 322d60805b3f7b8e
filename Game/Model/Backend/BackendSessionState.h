#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class BackendProfile;
class PlayerListEntry;
class PlayerListGroup;
class PlayerIdPair;

// The process-wide state of the connection to the game's backend: the session's own list entry
// (whose kind is the current list kind), the device's advertising values, what the social login
// read of the profile, the permissions it was granted, the player lists by kind, and the local
// player's profile.
class BackendSessionState : public corvane::Object
{
    CORVANE_CLASS(BackendSessionState, corvane::Object)

    using Groups = System::Collections::Generic::Dictionary<int32_t, PlayerListGroup*>;
    using Texts = System::Collections::Generic::List<corvane::String*>;

    static BackendProfile* get_Profile() { return profile; }
    // A new own entry when there is none, reset; the profile values, permissions and features
    // cleared; a new profile of the local player, not yet known to any backend. The advertising
    // values and the player lists stay.
    static void Reset();

    static corvane::String* GetProfileCategoryText();
    static bool HasGrantedPermission(corvane::String* permission);
    // Whether the session's list of enabled features names the feature (ordinal); false while the
    // session holds no list.
    static bool HasFeature(corvane::String* name);
    static corvane::String* GetInstallId();
    static corvane::String* GetLinkedIdOfCurrentKind();
    // Merged into the group of the same kind when one is held. A null group raises.
    static void StoreGroup(PlayerListGroup* group);
    // The held group's lists, or new empty ones (not stored).
    static System::Collections::Generic::List<PlayerListEntry*>* GetEntries(int32_t kind);
    static System::Collections::Generic::List<PlayerIdPair*>* GetIdPairs(int32_t kind);
    static bool RemoveGroup(int32_t kind);
    static System::Collections::Generic::List<PlayerListEntry*>* GetCurrentEntries();
    static PlayerListEntry* FindCurrentEntryBySocialId(corvane::String* socialId);
    static PlayerListEntry* FindCurrentEntryByPlayerId(corvane::String* playerId);
    static int32_t CurrentKind();

    static constexpr char kLocalIdentifier[] = "local-player";
    static constexpr const char* kProfileCategoryTexts[] = {"unset", "first", "second", "other"};

    static inline BackendProfile* profile = nullptr;
    static inline PlayerListEntry* Account = nullptr;
    static inline corvane::String* AdvertisingId = nullptr;
    static inline bool AdvertisingTrackingEnabled = false;
    static inline bool AdvertisingIdBlank = false;
    static inline corvane::String* SocialProfileText = nullptr;
    static inline int32_t ProfileCategory = 0;
    static inline corvane::String* ProfileDateText = nullptr;
    static inline Texts* GrantedPermissions = nullptr;
    // The features the backend enabled for this session; null until a session brings a list.
    static inline Texts* EnabledFeatures = nullptr;
    static inline Groups* groups = nullptr;

    // The social profile's e-mail and birth date (each part -1 until known).
    static inline corvane::String* EmailText = nullptr;
    static inline int32_t BirthYear = -1;
    static inline int32_t BirthMonth = -1;
    static inline int32_t BirthDay = -1;

    static Groups* get_Groups();
};
