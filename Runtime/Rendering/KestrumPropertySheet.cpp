/*
 * Keeps float, colour and texture values by property name and exchanges them with serialized data
 * and with a ShaderPropertySheet. The live maps are ordered by name index, so each transfer goes
 * through a temporary map ordered by text, and reading registers the names again to rebuild the
 * live map. AddNewShaderProperties fills gaps from a shader's defaults, while
 * AssignDefinedPropertiesTo pushes the stored values out to a sheet. Gaps are filled without
 * overwriting, so existing entries win.
 */
#include "Runtime/Rendering/KestrumPropertySheet.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// A property name as stored: its text, never its index.
struct StoredPropertyName
{
    CoreString name;

    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
    }
    bool operator<(const StoredPropertyName& other) const { return name < other.name; }
};

template<class Value>
using StoredMap = std::map<StoredPropertyName, Value>;

// The map by name text (byte-wise order, the written order).
template<class Map>
StoredMap<typename Map::mapped_type> ToStored(const Map& map)
{
    StoredMap<typename Map::mapped_type> stored;
    for (const auto& entry : map)
        stored.emplace(StoredPropertyName{CoreString(entry.first.GetName())}, entry.second);
    return stored;
}

// Names are registered as they are read; a name read twice keeps its first value.
template<class Map>
void FromStored(const StoredMap<typename Map::mapped_type>& stored, Map& map)
{
    map.clear();
    for (const auto& entry : stored)
        map.emplace(FastPropertyName::Named(entry.first.name.c_str()), entry.second);
}

// Writers fill the temporary map first and leave the live one alone; readers start from an empty
// one and copy the result back. A remapper needs both steps, because it changes references in the
// temporary copy.
template<class TransferFunction, class Map>
void TransferNamedMap(TransferFunction& transfer, Map& map, const char* fieldName)
{
    StoredMap<typename Map::mapped_type> stored;
    if constexpr (!TransferFunction::kIsReading)
        stored = ToStored(map);
    transfer.Transfer(stored, fieldName);
    bool read = TransferFunction::kIsReading || TransferFunction::kIsRemapper;
    // A converting reader may not find the field in older data. The live map then keeps its
    // content instead of being replaced by the empty temporary one.
    if constexpr (TransferFunction::kIsConvertingReader)
        read = transfer.DidReadLastField();
    if (read)
        FromStored(stored, map);
}
}

template<class TransferFunction>
void KestrumTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

template<class TransferFunction>
void KestrumPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferNamedMap(transfer, m_TexEnvs, "m_TexEnvs");
    TransferNamedMap(transfer, m_Floats, "m_Floats");
    TransferNamedMap(transfer, m_Colors, "m_Colors");
}

// The Transfer templates are defined in this source file, so a transfer type used elsewhere must
// be instantiated here or the program will not link.
#define INSTANTIATE_PROPERTY_SHEET_TRANSFER(TransferFunction)                                                          \
    template void KestrumPropertySheet::Transfer<TransferFunction>(TransferFunction&);
INSTANTIATE_PROPERTY_SHEET_TRANSFER(StreamedWriter)
INSTANTIATE_PROPERTY_SHEET_TRANSFER(StreamedReader)
INSTANTIATE_PROPERTY_SHEET_TRANSFER(PPtrRemapper)
INSTANTIATE_PROPERTY_SHEET_TRANSFER(TypeTreeBuilder)
INSTANTIATE_PROPERTY_SHEET_TRANSFER(SwappedStreamedReader)
INSTANTIATE_PROPERTY_SHEET_TRANSFER(TypeTreeConvertingReader)
#undef INSTANTIATE_PROPERTY_SHEET_TRANSFER

bool KestrumPropertySheet::AddNewShaderProperties(const ShaderPropertySheet& defaults)
{
    bool added = false;
    // Entries of one kind occupy the indices from its bound up to, but not including, the bound of
    // the next kind. emplace leaves an existing entry alone and reports true in second only for a
    // real insertion.
    for (int i = defaults.GetKindBound(ShaderPropertySheet::kFloatKind);
         i < defaults.GetKindBound(ShaderPropertySheet::kFloatKind + 1); ++i)
        added |= m_Floats.emplace(defaults.GetNameAt(i), defaults.GetFloatAt(i)).second;
    for (int i = defaults.GetKindBound(ShaderPropertySheet::kVectorKind);
         i < defaults.GetKindBound(ShaderPropertySheet::kVectorKind + 1); ++i)
    {
        if ((defaults.GetFlagsAt(i) & ShaderPropertySheet::kDerivedFlag) != 0)
            continue;
        const Vector4f value = defaults.GetVectorAt(i);
        added |= m_Colors.emplace(defaults.GetNameAt(i), ColorRGBAf(value.x, value.y, value.z, value.w)).second;
    }
    for (int i = defaults.GetKindBound(ShaderPropertySheet::kTextureKind);
         i < defaults.GetKindBound(ShaderPropertySheet::kTextureKind + 1); ++i)
    {
        const FastPropertyName name = defaults.GetNameAt(i);
        if (m_TexEnvs.count(name) != 0)
            continue;
        const TexturePropertySlot slot = defaults.GetTextureSlotAtOffset(defaults.GetOffsetAt(i));
        // One vector packs both values: (2, 2, 0.5, 0) becomes scale (2, 2) and offset (0.5, 0).
        const Vector4f scaleOffset = defaults.GetScaleAndOffset(slot.scaleOffsetOffset);
        KestrumTexEnv entry;
        entry.m_Scale = Vector2f(scaleOffset.x, scaleOffset.y);
        entry.m_Offset = Vector2f(scaleOffset.z, scaleOffset.w);
        m_TexEnvs.emplace(name, entry);
        added = true;
    }
    return added;
}

void KestrumPropertySheet::AssignDefinedPropertiesTo(ShaderPropertySheet& sheet) const
{
    for (const auto& entry : m_Floats)
    {
        // A negative offset means the sheet has no such name in this kind. The value is skipped
        // but stays in the map, ready for a sheet that does have it.
        if (sheet.FindFloatOffset(entry.first) >= 0)
            sheet.SetFloat(entry.first, entry.second, 0);
    }
    for (const auto& entry : m_Colors)
    {
        if (sheet.FindVectorOffset(entry.first) >= 0)
        {
            const ColorRGBAf& c = entry.second;
            sheet.SetVector(entry.first, Vector4f(c.r, c.g, c.b, c.a), 0);
        }
    }
    for (const auto& entry : m_TexEnvs)
    {
        if (sheet.FindTextureOffset(entry.first) >= 0)
            sheet.SetTextureWithScaleAndOffset(entry.first, entry.second.m_Texture.Deref(), entry.second.m_Scale,
                                               entry.second.m_Offset);
    }
}

// std::map::insert skips keys already present, so this sheet's own values take precedence.
void KestrumPropertySheet::AddMissingFrom(const KestrumPropertySheet& other)
{
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
}

void KestrumPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}
