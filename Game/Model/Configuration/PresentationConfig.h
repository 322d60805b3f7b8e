#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class GameObject;
}

// An entry of one of the presentation lists: its key comes first; the rest belongs to the code that
// reads the entry.
class PresentationEntry : public corvane::Object
{
    CORVANE_CLASS(PresentationEntry, corvane::Object)
    KestrumEngine::Object* key = nullptr;
};

// How a zone looks.
class ZoneTheme : public PresentationEntry
{
    CORVANE_CLASS(ZoneTheme, PresentationEntry)
};

// How a stage is staged.
class StagePreset : public PresentationEntry
{
    CORVANE_CLASS(StagePreset, PresentationEntry)
};

// An entry of the second keyed list.
class SecondaryPreset : public PresentationEntry
{
    CORVANE_CLASS(SecondaryPreset, PresentationEntry)
};

// The presentation part of the game configuration: the keyed lists looked up by key through
// dictionaries built on first use, and the default camera rectangles.
class PresentationConfig : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(PresentationConfig, KestrumEngine::ScriptableObject)
    using EntryMap = System::Collections::Generic::Dictionary<KestrumEngine::Object*, PresentationEntry*>;

    // Null when the key is absent, when the list is empty or when there is no configuration. Each
    // dictionary is built once, from the running configuration's list.
    static StagePreset* FindStagePreset(KestrumEngine::Object* key);
    static SecondaryPreset* FindSecondary(KestrumEngine::Object* key);
    static ZoneTheme* FindTheme(KestrumEngine::Object* key);
    // The running game configuration's presentation part; null without one.
    static PresentationConfig* get_Current();

    static constexpr char kDuplicateKeyError[] = "A presentation list holds a key twice; the first entry is kept";

    int32_t count = 30;
    float spacing = 0.024f;
    corvane::Array<ZoneTheme*>* themes = nullptr;
    corvane::Array<StagePreset*>* stagePresets = nullptr;
    corvane::Array<SecondaryPreset*>* secondaryPresets = nullptr;
    // Read by the camera viewport fitter.
    KestrumEngine::Rect cameraRectA{0.0f, 0.375f, 1.0f, 1.0f};
    KestrumEngine::Rect cameraRectB{0.0f, 0.375f, 1.0f, 1.0f};
    // Placed at a location's boss point to hold the boss.
    KestrumEngine::GameObject* encounterHolderPrefab = nullptr;
    // The enemies of the very first stage, slot by slot, instead of random ones.
    corvane::Array<int32_t>* preferredEnemyIds = nullptr;

    static inline EntryMap* themesByKey = nullptr;
    static inline EntryMap* stagePresetsByKey = nullptr;
    static inline EntryMap* secondaryPresetsByKey = nullptr;
};
