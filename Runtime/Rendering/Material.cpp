/*
 * Creates materials and keeps two sides in step: the saved properties, shader reference and
 * keywords of the object, and the reference-counted SharedMaterialData that rendering reads.
 * BuildProperties fills the shared sheet from shader defaults and saved values, and UpdateStateKey
 * derives the hashes from it. BringRenderFaceUpToDate runs the steps that are due before a pass is
 * applied or a snapshot is handed out. Changes to the shared data go through UnshareMaterialData,
 * so that a snapshot held elsewhere stays as it was. Materials with pass cache entries are linked
 * in one list, through which a shader change empties their caches.
 */
#include "Runtime/Rendering/Material.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/SharedMaterialData.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Serialization/Lifetime/GenericSlowGarbageCollector.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderChangeCallbacks.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kAwakeFromCode = 4;
// Hidden, not saved and not unloaded with the scene.
constexpr int32_t kDefaultMaterialHideFlags = 61;
constexpr int32_t kDefaultRenderQueue = 2000;

// Instance IDs instead of pointers, so that a default material destroyed in the meantime is
// noticed at the lookup and made again.
int32_t s_DefaultMaterial = 0;
int32_t s_DefaultStandardMaterial = 0;

// Materials whose pass caches hold entries. Main thread.
List<Material>& CachedMaterials()
{
    // Made on first use, so the list exists for its first caller whatever the order of static
    // initialisation.
    static List<Material> materials;
    return materials;
}

// A changed shader empties every pass cache; registered before main (the layers are linked whole).
[[maybe_unused]] const bool s_ShaderChangesRegistered =
    GetShaderChangeCallbacks().Register(&Material::ClearAllPassCaches);

int32_t RenderTypeTag()
{
    return ShaderTagRegistry::GetTagID("RenderType");
}

const ShaderPropertySheet* GlobalSheet()
{
    const GlobalShaderState* global = GetGlobalShaderStatePointer();
    return global != nullptr ? &global->properties : nullptr;
}

bool Contains(const dynamic_array<int32_t>& names, int32_t name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Puts the keywords of the pass context back however the pass application ends.
class KeywordRestore
{
public:
    // Saves the keywords by value, so the guard has to be made before the material's keywords are
    // merged in, and the context has to outlive it.
    explicit KeywordRestore(GlobalShaderState& context) : m_Context(context), m_Saved(context.keywords) {}
    ~KeywordRestore() { m_Context.keywords = m_Saved; }
    KeywordRestore(const KeywordRestore&) = delete;
    KeywordRestore& operator=(const KeywordRestore&) = delete;

private:
    GlobalShaderState& m_Context;
    ShaderKeywordMask m_Saved;
};
}

Material::Material(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_PassCache(MemoryLabel::Material),
      m_CacheListNode(this)
{
}

Material::~Material()
{
    // CleanupBeforeDelete leaves the cached pass objects alone, so their references are given back
    // here.
    ReleasePassCacheObjects();
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::Material);
}

void Material::CleanupBeforeDelete()
{
    // Render nodes that still hold the render face keep their snapshot until they release it.
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::Material);
    // Without the null, the destructor would release the same reference a second time.
    m_SharedData = nullptr;
    // Unlinked so that ClearAllPassCaches cannot reach a material that is going away.
    m_CacheListNode.RemoveFromList();
    Super::CleanupBeforeDelete();
}

int32_t Material::GetDynamicClassID() const
{
    return kClassID;
}

size_t Material::GetMemoryUsage() const
{
    size_t size = Super::GetMemoryUsage();
    if (m_SharedData != nullptr && m_SharedData->propertiesBuilt)
        size += sizeof(ShaderPropertySheet) + m_SharedData->properties.GetFlattenedSize();
    return size;
}

