#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class Sprite;
class Texture2D;
}

// One challenge the game can offer: reach the target stage in time. Its display name and
// picture are what the challenge screen shows.
class ChallengeContent : public corvane::Object
{
    CORVANE_CLASS(ChallengeContent, corvane::Object)

    static ChallengeContent* New(corvane::String* id, int32_t targetStage, corvane::String* displayName);

    corvane::String* get_Id() { return id; }
    int32_t get_TargetStage() { return targetStage; }
    corvane::String* get_DisplayName() { return displayName; }
    // The whole texture as a sprite pivoted at its centre, made on first use and kept; null
    // without a texture.
    KestrumEngine::Sprite* get_Sprite();

    corvane::String* id = nullptr;
    int32_t targetStage = 0;
    corvane::String* displayName = nullptr;
    KestrumEngine::Texture2D* texture = nullptr;
    KestrumEngine::Sprite* sprite = nullptr;
};

// The game's contents that are found by identifier; the challenges among them.
class ContentCatalog : public corvane::Object
{
    CORVANE_CLASS(ContentCatalog, corvane::Object)

    using ChallengeList = System::Collections::Generic::List<ChallengeContent*>;

    // The one catalog, made empty on first use.
    static ContentCatalog* get_Instance();
    // Null when no content has the identifier.
    ChallengeContent* FindById(corvane::String* id);
    ChallengeList* get_ChallengeContents() { return challenges; }
    bool get_HasChallengeContents() { return challenges->get_Count() > 0; }
    void Add(ChallengeContent* content) { challenges->Add(content); }

    ChallengeList* challenges = nullptr;

    static inline ContentCatalog* instance = nullptr;
};
