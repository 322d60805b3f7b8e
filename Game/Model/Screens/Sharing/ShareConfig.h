#pragma once

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class LocalizedString;
class ShareMessage;

// One way to share a moment of the game: what the share screen shows, what is posted, the reward
// of the rewarded slot and whether a screenshot goes with it.
class ShareEntry : public corvane::Object
{
    CORVANE_CLASS(ShareEntry, corvane::Object)

public:
    // A capture is needed when no picture was given and the entry asks for one.
    bool NeedsCapture(bool hasTexture) { return !hasTexture && WithScreenshot; }

    corvane::String* Key = nullptr;
    LocalizedString* Title = nullptr;
    LocalizedString* Message = nullptr;
    LocalizedString* ShareText = nullptr;
    int32_t Reward = 0;
    bool WithScreenshot = true;
};

// The share entries of the game, a resource; the game reads a run-time copy of it.
class ShareConfig : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ShareConfig, KestrumEngine::ScriptableObject)

public:
    // The copy of the packaged configuration, loaded again when the cached one was destroyed;
    // null, after an error, while the resources hold none.
    static ShareConfig* GetDefault();
    // The first entry with the key, or null.
    ShareEntry* FindEntry(corvane::String* key);

    static constexpr char kResourcePath[] = "ShareConfig";
    static constexpr char kMissingError[] = "The resources hold no share configuration at \"ShareConfig\"";

    System::Collections::Generic::List<ShareEntry*>* entries = nullptr;

    static inline ShareConfig* defaultConfig = nullptr;
};

// The names under which the game's screens put the values a share text may name ("$stage").
class ShareArgKeys : public corvane::Object
{
    CORVANE_CLASS(ShareArgKeys, corvane::Object)

public:
    static constexpr char kStage[] = "stage";
    static constexpr char kHero[] = "hero";
    static constexpr char kLevel[] = "level";
    static constexpr char kCollection[] = "collection";
};

// The posted text of an entry: its share text with the named values filled in (none given: the
// text as it stands).
ShareMessage* NewShareMessage(ShareEntry* entry, Localization::Texts* formatArgs);
