#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Lighting/ForwardLightConstants.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Serialization/Transfer/BitField.h"

#include <cstddef>
#include <cstdint>

class Transform;

// How a light casts shadows. Stored as "ShadowSettings": "m_Type" (flag 0x800), "m_Resolution",
// "m_Strength", "m_Bias", "m_NormalBias", "m_NearPlane".
struct ShadowSettings
{
    // 0 none, 1 hard, 2 soft.
    int32_t m_Type = 0;
    // -1: the quality level's resolution.
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    static constexpr size_t kMinimumStreamedSize = 24;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", kMetaDebugProperty);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
        transfer.Transfer(m_NearPlane, "m_NearPlane");
    }
};

// The settings of a light that rendering reads, held by reference count so that the render side
// keeps a record that no longer changes: a light makes the record its own before changing it.
class SharedLightData : public ThreadSharedObject
{
public:
    // A point light of intensity 1, range 10, spot angle 30, white, lighting every layer.
    SharedLightData();
    // Every setting of the source, with copies of its command buffers; reference count 1.
    SharedLightData(const SharedLightData& source);
    // Releases the command buffers.
    ~SharedLightData() override;

    // The settings of a new light; the cookie, the flare and the lightmapped mark stay.
    void Reset();
    // Where the light sits: its world position and the matrix into its own space (without scale);
    // the local-to-world matrix is its inverse.
    void SetTransform(const Vector3f& position, const Matrix4x4f& worldToLocal);
    // The position and rotation of the transform.
    void SetTransform(const Transform& transform);
    const Matrix4x4f& GetLocalToWorld() const { return m_LocalToWorld; }
    // Releases every command buffer of the light's events.
    void ClearCommandBuffers();
    CameraCommandBuffers& GetCommandBuffers() { return m_CommandBuffers; }
    const CameraCommandBuffers& GetCommandBuffers() const { return m_CommandBuffers; }
    // 1 / tan(spot angle / 2): the spot frustum's projection scale.
    float GetCotanHalfSpotAngle() const;
    // Removes a cookie of the wrong kind (a cube map belongs to point lights only, a spot cookie
    // must be square) and clamps every setting into its range.
    void Validate();
    // Has-cookie, the final colour and the spot values, from the settings.
    void ComputeDerivedValues();
    bool HasCookie() const { return m_HasCookie != 0; }
    // Colour times intensity in linear space; alpha times intensity.
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetSpotCotangent() const { return m_SpotCotangent; }
    float GetSpotInverseCosine() const { return m_SpotInverseCosine; }
    // What the vertex-light paths read, rebuilt with the derived values and at every transform.
    const VertexLightRecord& GetVertexLightRecord() const { return m_VertexLightRecord; }

    ColorRGBAf m_Color;
    BitField m_CullingMask;
    // 0 spot, 1 directional, 2 point, 3 area.
    int32_t m_Type;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;
    float m_CookieSize;
    int32_t m_RenderMode;
    int32_t m_Lightmapping;
    uint8_t m_DrawHalo;
    uint8_t m_ActuallyLightmapped;
    // Instance IDs of the lens flare and the cookie texture.
    PPtr<Object> m_Flare;
    PPtr<Object> m_Cookie;
    ShadowSettings m_Shadows;
    Vector3f m_WorldPosition;
    Matrix4x4f m_WorldToLocal;
    Matrix4x4f m_LocalToWorld;
    // The owning light's instance ID: the context of its log messages.
    int32_t m_Owner;
    // The label the record was allocated with, so that any holder can give back the last reference.
    MemoryLabel m_MemoryLabel;

private:
    void ValidateCookie();

    float m_SpotCotangent;
    float m_SpotInverseCosine;
    uint8_t m_HasCookie;
    ColorRGBAf m_FinalColor;
    VertexLightRecord m_VertexLightRecord;
    // Before and after the shadow map renders, before and after the screen-space shadow mask.
    CameraCommandBuffers m_CommandBuffers;
};
