/*
 * Resolves property names to values for drawing and reports through *source where each value came
 * from. The ShaderPropertyLookup functions do the work: they try the device's built-in block where
 * the kind has one, then the material sheet, then the global sheet, and end in a default, so their
 * pointer results are not null. SheetPropertySource forwards its two sheets to them, while
 * ShaderPropertySheet forwards itself as the material sheet with no global one. The pointers lead
 * straight into the device's block, a sheet's value bytes or a shared default, so a caller must
 * not keep them past a change to that owner.
 */
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// The defaults are handed out by address, so they need static storage and must stay constant:
// every failed lookup shares them.
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const int32_t kZeroHandle = 0;

// Built on the first call, so a lookup made while other static objects are still being constructed
// finds it ready.
const Matrix4x4f& IdentityMatrix()
{
    static const Matrix4x4f identity = [] {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        return matrix;
    }();
    return identity;
}

// The position within the table of the name's kind; it is not checked against the table's length
// here.
uint32_t BuiltinPosition(FastPropertyName name)
{
    return static_cast<uint32_t>(name.index) & FastPropertyName::kPositionMask;
}

// The current device's built-in block when the name is a built-in of the kind whose table holds
// its position; null otherwise.
const BuiltinShaderParamValues* BuiltinBlockFor(FastPropertyName name, uint32_t kindBits, int tableSize)
{
    // Each kind has its own table, so without the kind test the position of a vector name would be
    // read as a place in the matrix table.
    if (!name.IsBuiltin() || (static_cast<uint32_t>(name.index) & FastPropertyName::kKindMask) != kindBits)
        return nullptr;
    // The limit comes from the caller and must belong to the same kind as kindBits, since the
    // getters are then called with this position.
    if (BuiltinPosition(name) >= static_cast<uint32_t>(tableSize))
        return nullptr;
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// The first non-null answer of the visit over the material sheet, then the global sheet; each
// sheet that exists is visited with the source kind it stands for.
template<class T, class Visit>
const T* FirstFromSheets(const ShaderPropertySheet* material, const ShaderPropertySheet* global, Visit visit)
{
    // A null answer from the material lets the global sheet try, so the visitor decides what
    // counts as an answer: FindInSheets takes any entry, while FindBuffer turns down a zero
    // handle.
    if (material != nullptr)
    {
        if (const T* found = visit(*material, kPropertySourceMaterialSheet))
            return found;
    }
    return global != nullptr ? visit(*global, kPropertySourceGlobalSheet) : nullptr;
}

// The value of the name in the first sheet that has it, with its source; null when neither has.
template<class T>
const T* FindInSheets(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                      ShaderPropertySheet::Kind kind, FastPropertyName name, PropertySource* source)
{
    // T must be the type stored under the kind, because the value bytes are simply reinterpreted
    // as T.
    return FirstFromSheets<T>(material, global,
                              [&](const ShaderPropertySheet& sheet, PropertySourceKind sourceKind) -> const T* {
                                  // This is a byte offset into the sheet's values, not a property
                                  // index, and the source tag carries the same number.
                                  const int offset = sheet.FindValueOffset(kind, name);
                                  if (offset < 0)
                                      return nullptr;
                                  *source = MakePropertySource(sourceKind, static_cast<uint32_t>(offset));
                                  return reinterpret_cast<const T*>(sheet.GetValueData(offset));
                              });
}

// A texture ID of 0 means no texture, whatever dimension the record gives, so even a request for
// any dimension refuses it.
bool HasTextureOfDimension(const BuiltinTexEnvValue& record, int32_t requiredDimension)
{
    return record.textureID != 0 &&
           (requiredDimension == kTexDimAny || record.dimension == static_cast<uint32_t>(requiredDimension));
}

// The built-in texture record of the name when it holds a texture of the dimension.
const BuiltinTexEnvValue* BuiltinTexture(FastPropertyName name, int32_t requiredDimension, PropertySource* source)
{
    const BuiltinShaderParamValues* block =
        BuiltinBlockFor(name, FastPropertyName::kBuiltinTexEnvBits, kBuiltinTexEnvParamCount);
    if (block == nullptr)
        return nullptr;
    // The position is already known to lie inside the table, as BuiltinBlockFor returned a block.
    // *source is written only once the record is accepted, so a refusal leaves the caller's value
    // alone.
    const BuiltinTexEnvValue& record = block->GetTexEnvParam(static_cast<int>(BuiltinPosition(name)));
    if (!HasTextureOfDimension(record, requiredDimension))
        return nullptr;
    *source = MakePropertySource(kPropertySourceBuiltin, BuiltinPosition(name));
    return &record;
}
}

