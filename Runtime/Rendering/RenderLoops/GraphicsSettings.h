#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Material.h"

class ShaderVariantCollection;
template<>
struct PPtrClassIDOf<ShaderVariantCollection>
{
    static constexpr int32_t value = 200;
};

// The shader of one deferred render path; mode 0 switches the path's pass off.
struct BuiltinShaderSettings
{
    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Makes the cached material (hidden, never saved) for the shader on first use, or points the
    // cached one at the shader when it changed. A missing shader, or one whose active subshader has
    // fewer passes than asked for (an error), leaves the cached material as it was.
    void CreateMaterial(Material*& cached, int32_t minimumPassCount) const;

    PPtr<Shader> m_Shader;
    int32_t m_Mode = 1;
};

struct PlatformShaderSettings
{
    static const char* GetTypeString() { return "PlatformShaderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool useScreenSpaceShadows = false;
};

// The project-wide manager of manager slot 6: the shaders of the deferred paths, the shaders every
// build keeps, the shader variant collections warmed up when graphics start, and whether
// directional shadows are collected in screen space. Only loading writes it.
class GraphicsSettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 30;
    static constexpr char kClassName[] = "GraphicsSettings";
    typedef GlobalGameManager Super;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    // Every mode back to 1 and screen-space shadows off; references and lists stay.
    void ResetDefaults();
    // 1: deferred reflections, 2: legacy deferred, anything else: deferred shading.
    const BuiltinShaderSettings& GetBuiltinShaderSettings(int32_t path) const;

    int32_t GetDynamicClassID() const override { return kClassID; }
    DECLARE_OBJECT_TRANSFER()

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_LegacyDeferred;
    dynamic_array<PPtr<Shader>> m_AlwaysIncludedShaders;
    dynamic_array<PPtr<ShaderVariantCollection>> m_PreloadedShaders;
    PlatformShaderSettings m_ShaderSettings;
};

GraphicsSettings* GetGraphicsSettingsIfAny();
GraphicsSettings& GetGraphicsSettings();
