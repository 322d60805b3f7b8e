/*
 * Keeps named sprite records and the material they are drawn with, and lets one atlas stand in for
 * another. Most accessors first follow forwardAtlas to the end of the chain and work on that
 * atlas, so users of a forwarding atlas see the final one's data. Lookup by name goes through an
 * index of list positions that may lag behind the list: a hit is checked against the record, and a
 * miss falls back to a scan. Changes to the material, scale or link are announced through
 * RefreshUsers.
 */
#include "WidgetKit/Kernel/KitAtlas.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Services/Random.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;

KitLegacySprite* KitLegacySprite::New()
{
    auto* sprite = static_cast<KitLegacySprite*>(corvane::NewObject(CorvaneStaticClass()));
    sprite->name = corvane::String::New(kDefaultName);
    return sprite;
}

// Returns this atlas itself when it forwards nowhere, so callers need no null check. The walk
// stops after kLongestChain links, which also ends a loop.
KitAtlas* KitAtlas::ChainEnd()
{
    // A loop of three or more atlases is not broken when it is made; cut it here, once logged.
    KitAtlas* end = this;
    for (int32_t hops = 0; KitAlive(end->forwardAtlas); ++hops)
    {
        if (hops == kLongestChain)
        {
            // One flag serves all atlases, so a second bad chain elsewhere is not logged.
            static bool reported = false;
            if (!reported)
            {
                reported = true;
                KestrumEngine::Debug::LogError(
                    corvane::String::New("Atlas forwarding chain is too long or loops; its last atlas is used"));
            }
            break;
        }
        end = end->forwardAtlas;
    }
    return end;
}

KestrumEngine::Material* KitAtlas::get_atlasMaterial()
{
    return ChainEnd()->atlasMaterial;
}

void KitAtlas::set_atlasMaterial(KestrumEngine::Material* value)
{
    KitAtlas* end = ChainEnd();
    if (!KitAlive(end->atlasMaterial))
    {
        end->pmaState = 0;
        end->atlasMaterial = value;
        return;
    }
    // Users are refreshed once while the old material is still in place and again with the new
    // one.
    end->RefreshUsers();
    // Makes get_usesPremultipliedAlpha look at the new material's shader the next time it is
    // asked.
    end->pmaState = -1;
    end->atlasMaterial = value;
    end->RefreshUsers();
}

// The answer is kept in pmaState: -1 undecided, 0 no, 1 yes. It comes from a marker in the
// shader's name, and a missing material, shader or name counts as no.
bool KitAtlas::get_usesPremultipliedAlpha()
{
    KitAtlas* end = ChainEnd();
    if (end->pmaState == -1)
    {
        KestrumEngine::Material* material = end->atlasMaterial;
        KestrumEngine::Shader* shader = KitAlive(material) ? material->get_shader() : nullptr;
        corvane::String* name = KitAlive(shader) ? shader->get_name() : nullptr;
        end->pmaState = name != nullptr && name->Contains(corvane::String::New(kPremultipliedMarker)) ? 1 : 0;
    }
    return end->pmaState == 1;
}

KitAtlas::RecordList* KitAtlas::get_spriteRecords()
{
    KitAtlas* end = ChainEnd();
    // An empty list is the sign that records may still be in the legacy form, so they are
    // converted on first use.
    if (end->spriteRecords->get_Count() == 0)
        end->UpgradeOwnLegacySprites();
    return end->spriteRecords;
}

void KitAtlas::set_spriteRecords(RecordList* value)
{
    // Null becomes an empty list, because the other methods call get_Count without a check. The
    // name index is left as it is; FindOwnSprite notices stale entries.
    ChainEnd()->spriteRecords = value != nullptr ? value : RecordList::New();
}

KestrumEngine::Texture* KitAtlas::get_atlasTexture()
{
    KestrumEngine::Material* material = get_atlasMaterial();
    return KitAlive(material) ? material->get_baseTexture() : nullptr;
}

float KitAtlas::get_pixelScale()
{
    return ChainEnd()->pixelScale;
}

void KitAtlas::set_pixelScale(float value)
{
    KitAtlas* end = ChainEnd();
    // A request of 10 is stored as 4. Comparing after the clamp means that asking for 10 again
    // refreshes nobody.
    const float clamped = Mathf::Clamp(value, 0.25f, 4.0f);
    if (clamped == end->pixelScale)
        return;
    end->pixelScale = clamped;
    end->RefreshUsers();
}

void KitAtlas::set_forwardAtlas(KitAtlas* value)
{
    // Forwarding to itself is treated as no forwarding.
    if (value == this)
        value = nullptr;
    if (value == forwardAtlas)
        return;
    // If the other atlas already forwards here, its link is cut first, or the two would form a
    // loop. The nested call passes null, so it goes no deeper.
    if (KitAlive(value) && value->forwardAtlas == this)
        value->set_forwardAtlas(nullptr);
    // Refreshed while the old link still holds, then again below under the new one.
    if (KitAlive(forwardAtlas))
        RefreshUsers();
    forwardAtlas = value;
    // A forwarding atlas shows the material at the chain's end and gives up its own. Removing the
    // link later does not bring it back: a material has to be set again.
    if (KitAlive(value))
        atlasMaterial = nullptr;
    RefreshUsers();
}

