/*
 * Hands out shared, use-counted copies of materials with stencil settings written into them. Add
 * first turns away requests that get no variant, then searches one static list for an entry with
 * equal settings, and only builds and records a new copy when none matches. Each Add that returned
 * a variant needs one Release of that same material, since the count decides when Release destroys
 * it. DropAll empties the list whatever the counts are.
 */
#include "UISystem/Masking/StencilMaterialCache.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Material.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Masking/ObjectDisposal.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

using KestrumEngine::Material;

namespace
{
// The shader properties a material needs to carry a stencil variant, in the order they are checked.
constexpr const char* kStencilPropertyNames[] = {"_Stencil",         "_StencilOp",        "_StencilComp",
                                                 "_StencilReadMask", "_StencilWriteMask", "_ColorMask"};
// Optional, unlike the names above: a material without this property still gets a variant, on
// which only the keyword is switched.
constexpr const char* kAlphaClipProperty = "_UseUIAlphaClip";
constexpr const char* kAlphaClipKeyword = "UI_ALPHACLIP";

corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// Stops at the first missing property, so a call logs at most one warning even when several are
// absent.
bool CarriesStencil(Material* material)
{
    for (const char* property : kStencilPropertyNames)
    {
        if (material->HasProperty(Text(property)))
            continue;
        KestrumEngine::Debug::LogWarning(Text("Material " + material->get_name()->ToUtf8() +
                                              " cannot be used for masking: it has no '" + property + "' property"),
                                         material);
        return false;
    }
    return true;
}

// Base materials are compared by pointer. alphaClip is left out because Add derives it from the
// operation and the write mask, which are both compared here.
bool Matches(StencilMaterialEntry* entry, Material* baseMaterial, int32_t stencilValue, int32_t operation,
             int32_t compareFunction, int32_t readMask, int32_t writeMask, int32_t colorMask)
{
    return entry->baseMaterial == baseMaterial && entry->stencilValue == stencilValue &&
           entry->stencilOperation == operation && entry->compareFunction == compareFunction &&
           entry->readMask == readMask && entry->writeMask == writeMask && entry->colorMask == colorMask;
}

// The name plays no part in the lookup. Value 1, operation 2, comparison 8, both masks 255 and
// colour mask 15 on a material called Base give "Stencil Id:1, Op:2, Comp:8, WriteMask:255,
// ReadMask:255, ColorMask:15, AlphaClip:1 (Base)".
std::string VariantName(const StencilMaterialEntry& entry, Material* baseMaterial)
{
    return "Stencil Id:" + std::to_string(entry.stencilValue) + ", Op:" + std::to_string(entry.stencilOperation) +
           ", Comp:" + std::to_string(entry.compareFunction) + ", WriteMask:" + std::to_string(entry.writeMask) +
           ", ReadMask:" + std::to_string(entry.readMask) + ", ColorMask:" + std::to_string(entry.colorMask) +
           ", AlphaClip:" + (entry.alphaClip ? "1" : "0") + " (" + baseMaterial->get_name()->ToUtf8() + ")";
}

void WriteStencilSettings(Material* variant, const StencilMaterialEntry& entry)
{
    // The order must match kStencilPropertyNames, because the loop pairs the two arrays by index.
    const int32_t values[] = {entry.stencilValue, entry.stencilOperation, entry.compareFunction,
                              entry.readMask,     entry.writeMask,        entry.colorMask};
    for (size_t i = 0; i < std::size(values); ++i)
        variant->SetInt(Text(kStencilPropertyNames[i]), values[i]);
    if (variant->HasProperty(Text(kAlphaClipProperty)))
        variant->SetInt(Text(kAlphaClipProperty), entry.alphaClip ? 1 : 0);
    // The variant is made from the base material, so the keyword is switched off explicitly rather
    // than taken to be absent.
    if (entry.alphaClip)
        variant->EnableKeyword(Text(kAlphaClipKeyword));
    else
        variant->DisableKeyword(Text(kAlphaClipKeyword));
}
}

StencilMaterialCache::EntryList* StencilMaterialCache::Entries()
{
    if (s_Entries == nullptr)
        s_Entries = EntryList::New();
    return s_Entries;
}