namespace ShaderPropertyLookup
{
// Returns a copy rather than a pointer, so the result outlives later changes to the sheets.
float FindFloat(const ShaderPropertySheet* material, const ShaderPropertySheet* global, FastPropertyName name,
                PropertySource* source)
{
    // A name that was never set gets its own tag, which keeps it apart from a real name that no
    // sheet holds.
    if (name.index == FastPropertyName::kNotInitialized)
    {
        *source = MakePropertySource(kPropertySourceNoName, 0xFFFFFFFFu);
        return 0.0f;
    }
    if (name.IsBuiltin())
    {
        // A built-in of any kind reads the first component of the vector at its position.
        const GfxDevice* device = GetGfxDevice();
        const uint32_t position = BuiltinPosition(name);
        // The limit is that of the vector table for every kind of name, as the read below goes
        // there: a matrix name at position 2 yields x of vector 2. BuiltinBlockFor cannot serve
        // here because it refuses other kinds.
        if (device == nullptr || position >= static_cast<uint32_t>(kBuiltinVectorParamCount))
        {
            *source = kPropertySourceNotFound;
            return 0.0f;
        }
        *source = MakePropertySource(kPropertySourceBuiltin, position);
        return device->GetBuiltinParamValues().GetVectorParam(static_cast<int>(position)).x;
    }
    if (const float* value = FindInSheets<float>(material, global, ShaderPropertySheet::kFloatKind, name, source))
        return *value;
    *source = kPropertySourceNotFound;
    return 0.0f;
}

// A built-in name is settled by the device's block alone. If it is of another kind or out of range
// the answer is the zero vector, and the sheets are not searched.
const Vector4f* FindVector(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                           FastPropertyName name, PropertySource* source)
{
    if (name.index == FastPropertyName::kNotInitialized)
    {
        *source = MakePropertySource(kPropertySourceNoName, 0xFFFFFFFFu);
        return &kZeroVector;
    }
    if (name.IsBuiltin())
    {
        const BuiltinShaderParamValues* block =
            BuiltinBlockFor(name, FastPropertyName::kBuiltinVectorBits, kBuiltinVectorParamCount);
        if (block == nullptr)
        {
            *source = kPropertySourceNotFound;
            return &kZeroVector;
        }
        *source = MakePropertySource(kPropertySourceBuiltin, BuiltinPosition(name));
        return &block->GetVectorParam(static_cast<int>(BuiltinPosition(name)));
    }
    if (const Vector4f* value =
            FindInSheets<Vector4f>(material, global, ShaderPropertySheet::kVectorKind, name, source))
        return value;
    *source = kPropertySourceNotFound;
    return &kZeroVector;
}

// Works as FindVector does, but falls back to the identity, so a matrix nobody set leaves what it
// multiplies unchanged.
const Matrix4x4f* FindMatrix(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                             FastPropertyName name, PropertySource* source)
{
    if (name.index == FastPropertyName::kNotInitialized)
    {
        *source = MakePropertySource(kPropertySourceNoName, 0xFFFFFFFFu);
        return &IdentityMatrix();
    }
    if (name.IsBuiltin())
    {
        const BuiltinShaderParamValues* block =
            BuiltinBlockFor(name, FastPropertyName::kBuiltinMatrixBits, kBuiltinMatrixParamCount);
        if (block == nullptr)
        {
            *source = kPropertySourceNotFound;
            return &IdentityMatrix();
        }
        *source = MakePropertySource(kPropertySourceBuiltin, BuiltinPosition(name));
        return &block->GetMatrixParam(static_cast<int>(BuiltinPosition(name)));
    }
    if (const Matrix4x4f* value =
            FindInSheets<Matrix4x4f>(material, global, ShaderPropertySheet::kMatrixKind, name, source))
        return value;
    *source = kPropertySourceNotFound;
    return &IdentityMatrix();
}

// Unlike the other kinds, a built-in name without a fitting texture still goes on to the sheets.
// Within a sheet, an entry whose own texture does not fit may answer with its default texture. For
// example, a material entry with ID 0 whose default name is a built-in of the right dimension wins
// with the source kPropertySourceBuiltin, and the global sheet is not asked; if that default does
// not fit either, the global sheet gets its turn.
const BuiltinTexEnvValue* FindTexture(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                                      FastPropertyName name, int32_t requiredDimension, PropertySource* source)
{
    // An unset name skips the search and ends as kPropertySourceNotFound, not as
    // kPropertySourceNoName like the other kinds.
    if (name.index != FastPropertyName::kNotInitialized)
    {
        if (const BuiltinTexEnvValue* builtin = BuiltinTexture(name, requiredDimension, source))
            return builtin;
        // Collects the source inside the visitor, where either the entry or its default texture
        // may set it; the caller's value is written once a record is settled.
        PropertySource found = kPropertySourceNotFound;
        const BuiltinTexEnvValue* record = FirstFromSheets<BuiltinTexEnvValue>(
            material, global,
            [&](const ShaderPropertySheet& sheet, PropertySourceKind kind) -> const BuiltinTexEnvValue* {
                const int offset = sheet.FindValueOffset(ShaderPropertySheet::kTextureKind, name);
                if (offset < 0)
                    return nullptr;
                const auto* entry = reinterpret_cast<const BuiltinTexEnvValue*>(sheet.GetValueData(offset));
                if (HasTextureOfDimension(*entry, requiredDimension))
                {
                    found = MakePropertySource(kind, static_cast<uint32_t>(offset));
                    return entry;
                }
                // An entry without such a texture stands for its default texture.
                return BuiltinTexture(FastPropertyName(entry->defaultTextureName), requiredDimension, &found);
            });
        if (record != nullptr)
        {
            *source = found;
            return record;
        }
    }
    *source = kPropertySourceNotFound;
    // Chosen by the required dimension, so even the last resort matches the kind of texture asked
    // for.
    return &GetDefaultTextureEnv(requiredDimension);
}

// A material entry with handle 0 does not hide the global sheet: with 0 in the material and 7 in
// the global sheet the answer is 7, with the global sheet as its source.
const int32_t* FindBuffer(const ShaderPropertySheet* material, const ShaderPropertySheet* global, FastPropertyName name,
                          PropertySource* source)
{
    if (name.index == FastPropertyName::kNotInitialized)
    {
        *source = MakePropertySource(kPropertySourceNoName, 0xFFFFFFFFu);
        return &kZeroHandle;
    }
    const int32_t* handle = FirstFromSheets<int32_t>(
        material, global, [&](const ShaderPropertySheet& sheet, PropertySourceKind kind) -> const int32_t* {
            const int offset = sheet.FindValueOffset(ShaderPropertySheet::kHandleKind, name);
            if (offset < 0)
                return nullptr;
            const auto* value = reinterpret_cast<const int32_t*>(sheet.GetValueData(offset));
            if (*value == 0)
                return nullptr;
            *source = MakePropertySource(kind, static_cast<uint32_t>(offset));
            return value;
        });
    if (handle != nullptr)
        return handle;
    *source = kPropertySourceNotFound;
    return &kZeroHandle;
}
}