// Null and unnamed records are left out, and of two records with the same name the later one wins.
void KitAtlas::RebuildNameIndex()
{
    nameIndex->Clear();
    for (int32_t i = 0; i < spriteRecords->get_Count(); ++i)
    {
        KitSpriteData* record = spriteRecords->get_Item(i);
        if (record != nullptr && record->name != nullptr)
            nameIndex->set_Item(record->name, i);
    }
}

KitSpriteData* KitAtlas::FindSprite(corvane::String* name)
{
    return ChainEnd()->FindOwnSprite(name);
}

// Works on this atlas's own list; FindSprite has already followed the chain. The index is tried
// first and the scan is the last resort.
KitSpriteData* KitAtlas::FindOwnSprite(corvane::String* name)
{
    if (corvane::String::IsNullOrEmpty(name))
        return nullptr;
    if (spriteRecords->get_Count() == 0)
        UpgradeOwnLegacySprites();
    if (spriteRecords->get_Count() == 0)
        return nullptr;
    // Differing counts show that records were added or removed. Equal counts prove little, as a
    // sorted list or a renamed record keeps the count, hence the check of each hit.
    if (nameIndex->get_Count() != spriteRecords->get_Count())
        RebuildNameIndex();
    int32_t position = 0;
    // If "b" was indexed at 1 and sorting moved it to 0, the record at 1 has another name, so the
    // index is rebuilt and asked again.
    if (nameIndex->TryGetValue(name, &position))
    {
        // A position out of the list, or of another record since the list changed, is stale.
        if (position < 0 || position >= spriteRecords->get_Count() || !NamedAt(position, name))
        {
            RebuildNameIndex();
            if (!nameIndex->TryGetValue(name, &position))
                return ScanForSprite(name);
        }
        return spriteRecords->get_Item(position);
    }
    return ScanForSprite(name);
}

bool KitAtlas::NamedAt(int32_t position, corvane::String* name)
{
    KitSpriteData* record = spriteRecords->get_Item(position);
    // Ordinal comparison, so case matters and the result does not depend on the culture.
    return record != nullptr && corvane::String::CompareOrdinal(record->name, name) == 0;
}

KitSpriteData* KitAtlas::ScanForSprite(corvane::String* name)
{
    for (int32_t i = 0; i < spriteRecords->get_Count(); ++i)
    {
        KitSpriteData* record = spriteRecords->get_Item(i);
        if (record != nullptr && !corvane::String::IsNullOrEmpty(record->name) &&
            corvane::String::CompareOrdinal(record->name, name) == 0)
        {
            // The scan found what the index lacked, for instance a renamed record, so the index is
            // renewed for the next lookup.
            RebuildNameIndex();
            return record;
        }
    }
    return nullptr;
}

// An exact name wins outright; otherwise one of the names starting with the prefix is drawn at
// random. Null comes back when nothing matches or the prefix is null.
corvane::String* KitAtlas::PickSpriteByPrefix(corvane::String* prefix)
{
    if (FindSprite(prefix) != nullptr)
        return prefix;
    RecordList* records = get_spriteRecords();
    KitGrowableList<corvane::String*>* matches = KitGrowableList<corvane::String*>::New();
    for (int32_t i = 0; prefix != nullptr && i < records->get_Count(); ++i)
    {
        KitSpriteData* record = records->get_Item(i);
        if (record != nullptr && record->name != nullptr && record->name->StartsWith(prefix))
            matches->Add(record->name);
    }
    if (matches->count == 0)
        return nullptr;
    return matches->GetAt(KestrumEngine::Random::Range(0, matches->count));
}

// Null records are compared as null names instead of being dereferenced. Sorting moves records
// without touching nameIndex, whose positions FindOwnSprite corrects when it meets them.
void KitAtlas::SortByName()
{
    spriteRecords->Sort([](KitSpriteData* a, KitSpriteData* b) {
        return corvane::String::Compare(a != nullptr ? a->name : nullptr, b != nullptr ? b->name : nullptr);
    });
}

KitGrowableList<corvane::String*>* KitAtlas::ListSpriteNames()
{
    RecordList* records = get_spriteRecords();
    KitGrowableList<corvane::String*>* names = KitGrowableList<corvane::String*>::New();
    for (int32_t i = 0; i < records->get_Count(); ++i)
    {
        KitSpriteData* record = records->get_Item(i);
        if (record != nullptr && !corvane::String::IsNullOrEmpty(record->name))
            names->Add(record->name);
    }
    return names;
}

