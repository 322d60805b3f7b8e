#include "Runtime/UICanvas/CanvasDefaultMaterial.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UICanvas/UIDefaultShader.h"

namespace
{
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kDefaultCanvasMaterialHideFlags = 61;
int32_t gDefaultCanvasMaterial = 0;

// The game's own "UI/Default" when its shader table has one, else the engine's.
Shader* FindDefaultCanvasShader()
{
    if (const ScriptMapper* mapper = GetScriptMapper())
        if (Shader* shader = mapper->FindShader("UI/Default"))
            return shader;
    return GetBuiltinUIDefaultShader();
}
}

Material* FindDefaultCanvasMaterial()
{
    return static_cast<Material*>(InstanceIDToObject(gDefaultCanvasMaterial));
}

Material* GetDefaultCanvasMaterial()
{
    if (Material* cached = FindDefaultCanvasMaterial())
        return cached;
    // Without any shader the material draws with the error shader.
    const Shader* shader = FindDefaultCanvasShader();
    Material* material =
        Material::CreateNew(shader != nullptr ? shader->GetInstanceID() : 0, kDefaultCanvasMaterialHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName("Default UI Material");
    gDefaultCanvasMaterial = material->GetInstanceID();
    return material;
}

void ForgetDefaultCanvasMaterial()
{
    gDefaultCanvasMaterial = 0;
    ForgetBuiltinUIDefaultShader();
}
