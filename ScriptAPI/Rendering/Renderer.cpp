/*
 * Forwards the renderer's properties to engine functions found by signature text, with the
 * renderer as first argument. Plain values, enums and object pointers go straight through, while
 * the bounds come back through a pointer to a local. No value is cached here, so a getter asks the
 * engine again on each call. The class table at the end must list a method by the name it has in
 * the class.
 */
#include "ScriptAPI/Rendering/Renderer.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Material.h"

// The member text is joined to the prefix as adjacent literals, so it must be a string literal:
// "get_enabled()" becomes "KestrumEngine.Renderer::get_enabled()".
#define KS_RENDERER_CALL(member, ...) KS_INTERNAL_CALL("KestrumEngine.Renderer::" member, __VA_ARGS__)

namespace KestrumEngine
{
using MaterialArray = corvane::Array<Material*>;

bool Renderer::get_enabled()
{
    return KS_RENDERER_CALL("get_enabled()", bool(Renderer*))(this);
}

void Renderer::set_enabled(bool value)
{
    KS_RENDERER_CALL("set_enabled(System.Boolean)", void(Renderer*, bool))(this, value);
}

// The enum sits in the nested Rendering namespace, and the signature has to spell that full name,
// just as the enum's definition below does.
void Renderer::set_shadowCastingMode(Rendering::ShadowCastingMode value)
{
    KS_RENDERER_CALL("set_shadowCastingMode(KestrumEngine.Rendering.ShadowCastingMode)",
                     void(Renderer*, Rendering::ShadowCastingMode))
    (this, value);
}

void Renderer::set_receiveShadows(bool value)
{
    KS_RENDERER_CALL("set_receiveShadows(System.Boolean)", void(Renderer*, bool))(this, value);
}

// Not a plain read: the first call may give this renderer its own copy. Code that only inspects
// the material can use get_sharedMaterial instead.
Material* Renderer::get_material()
{
    return KS_RENDERER_CALL("get_material()", Material * (Renderer*))(this);
}

void Renderer::set_material(Material* value)
{
    KS_RENDERER_CALL("set_material(KestrumEngine.Material)", void(Renderer*, Material*))(this, value);
}

Material* Renderer::get_sharedMaterial()
{
    return KS_RENDERER_CALL("get_sharedMaterial()", Material * (Renderer*))(this);
}

void Renderer::set_sharedMaterial(Material* value)
{
    KS_RENDERER_CALL("set_sharedMaterial(KestrumEngine.Material)", void(Renderer*, Material*))(this, value);
}

// The plural forms exchange whole arrays, written as "Material[]" in the setters' signatures,
// where the singular forms deal with the first slot alone.
MaterialArray* Renderer::get_materials()
{
    return KS_RENDERER_CALL("get_materials()", MaterialArray * (Renderer*))(this);
}

void Renderer::set_materials(MaterialArray* value)
{
    KS_RENDERER_CALL("set_materials(KestrumEngine.Material[])", void(Renderer*, MaterialArray*))(this, value);
}

MaterialArray* Renderer::get_sharedMaterials()
{
    return KS_RENDERER_CALL("get_sharedMaterials()", MaterialArray * (Renderer*))(this);
}

void Renderer::set_sharedMaterials(MaterialArray* value)
{
    KS_RENDERER_CALL("set_sharedMaterials(KestrumEngine.Material[])", void(Renderer*, MaterialArray*))(this, value);
}

Bounds Renderer::get_bounds()
{
    // The engine writes the struct through the pointer; starting from an initialized value keeps
    // the result defined even if nothing is written.
    Bounds bounds{};
    KS_RENDERER_CALL("INTERNAL_get_bounds(KestrumEngine.Bounds&)", void(Renderer*, Bounds*))(this, &bounds);
    return bounds;
}

void Renderer::set_sortingLayerName(corvane::String* value)
{
    KS_RENDERER_CALL("set_sortingLayerName(System.String)", void(Renderer*, corvane::String*))(this, value);
}

// The layer is set by name but read back as a number, so the two accessors do not mirror each
// other.
int32_t Renderer::get_sortingLayerID()
{
    return KS_RENDERER_CALL("get_sortingLayerID()", int32_t(Renderer*))(this);
}

int32_t Renderer::get_sortingOrder()
{
    return KS_RENDERER_CALL("get_sortingOrder()", int32_t(Renderer*))(this);
}

// The full 32-bit value is passed on and the limit is applied by the engine: 40000 leaves here
// unchanged and is kept as 32767, which is what get_sortingOrder then reports.
void Renderer::set_sortingOrder(int32_t value)
{
    KS_RENDERER_CALL("set_sortingOrder(System.Int32)", void(Renderer*, int32_t))(this, value);
}

namespace Rendering
{
CORVANE_DEFINE_ENUM(ShadowCastingMode, KestrumEngineAssembly, "KestrumEngine.Rendering", "ShadowCastingMode",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Off), CORVANE_ENUM_VALUE(On),
                    CORVANE_ENUM_VALUE(TwoSided), CORVANE_ENUM_VALUE(ShadowsOnly))
}

// The class is left unsealed because MeshRenderer and SkinnedMeshRenderer derive from it.
CORVANE_DEFINE_CLASS(Renderer, KestrumEngineAssembly, "KestrumEngine", "Renderer", corvane::kClassPublic,
                     CORVANE_METHOD(get_enabled), CORVANE_METHOD(set_enabled), CORVANE_METHOD(set_shadowCastingMode),
                     CORVANE_METHOD(set_receiveShadows), CORVANE_METHOD(get_material), CORVANE_METHOD(set_material),
                     CORVANE_METHOD(get_sharedMaterial), CORVANE_METHOD(set_sharedMaterial),
                     CORVANE_METHOD(get_materials), CORVANE_METHOD(set_materials), CORVANE_METHOD(get_sharedMaterials),
                     CORVANE_METHOD(set_sharedMaterials), CORVANE_METHOD(get_bounds),
                     CORVANE_METHOD(set_sortingLayerName), CORVANE_METHOD(get_sortingLayerID),
                     CORVANE_METHOD(get_sortingOrder), CORVANE_METHOD(set_sortingOrder))
}

#undef KS_RENDERER_CALL
