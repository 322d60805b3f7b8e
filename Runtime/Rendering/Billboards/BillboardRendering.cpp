/*
 * Derives a horizontal tangent, a normal and a yaw from a view matrix and hands them to billboard
 * shaders through built-in parameters and one shader keyword. Static initialization registers the
 * property names and a callback pair that resolves the keyword index at start-up and drops it at
 * cleanup. While that index is -1, keyword changes are skipped but the vectors are still written.
 * The scope class copies the current values when constructed, sends each Set through
 * SetBillboardParams and writes the copies back in its destructor.
 */
#include "Runtime/Rendering/Billboards/BillboardRendering.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cmath>

namespace
{
// Negative means unresolved; code that touches a keyword mask tests for this first, because the
// value is used as an index.
int s_FaceCameraPosKeyword = -1;

void InitializeBillboardKeyword(void*)
{
    s_FaceCameraPosKeyword = GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS");
}

void CleanupBillboardKeyword(void*)
{
    s_FaceCameraPosKeyword = -1;
}

// The three built-in vectors, then the per-material properties of billboard shaders.
constexpr const char* kBillboardPropertyNames[] = {
    "kestrum_BillboardTangent",
    "kestrum_BillboardNormal",
    "kestrum_BillboardCameraParams",
    "kestrum_BillboardInfo",
    "kestrum_BillboardSize",
    "kestrum_BillboardImageTexCoords0",
    "kestrum_BillboardImageTexCoords1",
    "kestrum_BillboardImageTexCoords2",
    "kestrum_BillboardImageTexCoords3",
    "kestrum_BillboardImageTexCoords4",
    "kestrum_BillboardImageTexCoords5",
    "kestrum_BillboardImageTexCoords6",
    "kestrum_BillboardImageTexCoords7",
    "kestrum_BillboardImageTexCoords8",
    "kestrum_BillboardImageTexCoords9",
    "kestrum_BillboardImageTexCoords10",
    "kestrum_BillboardImageTexCoords11",
    "kestrum_BillboardImageTexCoords12",
    "kestrum_BillboardImageTexCoords13",
    "kestrum_BillboardImageTexCoords14",
    "kestrum_BillboardImageTexCoords15",
};
// Derived from the name table, so the array below grows with it: 5 single names and 16 texture
// coordinate names give 21.
constexpr int kBillboardPropertyCount = sizeof(kBillboardPropertyNames) / sizeof(kBillboardPropertyNames[0]);
FastPropertyName s_BillboardPropertyNames[kBillboardPropertyCount];

// Returns a value only so that a namespace-scope constant can call it during static
// initialization.
int RegisterBillboardNames()
{
    for (int i = 0; i < kBillboardPropertyCount; ++i)
        s_BillboardPropertyNames[i].Init(kBillboardPropertyNames[i]);
    // After the keyword registry (order 0).
    RegisterRuntimeInitializeAndCleanup(&InitializeBillboardKeyword, &CleanupBillboardKeyword, 1);
    return 0;
}
// Must stay below s_BillboardPropertyNames: statics of one source file are initialized in order of
// definition, and the call fills that array.
const int s_BillboardNamesRegistered = RegisterBillboardNames();

// Squared length under which the view looks straight up or down and has no horizontal forward.
constexpr float kVerticalViewEpsilon = 0.000001f;
constexpr float kTwoPi = 6.2831855f;
}

int GetBillboardFaceCameraPosKeyword()
{
    return s_FaceCameraPosKeyword;
}

