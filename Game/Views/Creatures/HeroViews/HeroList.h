#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroListItem;
namespace KestrumEngine
{
class Transform;
}

// The heroes panel's column of one hero kind: one item per catalogue hero of the kind, in
// catalogue order, built the first time the list is enabled.
class HeroList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroList, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Build(); }
    // Nothing once the items exist.
    void Build();

    int32_t kind = 0;
    HeroListItem* itemPrefab = nullptr;
    KestrumEngine::Transform* content = nullptr;
    // Handed to every item's auxiliary part.
    KestrumEngine::Object* sharedContext = nullptr;
    corvane::Array<HeroListItem*>* items = nullptr;
};