Material* Material::CreateNew(int32_t shaderInstanceID, int32_t hideFlags)
{
    Material* material =
        static_cast<Material*>(ClassRegistry::Produce(kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    // Set before Reset, which resolves the shader and builds the properties from it.
    material->m_Shader.SetInstanceID(shaderInstanceID);
    material->Reset();
    material->AwakeFromLoad(kAwakeFromCode);
    return material;
}

Material* Material::CreateMaterial(Shader* shader, int32_t hideFlags)
{
    // A null shader gives ID 0; BuildProperties then falls back to the error shader through
    // GetShader.
    Material* material = CreateNew(shader != nullptr ? shader->GetInstanceID() : 0, hideFlags);
    if (material == nullptr)
        return nullptr;
    if (shader != nullptr)
        material->SetName(shader->GetName());
    material->UnshareMaterialData().shader = shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, int32_t hideFlags)
{
    Material* material = CreateNew(source.m_Shader.GetInstanceID(), hideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName(source.GetName());
    // The new material already holds the shader's defaults: the source's saved values replace
    // them, and the defaults stay only where the source has no value.
    KestrumPropertySheet copied = source.m_SavedProperties;
    copied.AddMissingFrom(material->m_SavedProperties);
    material->m_SavedProperties = copied;
    // CreateNew built the sheet from the shader's defaults alone, so it is built again with the
    // merged values.
    material->BuildProperties();
    material->CopySettingsFromOther(const_cast<Material&>(source));
    return material;
}

// Gives a renderer a material of its own. A null material stands for the default standard one, and
// the result is null when there is no source or the copy cannot be made.
Material* Material::GetInstantiatedMaterial(Material* material, const Object& renderer)
{
    Material* source = material != nullptr ? material : GetDefaultStandardMaterial();
    if (source == nullptr)
        return nullptr;
    // Repeated calls do not stack up copies: the instance made for renderer 42 comes back
    // unchanged for 42, while renderer 43 gets a new one.
    if (source->m_OwnerRendererID == renderer.GetInstanceID())
        return source;
    // Built before copying, so that the instance receives finished values and keys.
    if (source->NeedsBuild())
        source->BuildProperties();
    // A procedural material's copy keeps its graph and textures.
    Material* instance = source->GetClassID() == ProceduralMaterial::kClassID
                             ? static_cast<ProceduralMaterial*>(source)->Clone()
                             : CreateNew(source->m_Shader.GetInstanceID(), 0);
    if (instance == nullptr)
        return nullptr;
    instance->m_Shader = source->m_Shader;
    instance->SetName((std::string(source->GetName()) + " (Instance)").c_str());
    instance->m_OwnerRendererID = renderer.GetInstanceID();
    // The data the instance got while being created is dropped and replaced by a copy of the
    // source's. If the source has none, the instance stays without until BringRenderFaceUpToDate
    // makes it.
    if (instance->m_SharedData != nullptr)
        instance->m_SharedData->Release(MemoryLabel::Material);
    instance->m_SharedData = nullptr;
    if (source->m_SharedData != nullptr)
        instance->m_SharedData = KS_NEW_ALIGNED(SharedMaterialData, MemoryLabel::Material, 16)(*source->m_SharedData);
    instance->CopySettingsFromOther(*source);
    // Keeps the saved values in line with the copied sheet, so that a later rebuild of the
    // instance starts from the source's values.
    instance->m_SavedProperties = source->m_SavedProperties;
    return instance;
}

void Material::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // Parsed before BuildProperties, which ends in UpdateStateKey and hashes the shadow caster
    // with this mask.
    UnshareMaterialData().keywordMask = ParseShaderKeywords(m_ShaderKeywords);
    ClearProperties();
    BuildProperties();
}

void Material::Reset()
{
    Super::Reset();
    Shader* shader = m_Shader.Deref();
    // -1 means no override: GetActualRenderQueue then asks the shader.
    m_CustomRenderQueue = -1;
    m_TagOverrides.erase(RenderTypeTag());
    ClearProperties();
    m_SavedProperties.Clear();
    UnshareMaterialData().shader = shader;
    // A material being read takes its values from the file; its awake builds it.
    if (IsPersistent() || (shader == nullptr && GetErrorShader() == nullptr))
        return;
    UnshareMaterialData().keywordMask = ParseShaderKeywords(m_ShaderKeywords);
    BuildProperties();
}

// Makes the data when there is none, but does not separate it from other holders. Code that writes
// uses UnshareMaterialData instead.
SharedMaterialData& Material::GetSharedMaterialDataForChange()
{
    if (m_SharedData == nullptr)
        m_SharedData = KS_NEW_ALIGNED(SharedMaterialData, MemoryLabel::Material, 16)();
    return *m_SharedData;
}

// The reference is good for writing only until the next snapshot is handed out: after
// AcquireSharedMaterialData, a write needs a fresh call.
SharedMaterialData& Material::UnshareMaterialData()
{
    GetSharedMaterialDataForChange();
    return *MakeThreadSharedObjectUnique(m_SharedData, MemoryLabel::Material);
}

bool Material::NeedsBuild() const
{
    // Data without a shader counts as unbuilt even when its sheet is marked as built.
    return m_SharedData == nullptr || !m_SharedData->propertiesBuilt || m_SharedData->shader == nullptr;
}

void Material::BuildProperties()
{
    Shader* shader = GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Nothing is marked as built here, so a material whose shader is not ready yet is tried again
    // at the next BringRenderFaceUpToDate.
    if (runtime == nullptr)
        return;
    SharedMaterialData& data = UnshareMaterialData();
    if (const ShaderPropertySheet* defaults = runtime->GetDefaultProperties())
    {
        data.properties.CopyFrom(*defaults);
        m_SavedProperties.AddNewShaderProperties(*defaults);
    }
    else
    {
        data.properties.Clear(false);
    }
    // Saved values go over the defaults: a default of 1.0 with a saved 0.3 ends as 0.3. In the
    // other order the defaults would win.
    m_SavedProperties.AssignDefinedPropertiesTo(data.properties);
    data.shader = shader;
    // Set before UpdateStateKey, which returns with zero keys while the sheet is not marked as
    // built.
    data.propertiesBuilt = true;
    UpdateStateKey();
}

void Material::UpdateStateKey()
{
    SharedMaterialData& data = UnshareMaterialData();
    // The flag and both keys are reset before the early return, so a material without a usable
    // shader ends with keys of 0 and is not worked on again until something marks it.
    data.stateKeyDirty = false;
    data.shadowCasterHash = 0;
    data.stateKey = 0;
    Shader* shader = m_Shader.Deref();
    Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || !data.propertiesBuilt)
        return;
    const ShaderPropertySheet* global = GlobalSheet();
    if (Vellumor::Pass* caster = shader->GetShadowCasterPass())
        data.shadowCasterHash = caster->ComputeShadowCasterHash(data.keywordMask, &data.properties, global);
    data.stateKey = Vellumor::ShaderState::ComputeStateKey(runtime->statePropertyNames, &data.properties, global);
    // ApplyPass later hands the pass just the key and the sheet, so the state objects for the key
    // are created as soon as it is known.
    runtime->CreateStateObjectsForKey(data.stateKey, &data.properties, global);
}

void Material::MarkStateDirty()
{
    // Without shared data there is nothing to mark: the first build computes the key anyway.
    if (m_SharedData != nullptr)
        UnshareMaterialData().stateKeyDirty = true;
}

void Material::MarkStateDirtyIfStateProperty(FastPropertyName name)
{
    Shader* shader = m_Shader.Deref();
    // An unbuilt sheet needs no mark, since BuildProperties ends by computing the keys.
    if (shader == nullptr || m_SharedData == nullptr || !m_SharedData->propertiesBuilt)
        return;
    SharedMaterialData& data = UnshareMaterialData();
    data.shader = shader;
    const Vellumor::Pass* caster = shader->GetShadowCasterPass();
    const Vellumor::RuntimeShader* runtime = shader->GetRuntimeShader();
    // Only properties that feed one of the two hashes make them stale. A change to a property in
    // neither list leaves the keys alone and saves the recomputation.
    if ((caster != nullptr && Contains(caster->extraPropertyNames, name.index)) ||
        (runtime != nullptr && Contains(runtime->statePropertyNames, name.index)))
        data.stateKeyDirty = true;
}

Shader* Material::GetShader() const
{
    Shader* shader = m_Shader.Deref();
    return shader != nullptr ? shader : GetErrorShader();
}

void Material::SetShader(Shader* shader)
{
    // Saved values are not cleared on a change of shader; BuildProperties lays them over the new
    // shader's defaults.
    m_Shader.SetInstanceID(shader != nullptr ? shader->GetInstanceID() : 0);
    BuildProperties();
    // The queue override and the RenderType override do not carry over to the new shader.
    m_CustomRenderQueue = -1;
    m_TagOverrides.erase(RenderTypeTag());
    ClearPassCaches();
}

int32_t Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // An active subshader of -1 or past the end counts as no passes.
    if (runtime == nullptr || runtime->activeSubShader < 0 || runtime->activeSubShader >= runtime->GetSubShaderCount())
        return 0;
    return runtime->GetSubShader(runtime->activeSubShader).GetPassCount();
}

