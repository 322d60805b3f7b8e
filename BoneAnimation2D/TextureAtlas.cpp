/*
 * Answers lookups in the atlas's parallel lists and brings older atlases up to the current
 * version. A search by GUID or name gives a position, and a shared reading helper turns a position
 * into an item or a fallback. A failed search gives -1, which the helper treats as out of range,
 * so the two steps chain without a check between them.
 */
#include "BoneAnimation2D/TextureAtlas.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

namespace
{
// A null list, a negative index and an index at or past the count all give the fallback. Lists of
// unequal length are therefore tolerated: index 4 in a list of 3 pivots gives (0, 0).
template<class T>
T ItemOr(System::Collections::Generic::List<T>* list, int32_t index, T fallback)
{
    if (list == nullptr || index < 0 || index >= list->get_Count())
        return fallback;
    return list->get_Item(index);
}

// Searches from the front and stops at the first match, so a later duplicate is not found.
// op_Equality compares the text, not the pointers.
int32_t IndexOfText(TextureAtlas::TextList* list, corvane::String* text)
{
    if (list == nullptr)
        return -1;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        if (corvane::String::op_Equality(list->get_Item(i), text))
            return i;
    }
    return -1;
}
}

void TextureAtlas::Construct()
{
    uvRects = RectList::New();
    textureGuids = TextList::New();
    textureSizes = SizeList::New();
    defaultPivots = SizeList::New();
    textureNames = TextList::New();
    textureExtra = TextList::New();
}

int32_t TextureAtlas::IndexOfGuid(corvane::String* guid)
{
    return IndexOfText(textureGuids, guid);
}

corvane::String* TextureAtlas::GetTextureName(corvane::String* guid)
{
    return ItemOr(textureNames, IndexOfGuid(guid), corvane::String::Empty());
}

// The reverse of GetTextureName; when two textures share a name, the GUID of the first is
// returned.
corvane::String* TextureAtlas::GetGuidOfName(corvane::String* textureName)
{
    return ItemOr(textureGuids, IndexOfText(textureNames, textureName), corvane::String::Empty());
}

KestrumEngine::Vector2 TextureAtlas::GetTextureSize(int32_t textureIndex)
{
    return ItemOr(textureSizes, textureIndex, KestrumEngine::Vector2{0.0f, 0.0f});
}

KestrumEngine::Vector2 TextureAtlas::GetDefaultPivot(int32_t textureIndex)
{
    return ItemOr(defaultPivots, textureIndex, KestrumEngine::Vector2{0.0f, 0.0f});
}

KestrumEngine::Vector2 TextureAtlas::GetDefaultPivotOfGuid(corvane::String* guid)
{
    return GetDefaultPivot(IndexOfGuid(guid));
}

// Versions before 3 differ from 3 in their number only.
bool TextureAtlas::Upgrade()
{
    // This test keeps a second call from overwriting the build settings with the preferences. A
    // version above the current one is left alone too.
    if (atlasVersion >= kCurrentVersion)
        return false;
    buildSize = KestrumEngine::PlayerPrefs::GetInt(corvane::String::New(kBuildSizeKey), 1024);
    buildPadding = KestrumEngine::PlayerPrefs::GetInt(corvane::String::New(kBuildPaddingKey), 1);
    // Only a stored 1 sets the flag; a missing entry reads as 0 and clears it.
    buildFlag = KestrumEngine::PlayerPrefs::GetInt(corvane::String::New(kBuildFlagKey), 0) == 1;
    atlasVersion = kCurrentVersion;
    return true;
}

CORVANE_DEFINE_CLASS(
    TextureAtlas, BoneAnimation2DAssembly, "", "TextureAtlas", corvane::kClassPublic,
    CORVANE_FIELD(material, corvane::kFieldPublic), CORVANE_FIELD(uvRects, corvane::kFieldPublic),
    CORVANE_FIELD(textureGuids, corvane::kFieldPublic), CORVANE_FIELD(textureSizes, corvane::kFieldPublic),
    CORVANE_FIELD(defaultPivots, corvane::kFieldPublic), CORVANE_FIELD(textureNames, corvane::kFieldPublic),
    CORVANE_FIELD(textureExtra, corvane::kFieldPublic), CORVANE_FIELD(atlasVersion, corvane::kFieldPublic),
    CORVANE_FIELD(buildSize, corvane::kFieldPublic), CORVANE_FIELD(buildPadding, corvane::kFieldPublic),
    CORVANE_FIELD(buildFlag, corvane::kFieldPublic), CORVANE_METHOD_NAMED(".ctor", &TextureAtlas::Construct),
    CORVANE_METHOD(IndexOfGuid), CORVANE_METHOD(GetTextureName), CORVANE_METHOD(GetGuidOfName),
    CORVANE_METHOD(GetTextureSize), CORVANE_METHOD(GetDefaultPivot), CORVANE_METHOD(GetDefaultPivotOfGuid),
    CORVANE_METHOD(Upgrade))
