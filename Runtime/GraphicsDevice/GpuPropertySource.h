#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"

#include <cstdint>

// Where a looked-up value came from: the kind in the high 32 bits, a position in the low 32 (a
// byte offset in the source's values, or a position in the built-in table).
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

// The property values a program's parameters read at draw time, by name. The shader system
// implements it over its property sheets and the device's built-in values, so the parameter
// writer reads values without knowing how they are stored.
class GpuPropertySource
{
public:
    // The kinds of property, each looked up among its own kind only.
    enum Kind
    {
        kFloatKind,
        kVectorKind,
        kMatrixKind,
        kTextureKind,
        kHandleKind,
        kKindCount,
    };

    // The value of the name and where it came from; a value found nowhere is the kind's default
    // (zero, identity, the engine's default texture of the required dimension, a zero handle).
    virtual float FindFloat(FastPropertyName name, PropertySource* source) const = 0;
    virtual const Vector4f* FindVector(FastPropertyName name, PropertySource* source) const = 0;
    virtual const Matrix4x4f* FindMatrix(FastPropertyName name, PropertySource* source) const = 0;
    // A texture whose dimension is the required one (5: any).
    virtual const BuiltinTexEnvValue* FindTexture(FastPropertyName name, int32_t requiredDimension,
                                                  PropertySource* source) const = 0;
    virtual const int32_t* FindBuffer(FastPropertyName name, PropertySource* source) const = 0;
    // The value bytes of a property of the kind that the source itself holds (no built-in value,
    // no default); null when it holds none.
    virtual const uint8_t* FindHeld(Kind kind, FastPropertyName name) const = 0;

protected:
    ~GpuPropertySource() = default;
};