const ShaderChannelAssignments* Material::SetPass(int32_t passIndex, GlobalShaderState& passContext,
                                                  int32_t subShaderIndex)
{
    Shader* shader = GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const bool subShaderExists =
        runtime != nullptr && subShaderIndex >= 0 && subShaderIndex < runtime->GetSubShaderCount();
    // The subshader is tested first because the pass count is read through it. With two passes,
    // indices 0 and 1 are accepted.
    if (!subShaderExists || passIndex < 0 || passIndex >= runtime->GetSubShader(subShaderIndex).GetPassCount())
    {
        ErrorStringF(GetInstanceID(), "Material '%s' has no pass %d in subshader %d of its shader", GetName(),
                     passIndex, subShaderIndex);
        return nullptr;
    }
    return ApplyPass(*runtime->GetSubShader(subShaderIndex).GetPass(passIndex), passContext, shader, passIndex);
}

const ShaderChannelAssignments* Material::ApplyPass(Vellumor::Pass& pass, GlobalShaderState& passContext,
                                                    Shader* shader, int32_t)
{
    // Made before the merge below, so the context leaves with the keywords it came with.
    const KeywordRestore restore(passContext);
    // Read before BringRenderFaceUpToDate, which may put another object into m_SharedData. The
    // merge only adds: context bits 0101 and material bits 0010 give 0111, so a keyword already on
    // in the context stays on.
    const ShaderKeywordMask& own = GetSharedMaterialDataForChange().keywordMask;
    passContext.keywords.words[0] |= own.words[0];
    passContext.keywords.words[1] |= own.words[1];
    BringRenderFaceUpToDate();
    if (GfxDevice* device = GetGfxDevice())
        device->AddSetPassCall();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // m_SharedData is not null here, since BringRenderFaceUpToDate creates it when missing.
    return pass.Apply(m_SharedData->stateKey, &m_SharedData->properties, passContext, runtime);
}

