/*
 * Draws the skybox material from the render settings between the camera's two skybox command
 * buffer events, for cameras that clear with a skybox.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Skybox/Skybox.h"
#include "Runtime/Shaders/GlobalShaderState.h"

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    const auto* settings = static_cast<const RenderSettings*>(GetManagerInSlotIfAny(kRenderSettingsSlot));
    // Missing settings, an empty reference and an object of another type all end as null, and then
    // neither event's command buffers run.
    auto* material = settings != nullptr ? dynamic_cast<Material*>(settings->GetSkyboxMaterial().Deref()) : nullptr;
    if (material == nullptr)
        return;
    GlobalShaderState& passContext = GetGlobalShaderState();
    m_RenderLoop->commandBuffers.Execute(kCameraEventSkyboxStart, passContext);
    ::RenderSkybox(material, *this);
    m_RenderLoop->commandBuffers.Execute(kCameraEventSkyboxEnd, passContext);
}
