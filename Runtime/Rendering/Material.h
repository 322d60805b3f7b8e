#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/KestrumPropertySheet.h"
#include "Runtime/Shaders/ShaderClassID.h"

#include <cstdint>
#include <map>
#include <vector>

class GenericSlowGarbageCollector;
class SharedMaterialData;
class ShaderPropertySheet;
class Texture;
class ThreadSharedObject;
struct GlobalShaderState;
struct Matrix4x4f;
struct ShaderChannelAssignments;
namespace Vellumor
{
class Pass;
}

// Device objects a material keeps for one pass: four reference-counted objects, each with a word of
// its own, and the order in which they were last used.
struct MaterialPassCacheEntry
{
    struct Slot
    {
        ThreadSharedObject* object;
        uintptr_t word;
    };
    static constexpr int kSlotCount = 4;
    Slot slots[kSlotCount];
    uint8_t useOrder[kSlotCount];
};

// A shader with its property values and keywords. The authored face (shader, keywords, flags,
// queue, tag overrides, saved properties) is what is stored; the render face (SharedMaterialData)
// is built from the shader's defaults and the saved values on first use, copied on write and
// rebuilt or partly recomputed as setters mark it. Main thread only.
class Material : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 21;
    static constexpr char kClassName[] = "Material";
    typedef std::map<int32_t, int32_t> TagMap;

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    void Reset() override;
    size_t GetMemoryUsage() const override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A new run-time material of the shader (0: none), reset and awoken as created from code.
    static Material* CreateNew(int32_t shaderInstanceID, int32_t hideFlags);
    // A material named after the shader, built for it.
    static Material* CreateMaterial(Shader* shader, int32_t hideFlags);
    // A material with the source's shader, saved properties and settings.
    static Material* CreateMaterialCopy(const Material& source, int32_t hideFlags);
    // The material renderer-specific edits go to: the given one when it was made for the renderer,
    // else a new instance (" (Instance)") made for it.
    static Material* GetInstantiatedMaterial(Material* material, const Object& renderer);

    // The shader, or the error shader when the reference is empty or dead.
    Shader* GetShader() const;
    // The key that tells shadow-caster draws of this material apart: a hash of its shader's
    // shadow-caster pass with the material's keywords and values (0 without such a pass). Brings
    // the material up to date first; main thread.
    uint32_t GetShadowCasterStateKey();
    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    void SetShader(Shader* shader);
    int32_t GetPassCount() const;
    // Applies a pass of a subshader of the shader; both indices are checked, a bad one is logged.
    const ShaderChannelAssignments* SetPass(int32_t passIndex, GlobalShaderState& passContext,
                                            int32_t subShaderIndex = 0);
    // Applies the pass with this material's properties and keywords (the keywords OR-ed into the
    // context's for the call only). Null when nothing was applied.
    const ShaderChannelAssignments* ApplyPass(Vellumor::Pass& pass, GlobalShaderState& passContext, Shader* shader,
                                              int32_t passIndex);
    // The render face brought up to date with one reference for the caller, who releases it with
    // label Material.
    SharedMaterialData* AcquireSharedMaterialData();
    int32_t GetActualRenderQueue() const;
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }

    // -1 when the tag has no override.
    int32_t GetTagID(int32_t tagID) const;
    // An empty value removes the override.
    void SetTag(const char* name, const char* value);
    // A negative value removes the override.
    void SetTagID(int32_t tagID, int32_t valueID);
    const TagMap& GetTagOverrides() const { return m_TagOverrides; }

    void SetFloat(FastPropertyName name, float value);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetColorIndexed(FastPropertyName name, int component, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureScaleAndOffset(FastPropertyName name, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleOrOffsetComponent(FastPropertyName name, int component, float value);
    float GetFloat(FastPropertyName name);
    ColorRGBAf GetColor(FastPropertyName name);
    Texture* GetTexture(FastPropertyName name) const;
    // Scale in x, y and offset in z, w; (1, 1, 0, 0) when neither the sheet nor the saved
    // properties know the texture.
    Vector4f GetTextureScaleAndOffset(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    void EnableKeyword(const char* name);
    void DisableKeyword(const char* name);
    // The enabled keywords, sorted byte-wise.
    std::vector<CoreString> GetShaderKeywords() const;
    const CoreString& GetShaderKeywordString() const { return m_ShaderKeywords; }

    // Copies the other's saved properties, sheet and settings (not the shader).
    void CopyPropertiesFromMaterial(Material& other);
    // Copies keywords, custom queue, tag overrides and lightmap flags.
    void CopySettingsFromOther(Material& other);

    // The sheet for direct changes that reach neither the saved properties nor the state key.
    ShaderPropertySheet& GetWritableProperties();
    // Empties the sheet and marks the render face unbuilt.
    void ClearProperties();

    // Keeps the entry (taking over its objects' references) and links the material into the list
    // of materials with cached entries.
    void AddPassCacheEntry(const MaterialPassCacheEntry& entry);
    const dynamic_array<MaterialPassCacheEntry>& GetPassCache() const { return m_PassCache; }
    // Releases every cached object (label GfxDevice), resets the use order of each entry and
    // clears the changed flag of the render face.
    void ClearPassCaches();
    // Clears the pass caches of every listed material and empties the list; run whenever a shader
    // is replaced, destroyed or reloaded.
    static void ClearAllPassCaches();

    // Reports the shader and every saved texture to a collection of unused assets.
    void MarkDependencies(GenericSlowGarbageCollector& collector) const;

    // The render face as it is (null before first use); tests and render code read it.
    const SharedMaterialData* GetSharedMaterialData() const { return m_SharedData; }
    int32_t GetOwnerRendererID() const { return m_OwnerRendererID; }

    KestrumPropertySheet m_SavedProperties;
    uint32_t m_LightmapFlags = 5;

private:
    SharedMaterialData& GetSharedMaterialDataForChange();
    // Makes the render face this material's own before it changes.
    SharedMaterialData& UnshareMaterialData();
    bool NeedsBuild() const;
    // Builds when needed, recomputes a dirty state key and clears the pass caches after changes.
    void BringRenderFaceUpToDate();
    void BuildProperties();
    void UpdateStateKey();
    void MarkStateDirty();
    void MarkStateDirtyIfStateProperty(FastPropertyName name);
    // The setters' common steps before the sheet is written: build, unshare, mark changed.
    ShaderPropertySheet& PrepareSheetForSetter();
    void ApplyKeywordChange(const char* name, bool enable);
    // Releases the cached device objects and resets the use order.
    void ReleasePassCacheObjects();
    template<class TransferFunction>
    void TransferTags(TransferFunction& transfer);

    PPtr<Shader> m_Shader;
    CoreString m_ShaderKeywords;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRendererID = 0;
    TagMap m_TagOverrides;
    SharedMaterialData* m_SharedData = nullptr;
    dynamic_array<MaterialPassCacheEntry> m_PassCache;
    ListNode<Material> m_CacheListNode;
};

// The engine's default material: created on first use with no shader and hide flags 61, then
// cached until the class's clean-up forgets it.
Material* GetDefaultMaterial();
// A material of the "Standard" shader (the error shader when the name is unknown), hide flags 61.
Material* GetDefaultStandardMaterial();
// Installs the material's part in the collection of unused assets; the clean-up removes it.
void InitializeMaterialClass();
void CleanupMaterialClass();