uint32_t Material::GetShadowCasterStateKey()
{
    BringRenderFaceUpToDate();
    return m_SharedData != nullptr ? m_SharedData->shadowCasterHash : 0;
}

// The order saves work: a build already refreshes the keys and clears their dirty flag, so the
// second step runs only for data built earlier. The pass caches come last and are emptied when the
// properties were cleared since the last time.
void Material::BringRenderFaceUpToDate()
{
    GetSharedMaterialDataForChange();
    if (NeedsBuild())
        BuildProperties();
    if (m_SharedData->stateKeyDirty)
        UpdateStateKey();
    if (m_SharedData->propertiesChanged)
        ClearPassCaches();
}

SharedMaterialData* Material::AcquireSharedMaterialData()
{
    BringRenderFaceUpToDate();
    // This reference belongs to the caller, who gives it back with Release and the Material label.
    // The material keeps its own.
    m_SharedData->AddRef();
    return m_SharedData;
}

int32_t Material::GetActualRenderQueue() const
{
    // An override of 0 counts as well; only negative values fall through to the shader's queue, or
    // to 2000 without a runtime shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* shader = GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->queue : kDefaultRenderQueue;
}

// Clears just the shared sheet. The saved values stay, so BuildProperties can fill it again, and
// the changed mark has the pass caches emptied at the next BringRenderFaceUpToDate.
void Material::ClearProperties()
{
    SharedMaterialData& data = UnshareMaterialData();
    data.properties.Clear(false);
    data.propertiesBuilt = false;
    data.propertiesChanged = true;
}

