#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RenderSettingsSnapshot;
namespace KestrumEngine
{
class GameObject;
}

// One look of a scene: its render settings and the objects that belong to it.
class EnvironmentGroup : public corvane::Object
{
    CORVANE_CLASS(EnvironmentGroup, corvane::Object)

public:
    corvane::String* name = nullptr;
    RenderSettingsSnapshot* settings = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* objects = nullptr;
};

// Switches a scene between its named looks, or blends two looks' render settings.
class EnvironmentPresets : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EnvironmentPresets, KestrumEngine::CorvaneBehaviour)

public:
    using GroupList = System::Collections::Generic::List<EnvironmentGroup*>;
    using GroupIndex = System::Collections::Generic::Dictionary<corvane::String*, EnvironmentGroup*>;

    void Awake() { BuildIndex(); }
    // Every group under its name; a later group with a name already taken is logged and skipped.
    void BuildIndex();
    // The group of the name, or null.
    EnvironmentGroup* Find(corvane::String* name);
    // Applies the group's settings and shows its objects; the objects of the other groups are hidden
    // unless the group shares them. An unknown name is logged and changes nothing.
    void Apply(corvane::String* name);
    void ApplySettings(corvane::String* name);
    // Both found: the blend at t (0..1) with the switch point passed on; one found: that one alone.
    void Blend(corvane::String* nameA, corvane::String* nameB, float t, float factor);
    void SetAllObjectsActive(bool active);

    GroupList* groups = nullptr;
    GroupIndex* index = nullptr;

    static constexpr char kDuplicateBefore[] = "Environment presets: the group name '";
    static constexpr char kDuplicateAfter[] = "' is used twice; the later group is skipped";
    static constexpr char kUnknownBefore[] = "Environment presets: there is no group '";
    static constexpr char kUnknownAfter[] = "'";
};