// Flattens row 2 of the view matrix onto the ground plane and turns it by a quarter to get the
// tangent. For row 2 = (0, 0, -1) the tangent is (1, 0, 0), the normal (0, 0, -1) and the angle
// atan2(-1, 0) = -pi/2, returned as 3*pi/2, about 4.712.
float CalculateBillboardVectors(const Matrix4x4f& viewMatrix, Vector3f& tangent, Vector3f& normal, float& angle)
{
    const Vector3f forward(viewMatrix.Get(2, 0), viewMatrix.Get(2, 1), viewMatrix.Get(2, 2));
    tangent = Vector3f(-forward.z, 0.0f, forward.x);
    // In a vertical view x and z of row 2 are almost 0, and normalizing them would give a
    // meaningless direction; row 0, the view's right vector, takes their place.
    if (SqrMagnitude(tangent) <= kVerticalViewEpsilon)
        tangent = Vector3f(viewMatrix.Get(0, 0), viewMatrix.Get(0, 1), viewMatrix.Get(0, 2));
    else
        tangent = Normalize(tangent);
    normal = Normalize(Vector3f(tangent.z, 0.0f, -tangent.x));
    angle = std::atan2(-tangent.x, tangent.z);
    // atan2 yields -pi to pi; a full turn is added to the negative half.
    if (angle < 0.0f)
        angle += kTwoPi;
    return angle;
}

void SetBillboardParams(ShaderKeywordMask& keywords, BuiltinShaderParamValues& builtins, bool faceCameraPosition,
                        const Matrix4x4f& viewMatrix, const Vector3f& viewPosition)
{
    const int keyword = s_FaceCameraPosKeyword;
    if (keyword >= 0)
    {
        if (faceCameraPosition)
            keywords.Enable(keyword);
        else
            keywords.Disable(keyword);
    }
    Vector3f tangent, normal;
    float angle = 0.0f;
    CalculateBillboardVectors(viewMatrix, tangent, normal, angle);
    builtins.SetVectorParam(kShaderVecBillboardTangent, Vector4f(tangent.x, tangent.y, tangent.z, 0.0f));
    builtins.SetVectorParam(kShaderVecBillboardNormal, Vector4f(normal.x, normal.y, normal.z, 0.0f));
    // The yaw travels in w, beside the view position.
    builtins.SetVectorParam(kShaderVecBillboardCameraParams,
                            Vector4f(viewPosition.x, viewPosition.y, viewPosition.z, angle));
}

// Keeps references to both objects, so they must outlive the scope. With an unresolved keyword the
// saved flag is false.
BillboardParamsScope::BillboardParamsScope(ShaderKeywordMask& keywords, BuiltinShaderParamValues& builtins)
    : m_Keywords(keywords),
      m_Builtins(builtins),
      m_SavedNormal(builtins.GetVectorParam(kShaderVecBillboardNormal)),
      m_SavedTangent(builtins.GetVectorParam(kShaderVecBillboardTangent)),
      m_SavedCameraParams(builtins.GetVectorParam(kShaderVecBillboardCameraParams)),
      m_SavedFaceCameraPosition(s_FaceCameraPosKeyword >= 0 && keywords.IsEnabled(s_FaceCameraPosKeyword))
{
}

BillboardParamsScope::~BillboardParamsScope()
{
    // Without a Set nothing is written back, so values changed by other code during the scope
    // survive.
    if (!m_Changed)
        return;
    const int keyword = s_FaceCameraPosKeyword;
    if (keyword >= 0)
    {
        if (m_SavedFaceCameraPosition)
            m_Keywords.Enable(keyword);
        else
            m_Keywords.Disable(keyword);
    }
    m_Builtins.SetVectorParam(kShaderVecBillboardNormal, m_SavedNormal);
    m_Builtins.SetVectorParam(kShaderVecBillboardTangent, m_SavedTangent);
    m_Builtins.SetVectorParam(kShaderVecBillboardCameraParams, m_SavedCameraParams);
}

// Can be called repeatedly: the saved values date from construction, so the destructor returns to
// the state before the first call, not to that of the previous one.
void BillboardParamsScope::Set(bool faceCameraPosition, const Matrix4x4f& viewMatrix, const Vector3f& viewPosition)
{
    SetBillboardParams(m_Keywords, m_Builtins, faceCameraPosition, viewMatrix, viewPosition);
    m_Changed = true;
}