// A search in two stages: a name equal to the text, ignoring case, is returned alone; otherwise
// each name that contains all the words, in whatever order, is listed. "btn red" finds
// "Red_Btn_Large".
KitGrowableList<corvane::String*>* KitAtlas::ListSpriteNames(corvane::String* match)
{
    if (corvane::String::IsNullOrEmpty(match))
        return ListSpriteNames();
    RecordList* records = get_spriteRecords();
    KitGrowableList<corvane::String*>* names = KitGrowableList<corvane::String*>::New();
    for (int32_t i = 0; i < records->get_Count(); ++i)
    {
        KitSpriteData* record = records->get_Item(i);
        if (record != nullptr && record->name != nullptr &&
            corvane::String::Equals(record->name, match, corvane::StringComparison::OrdinalIgnoreCase))
        {
            names->Add(record->name);
            return names;
        }
    }
    auto* spaces = corvane::Array<char16_t>::New(1);
    (*spaces)[0] = u' ';
    // Doubled spaces yield no empty words. A text of spaces alone yields no words at all, and then
    // each named sprite matches.
    corvane::Array<corvane::String*>* pieces = match->Split(spaces, corvane::StringSplitOptions::RemoveEmptyEntries);
    for (int32_t p = 0; p < static_cast<int32_t>(pieces->GetLength()); ++p)
        (*pieces)[p] = (*pieces)[p]->ToLowerInvariant();
    for (int32_t i = 0; i < records->get_Count(); ++i)
    {
        KitSpriteData* record = records->get_Item(i);
        if (record == nullptr || corvane::String::IsNullOrEmpty(record->name))
            continue;
        corvane::String* lowered = record->name->ToLowerInvariant();
        bool all = true;
        for (int32_t p = 0; all && p < static_cast<int32_t>(pieces->GetLength()); ++p)
            all = lowered->Contains((*pieces)[p]);
        if (all)
            names->Add(record->name);
    }
    return names;
}

// An atlas refers to itself, since the walk starts here. The hop limit is the one ChainEnd uses
// and ends the walk in a loop.
bool KitAtlas::Refers(KitAtlas* atlas)
{
    KitAtlas* at = this;
    for (int32_t hops = 0; hops <= kLongestChain && KitAlive(at); ++hops)
    {
        if (!KitAlive(atlas))
            return false;
        if (atlas == at)
            return true;
        at = at->forwardAtlas;
    }
    return false;
}

bool KitAtlas::AtlasesRelated(KitAtlas* a, KitAtlas* b)
{
    if (!KitAlive(a) || !KitAlive(b))
        return false;
    // Links run one way, so both directions are tried. Two atlases that merely forward to the same
    // third one are not related.
    return a == b || a->Refers(b) || b->Refers(a);
}

// pmaState and nameIndex are marked as not serialized; both can be worked out again from the
// material and the records.
CORVANE_DEFINE_CLASS(KitLegacySprite, WidgetKitAssembly, "", "KitLegacySprite", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(outer, corvane::kFieldPublic),
                     CORVANE_FIELD(inner, corvane::kFieldPublic), CORVANE_FIELD(rotated, corvane::kFieldPublic),
                     CORVANE_FIELD(trimLeft, corvane::kFieldPublic), CORVANE_FIELD(trimRight, corvane::kFieldPublic),
                     CORVANE_FIELD(trimTop, corvane::kFieldPublic), CORVANE_FIELD(trimBottom, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    KitAtlas, WidgetKitAssembly, "", "KitAtlas", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Atlas")),
    CORVANE_FIELD(atlasMaterial, corvane::kFieldPublic), CORVANE_FIELD(spriteRecords, corvane::kFieldPublic),
    CORVANE_FIELD(pixelScale, corvane::kFieldPublic), CORVANE_FIELD(forwardAtlas, corvane::kFieldPublic),
    CORVANE_FIELD(legacyUnits, corvane::kFieldPublic), CORVANE_FIELD(legacySprites, corvane::kFieldPublic),
    CORVANE_FIELD(pmaState, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(nameIndex, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(AtlasesRelated),
    CORVANE_METHOD(FindSprite),
    CORVANE_METHOD_NAMED("ListSpriteNames",
                         static_cast<KitGrowableList<corvane::String*>* (KitAtlas::*)()>(&KitAtlas::ListSpriteNames)),
    CORVANE_METHOD_NAMED(
        "ListSpriteNames",
        static_cast<KitGrowableList<corvane::String*>* (KitAtlas::*)(corvane::String*)>(&KitAtlas::ListSpriteNames)),
    CORVANE_METHOD(PickSpriteByPrefix), CORVANE_METHOD(RebuildNameIndex), CORVANE_METHOD(Refers),
    CORVANE_METHOD(RefreshUsers), CORVANE_METHOD(SortByName), CORVANE_METHOD(UpgradeLegacySprites),
    CORVANE_METHOD(get_atlasTexture), CORVANE_METHOD(get_usesPremultipliedAlpha))
