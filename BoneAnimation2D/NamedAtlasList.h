#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class TextureAtlas;

// Atlas names paired with atlases, as the authoring tool keeps them; the two lists stay parallel.
class NamedAtlasList : public corvane::Object
{
    CORVANE_CLASS(NamedAtlasList, corvane::Object)

public:
    using NameList = System::Collections::Generic::List<corvane::String*>;
    using AtlasList = System::Collections::Generic::List<TextureAtlas*>;
    using AtlasMap = System::Collections::Generic::Dictionary<corvane::String*, TextureAtlas*>;

    static NamedAtlasList* New();
    void Add(corvane::String* name, TextureAtlas* atlas);
    void Clear();
    bool ContainsName(corvane::String* name);
    // Each name to the atlas beside it; null without a name list. A repeated name is an error
    // that keeps the first atlas of the name.
    AtlasMap* ToDictionary();
    corvane::Array<TextureAtlas*>* GetAtlases();

    NameList* names = nullptr;
    AtlasList* atlases = nullptr;
};
