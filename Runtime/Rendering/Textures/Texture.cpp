/*
 * Implements what the texture kinds share, plus the process-wide settings that affect them all. A
 * changed setting is stored and then pushed through ApplySettings, which hands the sampling state,
 * dimension and active colour space to the device in one call. The global functions store their
 * new value first and then walk the textures, so that each one applies or uploads with the new
 * value in place. Uploading and unloading themselves are left to the kinds.
 */
#include "Runtime/Rendering/Textures/Texture.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"

namespace
{
// The limits of mode 2 and the largest level any device offers.
constexpr int32_t kForcedMinimumAniso = 9;
constexpr int32_t kMaximumAniso = 16;
constexpr int32_t kLeaveShadowSampling = 2;

// Main thread only.
int32_t s_AnisoMode = 1;
// These start as mode 1 would set them, so the initial mode and limits agree.
int32_t s_MinimumAniso = 1;
int32_t s_MaximumAniso = kMaximumAniso;
int32_t s_MasterTextureLimit = 0;

// The cast relies on the search returning only objects of Texture's class or classes derived from
// it. The function must not destroy textures, as the array holds plain pointers.
template<class Function>
void ForEachLoadedTexture(FoundObjectOrder order, Function function)
{
    dynamic_array<Object*> textures(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Texture::kClassID, textures, order);
    for (Object* object : textures)
        function(*static_cast<Texture*>(object));
}
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(AllocateTextureID()) {}

Texture::~Texture() = default;

// The map entry goes before the id is given back, so the map does not name this object under an id
// the device may hand out again. The member is then cleared, and without a device the id is simply
// dropped.
void Texture::CleanupBeforeDelete()
{
    TextureIDObjectMap::Erase(m_TexID);
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureID(m_TexID);
    m_TexID = TextureID();
    NamedObject::CleanupBeforeDelete();
}

void Texture::CheckConsistency()
{
    NamedObject::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

// The sampling settings and mip count are left as they are.
void Texture::Reset()
{
    NamedObject::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

bool Texture::IsCollectorLeaf() const
{
    return true;
}

int32_t Texture::GetDynamicClassID() const
{
    return kClassID;
}

int32_t Texture::GetShadowSamplingMode() const
{
    return kLeaveShadowSampling;
}

// The flag switches the id and the size together: the kind's own id with its data size, or the
// base id with its device size. The colour space is the stored one, even when rendering is not
// linear.
TextureBindingRecord Texture::GetBindingRecord(bool dataSize) const
{
    return TextureBindingRecord{dataSize ? GetTextureID() : GetBaseTextureID(),
                                GetDimension(),
                                dataSize ? GetDataWidth() : GetGLWidth(),
                                dataSize ? GetDataHeight() : GetGLHeight(),
                                GetTexelSizeX(),
                                GetTexelSizeY(),
                                GetStoredColorSpace(),
                                GetLightmapFormat()};
}

TextureID Texture::GetTextureID() const
{
    return m_TexID;
}

bool Texture::CanUseNonPowerOfTwoSize() const
{
    return false;
}

int32_t Texture::GetGLWidth() const
{
    return GetDataWidth();
}

int32_t Texture::GetGLHeight() const
{
    return GetDataHeight();
}

bool Texture::HasMipMap() const
{
    return m_MipCount > 1;
}

int32_t Texture::GetMipMapCount() const
{
    return m_MipCount;
}

// Must be called by hand after editing through the non-const GetSettings, which does not reach the
// device.
void Texture::ApplySettings()
{
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), HasMipMap(), GetActiveStoredColorSpace(),
                         GetShadowSamplingMode(), false);
}

bool Texture::HasReloadableData() const
{
    return true;
}

void Texture::SetFilterMode(int32_t mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int32_t level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetWrapMode(int32_t mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetLightmapFormat(int32_t value)
{
    if (m_LightmapFormat == value)
        return;
    m_LightmapFormat = value;
    ApplySettings();
}

// Outside linear rendering the device still receives 0, so the new value shows only once linear
// space is active.
void Texture::SetStoredColorSpace(int32_t value)
{
    if (m_ColorSpace == value)
        return;
    m_ColorSpace = value;
    ApplySettings();
}

// The manager is asked last, and only for a persistent object while a manager is installed.
bool Texture::CanReloadFromDisk() const
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return IsPersistent() && manager != nullptr && manager->IsObjectAvailable(GetInstanceID());
}

void Texture::SetTexelSize(float x, float y)
{
    m_TexelSizeX = x;
    m_TexelSizeY = y;
}

// A stored 1 reaches the device as 1 in linear space and as 0 otherwise.
int32_t Texture::GetActiveStoredColorSpace() const
{
    return GetActiveColorSpace() == ColorSpace::kLinear ? m_ColorSpace : 0;
}

// Loaded textures keep their old sampling until their settings are applied again, as
// SetAnisotropicFilteringMode does right after calling this.
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    s_MinimumAniso = minimum;
    s_MaximumAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > kMaximumAniso)
        ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = s_MinimumAniso;
    maximum = s_MaximumAniso;
}

void SetAnisotropicFilteringMode(int32_t mode, bool force)
{
    // Mode 1 is the initial mode, so a first call with 1 does nothing unless forced. Forcing also
    // restores a mode's limits after SetGlobalAnisoLimits was called directly.
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(kForcedMinimumAniso, kMaximumAniso);
    else
        SetGlobalAnisoLimits(1, kMaximumAniso);
    ForEachLoadedTexture(FoundObjectOrder::kUnsorted, [](Texture& texture) { texture.ApplySettings(); });
}

void SetMasterTextureLimit(int32_t limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the reload so that uploads asking for the limit get the new one.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    ForEachLoadedTexture(FoundObjectOrder::kUnsorted, [](Texture& texture) {
        // Textures that cannot restore their data would lose it when unloaded. Procedural ones are
        // left to the ProceduralMaterial reload below.
        if (texture.GetClassID() == ProceduralTexture::kClassID || !texture.HasReloadableData())
            return;
        texture.UnloadFromDevice(false);
        texture.UploadToDevice();
    });
    ProceduralMaterial::ReloadAll(true, true);
    // Texture sizes may have changed: sprites compute their coordinates again at their next awake.
    InvalidateAllSpriteUVs();
}

int32_t GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void ReloadAllTextures(bool unload, bool upload, bool forceUnloadAll)
{
    // Holds IDs, not pointers, because loading or unloading one texture may change which others
    // exist; an ID that no longer resolves gives null and is skipped.
    dynamic_array<int32_t> textures(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(Texture::kClassID, textures, FoundObjectOrder::kByInstanceID);
    for (int32_t instanceID : textures)
    {
        // Resolved again: the lookup loads a texture that is no longer in memory.
        Texture* texture = static_cast<Texture*>(InstanceIDToObject(instanceID));
        if (texture == nullptr || texture->GetClassID() == ProceduralTexture::kClassID)
            continue;
        // The two flags are independent, so a caller can unload everything in one call and upload
        // it in a later one.
        if (unload)
            texture->UnloadFromDevice(forceUnloadAll);
        if (upload)
            texture->UploadToDevice();
    }
    ProceduralMaterial::ReloadAll(unload, upload);
    InvalidateAllSpriteUVs();
}