// The members of this class add no rules of their own to the lookup; the order of the sheets is
// fixed by the order of these arguments.
float SheetPropertySource::FindFloat(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindFloat(m_Material, m_Global, name, source);
}

const Vector4f* SheetPropertySource::FindVector(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindVector(m_Material, m_Global, name, source);
}

const Matrix4x4f* SheetPropertySource::FindMatrix(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindMatrix(m_Material, m_Global, name, source);
}

const BuiltinTexEnvValue* SheetPropertySource::FindTexture(FastPropertyName name, int32_t requiredDimension,
                                                           PropertySource* source) const
{
    return ShaderPropertyLookup::FindTexture(m_Material, m_Global, name, requiredDimension, source);
}

const int32_t* SheetPropertySource::FindBuffer(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindBuffer(m_Material, m_Global, name, source);
}

// Reads only what the sheets store, without built-ins or defaults, so null is a possible answer.
// Any entry counts: a zero buffer handle in the material is returned here, although FindBuffer
// would pass over it.
const uint8_t* SheetPropertySource::FindHeld(Kind kind, FastPropertyName name) const
{
    const uint8_t* held = m_Material != nullptr ? m_Material->FindHeld(kind, name) : nullptr;
    if (held == nullptr && m_Global != nullptr)
        held = m_Global->FindHeld(kind, name);
    return held;
}

// The sheet stands in the material's place, so a value found in it is tagged
// kPropertySourceMaterialSheet, whatever the sheet is used for.
float ShaderPropertySheet::FindFloat(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindFloat(this, nullptr, name, source);
}

const Vector4f* ShaderPropertySheet::FindVector(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindVector(this, nullptr, name, source);
}

const Matrix4x4f* ShaderPropertySheet::FindMatrix(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindMatrix(this, nullptr, name, source);
}

const BuiltinTexEnvValue* ShaderPropertySheet::FindTexture(FastPropertyName name, int32_t requiredDimension,
                                                           PropertySource* source) const
{
    return ShaderPropertyLookup::FindTexture(this, nullptr, name, requiredDimension, source);
}

const int32_t* ShaderPropertySheet::FindBuffer(FastPropertyName name, PropertySource* source) const
{
    return ShaderPropertyLookup::FindBuffer(this, nullptr, name, source);
}

// With ID and dimension 0 the record fails HasTextureOfDimension, which makes FindTexture follow
// the default name until a texture is assigned. Only these four fields are written; the others
// keep what the caller put there.
void InitTexturePropertyValue(BuiltinTexEnvValue& record, int32_t declaredDimension, const char* defaultTextureName)
{
    record.textureID = 0;
    record.dimension = 0;
    record.declaredDimension = static_cast<uint32_t>(declaredDimension);
    FastPropertyName name;
    name.Init(defaultTextureName);
    // The index alone is kept, and FindTexture rebuilds the name from it.
    record.defaultTextureName = name.index;
}
