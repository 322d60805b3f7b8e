#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/RendererBounds.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <string>

// The natives of the script API's renderers, mesh filters and skinned mesh renderers.
namespace
{
Renderer& SelfRenderer(ScriptingObjectPtr self)
{
    return *RequireNativeObject<Renderer>(self);
}

// The instance ID a wrapper names, kept even when its object was destroyed; 0 for null.
int32_t WrapperInstanceID(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? ScriptingObjectGetInstanceID(wrapper) : 0;
}

// The instance ID of the wrapper's live object; 0 for null or destroyed.
int32_t LiveInstanceID(ScriptingObjectPtr wrapper)
{
    const auto* object = wrapper != nullptr ? static_cast<Object*>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
    return object != nullptr ? object->GetInstanceID() : 0;
}

Material* StoredMaterial(const Renderer& renderer, int32_t index)
{
    return static_cast<Material*>(ResolvePPtrInstanceID(renderer.GetMaterial(index), Material::kClassID));
}

ScriptingArrayPtr NewMaterialArray(int32_t length)
{
    return ScriptingArrayNew(GetScriptingManager().GetScriptingClassForClassID(Material::kClassID), length);
}

// Mesh filters.

ScriptingObjectPtr MeshFilter_get_sharedMesh(ScriptingObjectPtr self)
{
    return GetScriptingWrapperForInstanceID(RequireNativeObject<MeshFilter>(self)->GetSharedMeshInstanceID());
}

void MeshFilter_set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    RequireNativeObject<MeshFilter>(self)->SetSharedMesh(WrapperInstanceID(mesh));
}

ScriptingObjectPtr MeshFilter_get_mesh(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(RequireNativeObject<MeshFilter>(self)->GetInstantiatedMesh());
}

void MeshFilter_set_mesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    RequireNativeObject<MeshFilter>(self)->SetSharedMesh(LiveInstanceID(mesh));
}

ScriptingObjectPtr SkinnedMeshRenderer_get_sharedMesh(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(RequireNativeObject<SkinnedMeshRenderer>(self)->GetMesh());
}

void SkinnedMeshRenderer_set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    auto* native = mesh != nullptr ? static_cast<Mesh*>(ScriptingObjectGetCachedPtr(mesh)) : nullptr;
    RequireNativeObject<SkinnedMeshRenderer>(self)->SetMesh(native);
}

// Renderers.

bool Renderer_get_enabled(ScriptingObjectPtr self)
{
    return SelfRenderer(self).GetEnabled();
}

void Renderer_set_enabled(ScriptingObjectPtr self, bool enabled)
{
    SelfRenderer(self).SetEnabled(enabled);
}

// The mode is kept in one byte: larger values keep their low byte.
void Renderer_set_shadowCastingMode(ScriptingObjectPtr self, int32_t mode)
{
    SelfRenderer(self).SetCastShadows(static_cast<uint8_t>(mode));
}

void Renderer_set_receiveShadows(ScriptingObjectPtr self, bool receive)
{
    SelfRenderer(self).SetReceiveShadows(receive ? 1 : 0);
}

ScriptingObjectPtr Renderer_get_material(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(SelfRenderer(self).GetMaterialForModification(0));
}

// Replaces the first material; a longer list keeps its other materials.
void Renderer_set_material(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    Renderer& renderer = SelfRenderer(self);
    if (renderer.GetMaterialCount() <= 1)
        renderer.SetMaterialCount(1);
    renderer.SetMaterial(WrapperInstanceID(material), 0);
}

ScriptingObjectPtr Renderer_get_sharedMaterial(ScriptingObjectPtr self)
{
    const Renderer& renderer = SelfRenderer(self);
    return renderer.GetMaterialCount() > 0 ? GetScriptingWrapper(StoredMaterial(renderer, 0)) : ScriptingNullObject();
}

ScriptingArrayPtr Renderer_get_materials(ScriptingObjectPtr self)
{
    Renderer& renderer = SelfRenderer(self);
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArrayPtr result = NewMaterialArray(count);
    for (int32_t i = 0; i < count; ++i)
        ScriptingArraySetReference(result, size_t(i), GetScriptingWrapper(renderer.GetMaterialForModification(i)));
    return result;
}

