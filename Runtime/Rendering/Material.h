#pragma once

#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

// The shader asset; only referenced here.
class Shader;
template<>
struct PPtrClassIDOf<Shader>
{
    static constexpr int32_t value = 48;
};

// A shader with its property values, as renderers reference it. Holds its shader reference
// ("m_Shader") after the name; the property sheet comes with the material system.
class Material : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 21;
    static constexpr char kClassName[] = "Material";

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A new run-time material of the shader (0: none), reset and awoken as created from code.
    static Material* CreateNew(int32_t shaderInstanceID, int32_t hideFlags);

    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }

private:
    PPtr<Shader> m_Shader;
};

// The engine's default material: created on first use with no shader and hide flags 61, then
// cached until the class's clean-up forgets it.
Material* GetDefaultMaterial();
void CleanupMaterialClass();
