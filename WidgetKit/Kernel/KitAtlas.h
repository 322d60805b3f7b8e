#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"
#include "WidgetKit/Kernel/KitSpriteFrame.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
class Texture;
}

enum class KitLegacyUnits : int32_t
{
    PixelUnits = 0,
    UVUnits = 1,
};

// A sprite record of the older atlas layout, converted on first use.
class KitLegacySprite : public corvane::Object
{
    CORVANE_CLASS(KitLegacySprite, corvane::Object)

    static KitLegacySprite* New();
    static constexpr char kDefaultName[] = "Unnamed";
    bool get_hasTrim() { return trimLeft != 0.0f || trimRight != 0.0f || trimTop != 0.0f || trimBottom != 0.0f; }

    corvane::String* name = nullptr;
    KestrumEngine::Rect outer{0.0f, 0.0f, 1.0f, 1.0f};
    KestrumEngine::Rect inner{0.0f, 0.0f, 1.0f, 1.0f};
    bool rotated = false;
    // Fractions of the outer rectangle's width (left, right) or height (top, bottom).
    float trimLeft = 0.0f;
    float trimRight = 0.0f;
    float trimTop = 0.0f;
    float trimBottom = 0.0f;
};

// One texture packed with many sprites: the material that draws it, a record per sprite and a
// pixel scale. An atlas may forward everything to another one, so that whatever uses the first
// draws from the second; chains are followed at most kLongestChain hops.
class KitAtlas : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitAtlas, KestrumEngine::CorvaneBehaviour)

    using RecordList = System::Collections::Generic::List<KitSpriteData*>;
    using LegacyList = System::Collections::Generic::List<KitLegacySprite*>;
    using NameIndex = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    static constexpr int32_t kLongestChain = 32;
    // A shader whose name holds this draws premultiplied colours.
    static constexpr char kPremultipliedMarker[] = "Premultiplied";

    // The atlas at the end of the forwarding chain.
    KitAtlas* ChainEnd();

    KestrumEngine::Material* get_atlasMaterial();
    void set_atlasMaterial(KestrumEngine::Material* value);
    bool get_usesPremultipliedAlpha();
    RecordList* get_spriteRecords();
    void set_spriteRecords(RecordList* value);
    KestrumEngine::Texture* get_atlasTexture();
    float get_pixelScale();
    void set_pixelScale(float value);
    KitAtlas* get_forwardAtlas() { return forwardAtlas; }
    void set_forwardAtlas(KitAtlas* value);

    KitSpriteData* FindSprite(corvane::String* name);
    void RebuildNameIndex();
    corvane::String* PickSpriteByPrefix(corvane::String* prefix);
    void SortByName();
    KitGrowableList<corvane::String*>* ListSpriteNames();
    KitGrowableList<corvane::String*>* ListSpriteNames(corvane::String* match);
    bool Refers(KitAtlas* atlas);
    static bool AtlasesRelated(KitAtlas* a, KitAtlas* b);
    void RefreshUsers();
    bool UpgradeLegacySprites();

    // The names other pieces of the kit call.
    KitSpriteData* GetSprite(corvane::String* name) { return FindSprite(name); }
    KestrumEngine::Material* get_SpriteMaterial() { return get_atlasMaterial(); }
    KestrumEngine::Texture* get_Texture() { return get_atlasTexture(); }

    KestrumEngine::Material* atlasMaterial = nullptr;
    RecordList* spriteRecords = RecordList::New();
    float pixelScale = 1.0f;
    KitAtlas* forwardAtlas = nullptr;
    int32_t legacyUnits = static_cast<int32_t>(KitLegacyUnits::PixelUnits);
    LegacyList* legacySprites = LegacyList::New();
    int32_t pmaState = -1;
    NameIndex* nameIndex = NameIndex::New();

private:
    // The lookups and the upgrade of this atlas's own records, without forwarding.
    KitSpriteData* FindOwnSprite(corvane::String* name);
    bool UpgradeOwnLegacySprites();
    bool NamedAt(int32_t position, corvane::String* name);
    KitSpriteData* ScanForSprite(corvane::String* name);
};

// The name callers elsewhere give the atlas.
using KitSpriteSheet = KitAtlas;
