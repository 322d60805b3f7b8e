#include "Game/Model/Screens/Decorations/DecorationSets.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Platform/Corvane/String.h"

DecorationSetGroup* DecorationSets::FindGroup(corvane::String* key)
{
    if (groups == nullptr)
        groups = Build();
    DecorationSetGroup* group = nullptr;
    return key != nullptr && groups->TryGetValue(key, &group) ? group : nullptr;
}

System::Collections::Generic::List<corvane::String*>* DecorationSets::GetNames(DecorationSetGroup* group)
{
    return corvane::Required(group).names;
}

// A group without a key cannot be asked for; of two under one key the first counts.
DecorationSets::Table* DecorationSets::Build()
{
    Table* table = Table::New();
    GameConfig* config = GameConfig::get_Instance();
    if (!KestrumEngine::Object::op_Implicit(config) || config->decorationGroups == nullptr)
        return table;
    for (DecorationSetGroup* group : *config->decorationGroups)
        if (group != nullptr && group->key != nullptr && !table->ContainsKey(group->key))
            table->Add(group->key, group);
    return table;
}

CORVANE_DEFINE_CLASS(DecorationSetGroup, GameAssembly, "", "DecorationSetGroup",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(key, corvane::kFieldPublic),
                     CORVANE_FIELD(names, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(DecorationSets, GameAssembly, "", "DecorationSets", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(groups, corvane::kFieldPrivate), CORVANE_METHOD(FindGroup),
                     CORVANE_METHOD(GetNames))