Material* StencilMaterialCache::Add(Material* baseMaterial, int32_t stencilValue, int32_t operation,
                                    int32_t compareFunction, int32_t colorMask, int32_t readMask, int32_t writeMask)
{
    // Value 0 with colour mask 15 returns the base material, but value 0 with colour mask 0 goes
    // on, since hiding the colour needs a variant even without a stencil value.
    if ((stencilValue <= 0 && colorMask == 15) || !ui_graphics::Exists(baseMaterial))
        return baseMaterial;
    // As above, the base material comes back without an entry or a count; a caller can tell by
    // comparing the result with what it passed in.
    if (!CarriesStencil(baseMaterial))
        return baseMaterial;
    EntryList* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        StencilMaterialEntry* entry = entries->get_Item(i);
        if (Matches(entry, baseMaterial, stencilValue, operation, compareFunction, readMask, writeMask, colorMask))
        {
            ++entry->useCount;
            return entry->customMaterial;
        }
    }
    auto* entry = static_cast<StencilMaterialEntry*>(corvane::NewObject(corvane::ClassOf<StencilMaterialEntry>()));
    entry->useCount = 1;
    entry->baseMaterial = baseMaterial;
    entry->stencilValue = stencilValue;
    entry->stencilOperation = operation;
    entry->compareFunction = compareFunction;
    entry->readMask = readMask;
    entry->writeMask = writeMask;
    entry->colorMask = colorMask;
    // Discarding pixels matters only where the draw can change the stencil. Operation 2 with write
    // mask 1 turns it on; operation 0 with write mask 255 does not, and neither does any operation
    // with write mask 0.
    entry->alphaClip = operation != 0 && writeMask > 0;
    // The settings go into a copy, so users of the base material outside the masks keep drawing
    // with it unchanged.
    Material* variant = Material::New(baseMaterial);
    variant->set_hideFlags(KestrumEngine::HideFlags::HideAndDontSave);
    // The name is read from the entry, so every setting, alphaClip included, has to be filled in
    // before this.
    variant->set_name(Text(VariantName(*entry, baseMaterial)));
    WriteStencilSettings(variant, *entry);
    entry->customMaterial = variant;
    entries->Add(entry);
    return variant;
}

Material* StencilMaterialCache::Add(Material* baseMaterial, int32_t stencilValue, int32_t operation,
                                    int32_t compareFunction, int32_t colorMask)
{
    // Both masks cover all eight bits, for callers that read and write the whole stencil value.
    return Add(baseMaterial, stencilValue, operation, compareFunction, colorMask, 255, 255);
}

Material* StencilMaterialCache::Add(Material*, int32_t)
{
    // Null for every input, where the other forms fall back to the base material.
    return nullptr;
}

void StencilMaterialCache::Release(Material* customMaterial)
{
    if (customMaterial == nullptr)
        return;
    EntryList* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        StencilMaterialEntry* entry = entries->get_Item(i);
        if (entry->customMaterial != customMaterial)
            continue;
        // With two holders the first release leaves the count at 1 and the material alive; the
        // second brings it to 0, destroys the material and removes the entry.
        if (--entry->useCount == 0)
        {
            ObjectDisposal::DestroyNow(entry->customMaterial);
            // The entry lets go of the base material, so a leftover reference to the entry does
            // not keep it reachable.
            entry->baseMaterial = nullptr;
            entries->RemoveAt(i);
        }
        // A variant belongs to one entry, so the search ends here, which also keeps the loop from
        // running on over the list that RemoveAt has just shortened.
        return;
    }
}

// Use counts are not consulted, so call this only when no holder will draw with its variant again.
// A later Release of such a variant finds no entry and does nothing.
void StencilMaterialCache::DropAll()
{
    EntryList* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        StencilMaterialEntry* entry = entries->get_Item(i);
        ObjectDisposal::DestroyNow(entry->customMaterial);
        entry->baseMaterial = nullptr;
    }
    // Cleared in one step after the loop, so the indices stay valid while it runs.
    entries->Clear();
}

using ObsoleteAdd = Material* (*)(Material*, int32_t);
using ShortAdd = Material* (*)(Material*, int32_t, int32_t, int32_t, int32_t);
using FullAdd = Material* (*)(Material*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

// The three Add overloads share one script name, so the registration below casts to the function
// pointer types above to pick each of them.
CORVANE_DEFINE_CLASS(StencilMaterialEntry, UISystemAssembly, "KestrumEngine.UI", "StencilMaterialEntry",
                     corvane::kClassNotPublic, CORVANE_FIELD(baseMaterial, corvane::kFieldPublic),
                     CORVANE_FIELD(customMaterial, corvane::kFieldPublic),
                     CORVANE_FIELD(useCount, corvane::kFieldPublic), CORVANE_FIELD(stencilValue, corvane::kFieldPublic),
                     CORVANE_FIELD(stencilOperation, corvane::kFieldPublic),
                     CORVANE_FIELD(compareFunction, corvane::kFieldPublic),
                     CORVANE_FIELD(readMask, corvane::kFieldPublic), CORVANE_FIELD(writeMask, corvane::kFieldPublic),
                     CORVANE_FIELD(alphaClip, corvane::kFieldPublic), CORVANE_FIELD(colorMask, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StencilMaterialCache, UISystemAssembly, "KestrumEngine.UI", "StencilMaterialCache",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Entries, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED("Add", static_cast<FullAdd>(&StencilMaterialCache::Add)),
                     CORVANE_METHOD_NAMED("Add", static_cast<ShortAdd>(&StencilMaterialCache::Add)),
                     CORVANE_METHOD_NAMED("Add", static_cast<ObsoleteAdd>(&StencilMaterialCache::Add))
                         .With(corvane::Attribute<System::ObsoleteAttribute>("Use Material.Add instead.")),
                     CORVANE_METHOD(Release), CORVANE_METHOD(DropAll))
