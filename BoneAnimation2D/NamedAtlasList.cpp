/*
 * Keeps atlas names and atlases in two lists matched by position, and turns them into a dictionary
 * on request. Add appends to both lists and Clear empties both, which keeps the positions matched;
 * code that changes the public lists directly has to do the same. The dictionary is built anew on
 * each call, so later changes to the lists do not reach it.
 */
#include "BoneAnimation2D/NamedAtlasList.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

NamedAtlasList* NamedAtlasList::New()
{
    auto* list = static_cast<NamedAtlasList*>(corvane::NewObject(corvane::ClassOf<NamedAtlasList>()));
    list->names = NameList::New();
    list->atlases = AtlasList::New();
    return list;
}

void NamedAtlasList::Add(corvane::String* name, TextureAtlas* atlas)
{
    // Either list can be null on an object that did not come from New, so each is made on first
    // use.
    if (names == nullptr)
        names = NameList::New();
    if (atlases == nullptr)
        atlases = AtlasList::New();
    names->Add(name);
    atlases->Add(atlas);
}

void NamedAtlasList::Clear()
{
    if (names != nullptr)
        names->Clear();
    if (atlases != nullptr)
        atlases->Clear();
}

bool NamedAtlasList::ContainsName(corvane::String* name)
{
    return names != nullptr && names->Contains(name);
}

NamedAtlasList::AtlasMap* NamedAtlasList::ToDictionary()
{
    if (names == nullptr)
        return nullptr;
    AtlasMap* map = AtlasMap::New();
    // Names past the end of a shorter atlas list map to null: with 3 names and 2 atlases, the
    // third name gets null.
    const int32_t count = atlases != nullptr ? atlases->get_Count() : 0;
    for (int32_t i = 0; i < names->get_Count(); ++i)
    {
        corvane::String* name = names->get_Item(i);
        // Tested before ContainsKey, because a dictionary takes no null key.
        if (name == nullptr)
        {
            KestrumEngine::Debug::LogError(corvane::String::New("Atlas list: an atlas without a name is left out"));
            continue;
        }
        if (map->ContainsKey(name))
        {
            KestrumEngine::Debug::LogError(corvane::String::New(
                ("Atlas list: the name '" + name->ToUtf8() + "' is given twice; the first atlas of the name is kept")
                    .c_str()));
            continue;
        }
        map->Add(name, i < count ? atlases->get_Item(i) : nullptr);
    }
    return map;
}

corvane::Array<TextureAtlas*>* NamedAtlasList::GetAtlases()
{
    return atlases != nullptr ? atlases->ToArray() : corvane::Array<TextureAtlas*>::New(0);
}

CORVANE_DEFINE_CLASS(NamedAtlasList, BoneAnimation2DAssembly, "", "NamedAtlasList",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(names, corvane::kFieldPublic),
                     CORVANE_FIELD(atlases, corvane::kFieldPublic), CORVANE_METHOD(Add), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(ContainsName), CORVANE_METHOD(ToDictionary), CORVANE_METHOD(GetAtlases))
