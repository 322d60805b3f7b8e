#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"

struct Matrix4x4f;
struct ShaderKeywordMask;
class BuiltinShaderParamValues;

// Camera-facing billboard shaders read the view's horizontal right and facing vectors and the view
// position with its yaw from three built-in vectors, and a keyword that turns them towards the view
// position instead of aligning them with the view direction.
constexpr int kShaderVecBillboardNormal = 115;
constexpr int kShaderVecBillboardTangent = 116;
constexpr int kShaderVecBillboardCameraParams = 117;

// The keyword's index, resolved at start-up (-1 before).
int GetBillboardFaceCameraPosKeyword();

// The horizontal tangent and normal of the view, and its yaw in [0, 2*pi), which is returned.
float CalculateBillboardVectors(const Matrix4x4f& viewMatrix, Vector3f& tangent, Vector3f& normal, float& angle);

// Sets or clears the keyword and writes the three vectors for the view.
void SetBillboardParams(ShaderKeywordMask& keywords, BuiltinShaderParamValues& builtins, bool faceCameraPosition,
                        const Matrix4x4f& viewMatrix, const Vector3f& viewPosition);

// Lets shadow rendering set the values for each shadow view and puts the camera's values back when it
// goes out of scope; a scope that was never set leaves everything as it is.
class BillboardParamsScope
{
public:
    BillboardParamsScope(ShaderKeywordMask& keywords, BuiltinShaderParamValues& builtins);
    ~BillboardParamsScope();
    BillboardParamsScope(const BillboardParamsScope&) = delete;
    BillboardParamsScope& operator=(const BillboardParamsScope&) = delete;

    void Set(bool faceCameraPosition, const Matrix4x4f& viewMatrix, const Vector3f& viewPosition);

private:
    ShaderKeywordMask& m_Keywords;
    BuiltinShaderParamValues& m_Builtins;
    Vector4f m_SavedNormal;
    Vector4f m_SavedTangent;
    Vector4f m_SavedCameraParams;
    bool m_SavedFaceCameraPosition;
    bool m_Changed = false;
};
