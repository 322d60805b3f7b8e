#include "Runtime/UICanvas/CanvasDefaultMaterial.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"

namespace
{
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kDefaultCanvasMaterialHideFlags = 61;
int32_t gDefaultCanvasMaterial = 0;
}

Material* GetDefaultCanvasMaterial()
{
    if (Object* cached = InstanceIDToObject(gDefaultCanvasMaterial))
        return static_cast<Material*>(cached);
    // The shader library names no "UI/Default" shader yet, so the material starts without one
    // and draws with the error shader.
    Material* material = Material::CreateNew(0, kDefaultCanvasMaterialHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName("Default UI Material");
    gDefaultCanvasMaterial = material->GetInstanceID();
    return material;
}

void ForgetDefaultCanvasMaterial()
{
    gDefaultCanvasMaterial = 0;
}
