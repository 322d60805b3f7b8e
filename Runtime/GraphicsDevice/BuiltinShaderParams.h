#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>
#include <type_traits>

// The values the engine supplies to shaders under reserved names (lights, camera, time, fog,
// ambient and probe lighting, shadow and lightmap matrices, default textures) and those names.
// Every device holds the current values in one block, in the order of the name tables.

constexpr int kBuiltinVectorParamCount = 118;
constexpr int kBuiltinMatrixParamCount = 17;
constexpr int kBuiltinTexEnvParamCount = 24;
// Matrices computed by the back ends at every draw; matched by name, never stored in the block.
constexpr int kPerDrawMatrixParamCount = 6;

// Positions in the vector table that engine code writes by index.
enum BuiltinShaderVectorParam
{
    kShaderVecLightPosition0 = 8,
    kShaderVecLightPosition7 = 15,
    kShaderVecSHAr = 63,
    kShaderVecSHAg = 64,
    kShaderVecSHAb = 65,
    kShaderVecSHBr = 66,
    kShaderVecSHBg = 67,
    kShaderVecSHBb = 68,
    kShaderVecSHC = 69,
    kShaderVecTime = 70,
    kShaderVecSinTime = 71,
    kShaderVecCosTime = 72,
    kShaderVecPiTime = 73,
    kShaderVecDeltaTime = 74,
    kShaderVecColorSpaceGrey = 84,
    kShaderVecColorSpaceDouble = 85,
    kShaderVecColorSpaceLuminance = 86,
    kShaderVecColorSpaceDielectricSpecular = 97,
};

// A texture-environment value: the bound texture and what the shader declared for it.
struct BuiltinTexEnvValue
{
    uint32_t textureID;
    uint32_t dimension;
    // 5: any dimension.
    uint32_t declaredDimension;
    // Property name of the default texture; -1 none.
    int32_t defaultTextureName;
};

// The 3360-byte block: 118 vectors, then 17 column-major matrices, then 24 texture environments.
class BuiltinShaderParamValues
{
public:
    // The initial values (InitBuiltinParamValues).
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const
    {
        KS_ASSERT(index >= 0 && index < kBuiltinVectorParamCount);
        return m_Vectors[index];
    }
    void SetVectorParam(int index, const Vector4f& value)
    {
        KS_ASSERT(index >= 0 && index < kBuiltinVectorParamCount);
        m_Vectors[index] = value;
    }
    const Matrix4x4f& GetMatrixParam(int index) const
    {
        KS_ASSERT(index >= 0 && index < kBuiltinMatrixParamCount);
        return m_Matrices[index];
    }
    void SetMatrixParam(int index, const Matrix4x4f& value)
    {
        KS_ASSERT(index >= 0 && index < kBuiltinMatrixParamCount);
        m_Matrices[index] = value;
    }
    const BuiltinTexEnvValue& GetTexEnvParam(int index) const
    {
        KS_ASSERT(index >= 0 && index < kBuiltinTexEnvParamCount);
        return m_TexEnvs[index];
    }
    void SetTexEnvParam(int index, const BuiltinTexEnvValue& value)
    {
        KS_ASSERT(index >= 0 && index < kBuiltinTexEnvParamCount);
        m_TexEnvs[index] = value;
    }

private:
    Vector4f m_Vectors[kBuiltinVectorParamCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixParamCount];
    BuiltinTexEnvValue m_TexEnvs[kBuiltinTexEnvParamCount];
};

static_assert(sizeof(BuiltinShaderParamValues) == 3360 && std::is_standard_layout_v<BuiltinShaderParamValues>);

// Everything zero except x = 1 of the eight light positions (lights at infinity along x); every
// texture environment {0, 0, 5, -1}.
void InitBuiltinParamValues(BuiltinShaderParamValues& values);

// The name registry: the four tables sorted by name, aliases included ("glstate_light0_diffuse" is
// vector 0, "kestrum_World2Shadow" matrix 5). Built once; a second call does nothing.
void InitBuiltinParamNames();
// Frees the registry; finding a name needs it built again.
void CleanupBuiltinParamNames();
bool AreBuiltinParamNamesInitialized();

// Exact, case-sensitive lookups in the registry; the index is written when the name is found and
// the output is given.
bool FindPerDrawMatrixParam(const char* name, int* index);
bool FindBuiltinVectorParam(const char* name, int* index);
bool FindBuiltinMatrixParam(const char* name, int* index);
bool FindBuiltinTexEnvParam(const char* name, int* index);

// The table name at a position (aliases are not positions); the index must be in range.
const char* GetPerDrawMatrixParamName(int index);
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);
