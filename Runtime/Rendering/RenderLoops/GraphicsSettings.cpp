/*
 * Loads and holds the project's render settings and turns a configured shader into a material for
 * its render path. The settings object and its two nested structs are each filled through their
 * own Transfer, the outer one calling the inner ones. Readers reach the object through the manager
 * slot and pick a path's entry, whose CreateMaterial works on a material pointer kept by the
 * caller.
 */
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSubShader.h"

namespace
{
// Hidden and never saved.
constexpr int32_t kHideAndDontSave = 61;
}

template<class TransferFunction>
void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    // Stored mode first, although the reference comes first in memory.
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Shader, "m_Shader");
}

void BuiltinShaderSettings::CreateMaterial(Material*& cached, int32_t minimumPassCount) const
{
    Shader* shader = m_Shader.Deref();
    if (shader == nullptr)
        return;
    const Vellumor::RuntimeShader* parsed = shader->GetRuntimeShader();
    const int32_t active = parsed != nullptr ? parsed->activeSubShader : -1;
    // The order matters: the null test guards the calls after it, and the index range is checked
    // before the subshader is fetched. A shader with one usable pass fails here when two are asked
    // for.
    if (parsed == nullptr || parsed->GetSubShaderCount() == 0 || active < 0 || active >= parsed->GetSubShaderCount() ||
        parsed->GetSubShader(active).GetPassCount() < minimumPassCount)
    {
        ErrorStringF(shader->GetInstanceID(), "This custom render path shader needs to have at least %i passes.",
                     minimumPassCount);
        return;
    }
    // The caller's material is reused across calls, so a shader change retargets the same object
    // and pointers to it stay good.
    if (cached == nullptr)
        cached = Material::CreateMaterial(shader, kHideAndDontSave);
    else if (cached->GetShader() != shader)
        cached->SetShader(shader);
}

template<class TransferFunction>
void PlatformShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(useScreenSpaceShadows, "useScreenSpaceShadows");
    // A lone bool can leave the stream unaligned, so padding follows it.
    transfer.Align();
}

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_AlwaysIncludedShaders(MemoryLabel::Renderer),
      m_PreloadedShaders(MemoryLabel::Renderer)
{
}

GraphicsSettings::~GraphicsSettings() = default;

void GraphicsSettings::ResetDefaults()
{
    // These values match the in-class initialisers; change both together.
    m_Deferred.m_Mode = 1;
    m_DeferredReflections.m_Mode = 1;
    m_LegacyDeferred.m_Mode = 1;
    m_ShaderSettings.useScreenSpaceShadows = false;
}

const BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int32_t path) const
{
    if (path == 1)
        return m_DeferredReflections;
    if (path == 2)
        return m_LegacyDeferred;
    return m_Deferred;
}

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(5);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
    transfer.Transfer(m_ShaderSettings, "m_ShaderSettings");
}

IMPLEMENT_OBJECT_TRANSFER(GraphicsSettings)

GraphicsSettings* GetGraphicsSettingsIfAny()
{
    // The cast is unchecked, so the slot must hold no other manager type.
    return static_cast<GraphicsSettings*>(GetManagerInSlotIfAny(kGraphicsSettingsSlot));
}

GraphicsSettings& GetGraphicsSettings()
{
    return static_cast<GraphicsSettings&>(GetManagerInSlot(kGraphicsSettingsSlot));
}
