#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GpuPropertySource.h"

#include <cstdint>

class ShaderPropertySheet;

// Resolves a property name to its value at draw time: a built-in name from the current device's
// built-in block, any other from the material's sheet, then the global sheet, then a default.
// Either sheet may be null. A built-in index whose position lies beyond its table, or a built-in
// asked for while no device exists, takes the default.
namespace ShaderPropertyLookup
{
float FindFloat(const ShaderPropertySheet* material, const ShaderPropertySheet* global, FastPropertyName name,
                PropertySource* source);
const Vector4f* FindVector(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                           FastPropertyName name, PropertySource* source);
const Matrix4x4f* FindMatrix(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                             FastPropertyName name, PropertySource* source);
// A texture whose dimension is the required one (5: any). A sheet entry without such a texture
// stands for its default-texture name when that is a built-in holding one; at last the engine's
// default texture of the dimension.
const BuiltinTexEnvValue* FindTexture(const ShaderPropertySheet* material, const ShaderPropertySheet* global,
                                      FastPropertyName name, int32_t requiredDimension, PropertySource* source);
// Sheet entries count only with a non-zero handle; there are no built-in buffers.
const int32_t* FindBuffer(const ShaderPropertySheet* material, const ShaderPropertySheet* global, FastPropertyName name,
                          PropertySource* source);
}

// A material's sheet over the global sheet (either may be null), as the parameter writer reads
// them: the lookup above, and as held values those of the material, then of the global sheet.
class SheetPropertySource final : public GpuPropertySource
{
public:
    SheetPropertySource(const ShaderPropertySheet* material, const ShaderPropertySheet* global)
        : m_Material(material),
          m_Global(global)
    {
    }

    float FindFloat(FastPropertyName name, PropertySource* source) const override;
    const Vector4f* FindVector(FastPropertyName name, PropertySource* source) const override;
    const Matrix4x4f* FindMatrix(FastPropertyName name, PropertySource* source) const override;
    const BuiltinTexEnvValue* FindTexture(FastPropertyName name, int32_t requiredDimension,
                                          PropertySource* source) const override;
    const int32_t* FindBuffer(FastPropertyName name, PropertySource* source) const override;
    const uint8_t* FindHeld(Kind kind, FastPropertyName name) const override;

private:
    const ShaderPropertySheet* m_Material;
    const ShaderPropertySheet* m_Global;
};

// A texture property as a shader declares it: no texture yet, the declared dimension, and the
// default texture it names ("white", "bump"...), registered as a property name.
void InitTexturePropertyValue(BuiltinTexEnvValue& record, int32_t declaredDimension, const char* defaultTextureName);