void Material::AddPassCacheEntry(const MaterialPassCacheEntry& entry)
{
    // The cache holds a reference for each object in the entry's slots, which
    // ReleasePassCacheObjects gives back.
    m_PassCache.push_back(entry);
    // A material is linked once, with its first entry; later entries find the node in the list.
    if (!m_CacheListNode.IsInList())
        CachedMaterials().push_back(m_CacheListNode);
}

void Material::ReleasePassCacheObjects()
{
    for (MaterialPassCacheEntry& entry : m_PassCache)
    {
        for (int slot = 0; slot < MaterialPassCacheEntry::kSlotCount; ++slot)
        {
            if (entry.slots[slot].object != nullptr)
                entry.slots[slot].object->Release(MemoryLabel::GfxDevice);
            // Entries stay in the array with empty slots, so releasing again finds nothing to
            // release twice.
            entry.slots[slot] = MaterialPassCacheEntry::Slot{nullptr, 0};
            // Counts down from the last slot: four slots would give 3, 2, 1, 0.
            entry.useOrder[slot] = static_cast<uint8_t>(MaterialPassCacheEntry::kSlotCount - 1 - slot);
        }
    }
}

void Material::ClearPassCaches()
{
    ReleasePassCacheObjects();
    // Without this reset, BringRenderFaceUpToDate would empty the caches at every call.
    if (m_SharedData != nullptr)
        UnshareMaterialData().propertiesChanged = false;
}

void Material::ClearAllPassCaches()
{
    List<Material>& materials = CachedMaterials();
    while (!materials.empty())
    {
        ListNode<Material>& first = materials.front();
        first.GetData()->ClearPassCaches();
        // ClearPassCaches does not unlink the material, so this is what ends the loop. The
        // material is linked again with its next cache entry.
        first.RemoveFromList();
    }
}

Material* GetDefaultMaterial()
{
    if (Material* cached = static_cast<Material*>(InstanceIDToObject(s_DefaultMaterial)))
        return cached;
    Material* material = Material::CreateNew(0, kDefaultMaterialHideFlags);
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* GetDefaultStandardMaterial()
{
    if (Material* cached = static_cast<Material*>(InstanceIDToObject(s_DefaultStandardMaterial)))
        return cached;
    const ScriptMapper* mapper = GetScriptMapper();
    // Without a script mapper or a Standard shader, the material is made with the error shader.
    Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
    Material* material =
        Material::CreateMaterial(shader != nullptr ? shader : GetErrorShader(), kDefaultMaterialHideFlags);
    s_DefaultStandardMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Reports the shader and the saved textures to the collector as in use by this material. Materials
// refer to them by instance ID, so the IDs are what is marked.
void Material::MarkDependencies(GenericSlowGarbageCollector& collector) const
{
    MarkInstanceID(m_Shader.GetInstanceID(), collector);
    for (const auto& [name, texEnv] : m_SavedProperties.m_TexEnvs)
        MarkInstanceID(texEnv.m_Texture.GetInstanceID(), collector);
}

namespace
{
void MarkMaterialDependencies(const Object& material, GenericSlowGarbageCollector& collector)
{
    // The cast is unchecked, so the marker may be called with materials only.
    static_cast<const Material&>(material).MarkDependencies(collector);
}
}

void InitializeMaterialClass()
{
    SetMaterialDependencyMarker(&MarkMaterialDependencies);
}

void CleanupMaterialClass()
{
    SetMaterialDependencyMarker(nullptr);
    // The IDs are forgotten, not the materials destroyed: the next request after this looks up ID
    // 0 instead of an old material.
    s_DefaultMaterial = 0;
    s_DefaultStandardMaterial = 0;
}
