#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class ShaderPropertySheet;

// Where a looked-up value came from: the kind in the high 32 bits, a position in the low 32 (a
// byte offset in a sheet's values, or a position in the built-in table).
typedef uint64_t PropertySource;

enum PropertySourceKind : uint32_t
{
    kPropertySourceMaterialSheet = 0,
    kPropertySourceGlobalSheet = 1,
    kPropertySourceBuiltin = 2,
    // The name index was -1.
    kPropertySourceNoName = 3,
    // Found nowhere: the default was used.
    kPropertySourceDefault = 4,
};

constexpr PropertySource MakePropertySource(PropertySourceKind kind, uint32_t position)
{
    return (uint64_t(kind) << 32) | position;
}
// What callers start the out value at.
constexpr PropertySource kPropertySourceNotFound = MakePropertySource(kPropertySourceDefault, 0xFFFFFFFFu);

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

// A texture property as a shader declares it: no texture yet, the declared dimension, and the
// default texture it names ("white", "bump"...), registered as a property name.
void InitTexturePropertyValue(BuiltinTexEnvValue& record, int32_t declaredDimension, const char* defaultTextureName);
