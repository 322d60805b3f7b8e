#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class SoundDefinition;
namespace KestrumEngine
{
class GameObject;
}

// One enemy look: the body prefab, its effects and how its clips are played.
class EnemyVisual : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EnemyVisual, KestrumEngine::ScriptableObject)

public:
    // What encounter definitions name this look by.
    corvane::String* key = nullptr;
    KestrumEngine::GameObject* prefab = nullptr;
    // Spawned where a part of this look dies; may be null.
    KestrumEngine::GameObject* deathEffect = nullptr;
    // 0: the idle variation has a clip of its own; otherwise it plays the idle clip.
    int32_t variationMode = 0;
    // 2 or more give the clips a wound suffix that grows as health falls.
    int32_t woundLevels = 1;
    // Spawned each time the wound level rises; may be null.
    KestrumEngine::GameObject* woundEffect = nullptr;
    // The look's own hit variants (none: the battle scene's defaults) and its death sound.
    corvane::Array<SoundDefinition*>* hitSounds = nullptr;
    SoundDefinition* deathSound = nullptr;
    // Scale the body by scale rather than by the game-wide enemy scale.
    bool overrideScale = false;
    float scale = 1.0f;
    // The body's extent; the encounter's largest part decides how much room it takes.
    KestrumEngine::Vector2 size{1.0f, 1.0f};
};

// The looks of the game configuration's enemy settings by key, gathered on the first lookup.
class EnemyVisualRegistry : public corvane::Object
{
    CORVANE_CLASS(EnemyVisualRegistry, corvane::Object)

public:
    using Table = System::Collections::Generic::Dictionary<corvane::String*, EnemyVisual*>;

    // Null for a key no look has. Missing or doubled looks are logged and left out.
    static EnemyVisual* Find(corvane::String* key);

    // Null until the first lookup gathers it.
    static inline Table* visuals = nullptr;

    static constexpr char kMissingEntryError[] = "The enemy settings list a look that is missing: it is left out";
    static constexpr char kDuplicateKeyBefore[] = "The enemy settings list two looks under the key \"";
    static constexpr char kDuplicateKeyAfter[] = "\": the first one is kept";
    static constexpr char kNoSettingsError[] = "The game configuration has no enemy settings: no enemy has a look";

private:
    static Table* Build();
};