ScriptingArrayPtr Renderer_get_sharedMaterials(ScriptingObjectPtr self)
{
    const Renderer& renderer = SelfRenderer(self);
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArrayPtr result = NewMaterialArray(count);
    for (int32_t i = 0; i < count; ++i)
        ScriptingArraySetReference(result, size_t(i), GetScriptingWrapper(StoredMaterial(renderer, i)));
    return result;
}

// The list becomes the array's materials; null elements and destroyed materials store no material.
void Renderer_set_materials(ScriptingObjectPtr self, ScriptingArrayPtr materials)
{
    Renderer& renderer = SelfRenderer(self);
    if (materials == nullptr)
        RaiseNullReferenceExceptionFormat("material array is null");
    const size_t count = ScriptingArrayLength(materials);
    renderer.SetMaterialCount(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i)
        renderer.SetMaterial(LiveInstanceID(ScriptingArrayGetObject(materials, i)), static_cast<int32_t>(i));
}

// Zero extents (no renderer, or an empty box) are reported as an all-zero box.
void Renderer_INTERNAL_get_bounds(ScriptingObjectPtr self, AABB* bounds)
{
    Renderer& renderer = SelfRenderer(self);
    AABB world(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (Kestrum::GameObject* gameObject = renderer.GetGameObjectPtr())
        GetRendererWorldBounds(*gameObject, world);
    if (world.m_Extent.x == 0 && world.m_Extent.y == 0 && world.m_Extent.z == 0)
        world = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    *bounds = world;
}

void Renderer_set_sortingLayerName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Renderer& renderer = SelfRenderer(self);
    const std::string utf8 = ScriptingStringToStdString(name);
    renderer.SetSortingLayerName(name != nullptr ? utf8.c_str() : nullptr);
}

int32_t Renderer_get_sortingLayerID(ScriptingObjectPtr self)
{
    return SelfRenderer(self).GetSortingLayerID();
}

int32_t Renderer_get_sortingOrder(ScriptingObjectPtr self)
{
    return SelfRenderer(self).GetSortingOrder();
}

// Orders outside 16 bits are clamped by the renderer, with a warning, rather than wrapped.
void Renderer_set_sortingOrder(ScriptingObjectPtr self, int32_t order)
{
    SelfRenderer(self).SetSortingOrder(order);
}

#define KS_RENDERER_NATIVE(name, function)                                                                             \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

const InternalCallEntry kRendererNatives[] = {
    KS_RENDERER_NATIVE("KestrumEngine.MeshFilter::get_sharedMesh", MeshFilter_get_sharedMesh),
    KS_RENDERER_NATIVE("KestrumEngine.MeshFilter::set_sharedMesh", MeshFilter_set_sharedMesh),
    KS_RENDERER_NATIVE("KestrumEngine.MeshFilter::get_mesh", MeshFilter_get_mesh),
    KS_RENDERER_NATIVE("KestrumEngine.MeshFilter::set_mesh", MeshFilter_set_mesh),
    KS_RENDERER_NATIVE("KestrumEngine.SkinnedMeshRenderer::get_sharedMesh", SkinnedMeshRenderer_get_sharedMesh),
    KS_RENDERER_NATIVE("KestrumEngine.SkinnedMeshRenderer::set_sharedMesh", SkinnedMeshRenderer_set_sharedMesh),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_enabled", Renderer_get_enabled),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_enabled", Renderer_set_enabled),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_shadowCastingMode", Renderer_set_shadowCastingMode),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_receiveShadows", Renderer_set_receiveShadows),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_material", Renderer_get_material),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_material", Renderer_set_material),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_sharedMaterial", Renderer_set_material),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_sharedMaterial", Renderer_get_sharedMaterial),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_materials", Renderer_get_materials),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_sharedMaterials", Renderer_get_sharedMaterials),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_materials", Renderer_set_materials),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_sharedMaterials", Renderer_set_materials),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::INTERNAL_get_bounds", Renderer_INTERNAL_get_bounds),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_sortingLayerName", Renderer_set_sortingLayerName),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_sortingLayerID", Renderer_get_sortingLayerID),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::get_sortingOrder", Renderer_get_sortingOrder),
    KS_RENDERER_NATIVE("KestrumEngine.Renderer::set_sortingOrder", Renderer_set_sortingOrder),
};

#undef KS_RENDERER_NATIVE
}

InternalCallFamily GetRendererNatives()
{
    return MakeInternalCallFamily(kRendererNatives);
}
