#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class RewardItem;
namespace System
{
class Action;
}

// What a chest slot holds once it is set up: the shown reward, paid when it is collected.
class RewardContent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardContent, KestrumEngine::CorvaneBehaviour)

public:
    void Setup(RewardItem* value) { reward = value; }
    // Pays the reward once, from this content's place; the completion runs when its gain label is
    // done (at once when there is none). A second collection only completes.
    void Collect(int32_t source, bool isSingle, System::Action* onDone);
    // Hides the content; the value is the closing screen's and not read here.
    void Dismiss(corvane::Object* value);

    RewardItem* reward = nullptr;
    int32_t collectedFrom = 0;
    bool collected = false;
};

// The content prefabs a chest slot picks from: items of types 2 to 5, and coins.
class RewardContentSet : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(RewardContentSet, KestrumEngine::ScriptableObject)

public:
    // None for another kind or item type.
    RewardContent* PrefabFor(RewardItem* reward);

    RewardContent* type2Prefab = nullptr;
    RewardContent* type3Prefab = nullptr;
    RewardContent* type4Prefab = nullptr;
    RewardContent* type5Prefab = nullptr;
    RewardContent* coinPrefab = nullptr;
};
