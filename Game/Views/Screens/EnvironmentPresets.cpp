/*
 * Looks up named groups of render settings and scene objects and switches the scene to one of
 * them. Lookups go through Find and a dictionary filled from the groups list, while showing and
 * hiding walk the list itself. The dictionary is filled on Awake, or by Find while there is none,
 * and is not refreshed afterwards, so code that changes groups or a group's name has to call
 * BuildIndex again.
 */
#include "Game/Views/Screens/EnvironmentPresets.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace
{
corvane::String* NamedText(const char* before, corvane::String* name, const char* after)
{
    return corvane::String::Concat(corvane::String::New(before), name, corvane::String::New(after));
}

// Runs the action on every live object of the group.
template<class Action>
void ForEachLiveObject(EnvironmentGroup* group, const Action& action)
{
    if (group->objects == nullptr)
        return;
    for (KestrumEngine::GameObject* object : *group->objects)
    {
        if (KestrumEngine::Object::op_Implicit(object))
            action(object);
    }
}

// Goes through the whole array for each question, so the cost of Apply grows with the product of
// the object counts.
bool Holds(EnvironmentGroup* group, KestrumEngine::GameObject* object)
{
    bool held = false;
    ForEachLiveObject(group, [&](KestrumEngine::GameObject* own) { held = held || own == object; });
    return held;
}
}

void EnvironmentPresets::BuildIndex()
{
    index = GroupIndex::New();
    if (groups == nullptr)
        return;
    for (EnvironmentGroup* group : *groups)
    {
        if (group == nullptr || group->name == nullptr)
            continue;
        // For groups named Day, Night, Day the first Day stays in the index; the second cannot be
        // found by name, but SetAllObjectsActive still reaches its objects.
        if (index->ContainsKey(group->name))
        {
            GameLog::Error(NamedText(kDuplicateBefore, group->name, kDuplicateAfter));
            continue;
        }
        index->Add(group->name, group);
    }
}

EnvironmentGroup* EnvironmentPresets::Find(corvane::String* name)
{
    if (index == nullptr)
        BuildIndex();
    EnvironmentGroup* group = nullptr;
    if (name != nullptr)
        index->TryGetValue(name, &group);
    return group;
}

void EnvironmentPresets::Apply(corvane::String* name)
{
    EnvironmentGroup* target = Find(name);
    if (target == nullptr)
    {
        GameLog::Error(NamedText(kUnknownBefore, name, kUnknownAfter));
        return;
    }
    if (target->settings != nullptr)
        target->settings->Apply();
    ForEachLiveObject(target, [](KestrumEngine::GameObject* object) { object->SetActive(true); });
    // A found target was indexed from this list, so groups was not null when the index was built.
    for (EnvironmentGroup* other : *groups)
    {
        // A skipped duplicate of the target's name keeps its objects as they are.
        if (other == nullptr || other == target || corvane::String::op_Equality(other->name, name))
            continue;
        ForEachLiveObject(other, [&](KestrumEngine::GameObject* object) {
            // Shared objects were switched on above and must not be switched off for another group
            // that lists them too.
            if (!Holds(target, object))
                object->SetActive(false);
        });
    }
}

void EnvironmentPresets::ApplySettings(corvane::String* name)
{
    EnvironmentGroup* group = Find(name);
    if (group != nullptr && group->settings != nullptr)
        group->settings->Apply();
}

void EnvironmentPresets::Blend(corvane::String* nameA, corvane::String* nameB, float t, float factor)
{
    EnvironmentGroup* a = Find(nameA);
    EnvironmentGroup* b = Find(nameB);
    if (a != nullptr && b != nullptr)
    {
        // Saturate holds t within 0 to 1, so 1.3 blends as 1; factor goes on as given.
        RenderSettingsSnapshot::Blend(a->settings, b->settings, KestrumEngine::Mathf::Saturate(t), factor)->Apply();
        return;
    }
    // With one look missing, t has no say: the other's settings apply in full. With both missing
    // nothing changes.
    EnvironmentGroup* found = a != nullptr ? a : b;
    if (found != nullptr && found->settings != nullptr)
        found->settings->Apply();
}

void EnvironmentPresets::SetAllObjectsActive(bool active)
{
    if (groups == nullptr)
        return;
    for (EnvironmentGroup* group : *groups)
    {
        if (group != nullptr)
            ForEachLiveObject(group, [active](KestrumEngine::GameObject* object) { object->SetActive(active); });
    }
}

CORVANE_DEFINE_CLASS(EnvironmentGroup, GameAssembly, "", "EnvironmentGroup",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(settings, corvane::kFieldPublic), CORVANE_FIELD(objects, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EnvironmentPresets, GameAssembly, "", "EnvironmentPresets", corvane::kClassPublic,
                     CORVANE_FIELD(groups, corvane::kFieldPublic), CORVANE_FIELD(index, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(BuildIndex), CORVANE_METHOD(Find), CORVANE_METHOD(Apply),
                     CORVANE_METHOD(ApplySettings), CORVANE_METHOD(Blend), CORVANE_METHOD(SetAllObjectsActive))
