/*
 * Turns light data into the built-in shader constants, keywords and textures that lit passes read.
 * SetupForwardAddLight sets up one light, SetupForwardBaseLights packs up to four vertex lights
 * and then the main light, and SetupVertexLights writes up to eight lights in view space. Colours
 * come from the VertexLightRecord that BuildVertexLightRecord fills, already scaled by intensity
 * and converted for the colour space. Constants go to the current device, while keywords and
 * textures go to the GlobalShaderState passed in. The positions of the constants are shared by all
 * paths through GetLightConstantIndices.
 */
#include "Runtime/Rendering/Lighting/ForwardLightConstants.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/RenderLoops/ForwardLightRecord.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Values of SharedLightData::m_Type. The range check in BuildVertexLightRecord relies on spot
// being the lowest and area the highest.
constexpr int32_t kConstSpot = 0;
constexpr int32_t kConstDirectional = 1;
constexpr int32_t kConstPoint = 2;
constexpr int32_t kConstArea = 3;
// Built-in keyword indices.
constexpr int kConstKeywordSpot = 0;
// The light keywords 0 to 4 must stay one unbroken run, because they are switched off by a loop
// from kConstKeywordSpot to kConstKeywordPointCookie.
constexpr int kConstKeywordDirectional = 1;
constexpr int kConstKeywordDirectionalCookie = 2;
constexpr int kConstKeywordPoint = 3;
constexpr int kConstKeywordPointCookie = 4;
constexpr int kConstKeywordVertexLightOn = 24;
constexpr int kConstEightLights = 8;
// Four, because the packed constants hold one light in each component of a Vector4f.
constexpr int kConstPackedLights = 4;
constexpr float kConstDegreesToRadians = 3.14159265358979f / 180.0f;

// The index starts at -1, the value SetConstantVector takes to mean that there is no such
// constant.
int ConstantsVectorIndex(const char* name)
{
    int index = -1;
    FindBuiltinVectorParam(name, &index);
    return index;
}

// Skips negative indices, so callers can write constants without checking whether the name was
// found.
void SetConstantVector(BuiltinShaderParamValues& values, int index, const Vector4f& value)
{
    if (index >= 0)
        values.SetVectorParam(index, value);
}

// The positions of the constants this file writes, looked up once.
struct LightConstantIndices
{
    int lightColor[kConstEightLights];
    int lightPosition[kConstEightLights];
    int spotDirection[kConstEightLights];
    int lightAtten[kConstEightLights];
    int vertexLightParams;
    int worldSpaceLightPos0;
    int lightColor0;
    int fourLightPosX;
    int fourLightPosY;
    int fourLightPosZ;
    int fourLightAtten;
    int lightMatrix0;
    // Stays false as long as the parameter names aren't initialized, so that results of too early
    // a search are not kept for good.
    bool ready = false;

    void Find()
    {
        char name[64];
        for (int i = 0; i < kConstEightLights; ++i)
        {
            // Builds the numbered names, such as kestrum_LightColor3 for i = 3; the same i then
            // addresses the four arrays.
            std::snprintf(name, sizeof(name), "kestrum_LightColor%d", i);
            lightColor[i] = ConstantsVectorIndex(name);
            std::snprintf(name, sizeof(name), "kestrum_LightPosition%d", i);
            lightPosition[i] = ConstantsVectorIndex(name);
            std::snprintf(name, sizeof(name), "kestrum_SpotDirection%d", i);
            spotDirection[i] = ConstantsVectorIndex(name);
            std::snprintf(name, sizeof(name), "kestrum_LightAtten%d", i);
            lightAtten[i] = ConstantsVectorIndex(name);
        }
        vertexLightParams = ConstantsVectorIndex("kestrum_VertexLightParams");
        worldSpaceLightPos0 = ConstantsVectorIndex("_WorldSpaceLightPos0");
        lightColor0 = ConstantsVectorIndex("_LightColor0");
        fourLightPosX = ConstantsVectorIndex("kestrum_4LightPosX0");
        fourLightPosY = ConstantsVectorIndex("kestrum_4LightPosY0");
        fourLightPosZ = ConstantsVectorIndex("kestrum_4LightPosZ0");
        fourLightAtten = ConstantsVectorIndex("kestrum_4LightAtten0");
        // Set to -1 first, since SetLightMatrix takes a value of 0 or more as a found matrix.
        lightMatrix0 = -1;
        FindBuiltinMatrixParam("_LightMatrix0", &lightMatrix0);
        ready = AreBuiltinParamNamesInitialized();
    }
};

// Looked up again until the name registry exists.
const LightConstantIndices& GetLightConstantIndices()
{
    // One object shared by all callers. Once ready it is not searched again, so setting up a light
    // costs no name lookups.
    static LightConstantIndices indices;
    if (!indices.ready)
        indices.Find();
    return indices;
}

// The third column of the matrix is the light's local z axis in world space. It is not normalized
// here, so a scale in the matrix would show in its length.
Vector3f ConstantsLightForward(const SharedLightData& light)
{
    const Matrix4x4f& m = light.GetLocalToWorld();
    return Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
}

// Uses the upper 3 x 3 part and ignores v.w, as directions need: the view's translation must not
// affect them.
Vector3f ConstantsRotateByView(const Matrix4x4f& view, const Vector4f& v)
{
    return Vector3f(view.Get(0, 0) * v.x + view.Get(0, 1) * v.y + view.Get(0, 2) * v.z,
                    view.Get(1, 0) * v.x + view.Get(1, 1) * v.y + view.Get(1, 2) * v.z,
                    view.Get(2, 0) * v.x + view.Get(2, 1) * v.y + view.Get(2, 2) * v.z);
}

// Rotates and then adds the view's translation, as for a point with w = 1. With no rotation and a
// translation of (0, 0, -5), the point (1, 0, 0) becomes (1, 0, -5), whereas ConstantsRotateByView
// leaves it unchanged.
Vector3f ConstantsTransformByView(const Matrix4x4f& view, const Vector4f& p)
{
    return ConstantsRotateByView(view, p) + Vector3f(view.Get(0, 3), view.Get(1, 3), view.Get(2, 3));
}

float ConstantsChannel(float value, bool linear)
{
    return linear ? GammaToLinearSpace(value) : value;
}

// Gives null both when the reference leads to no object and when the object is not a Texture.
const Texture* ConstantsResolveTexture(const PPtr<Object>& reference)
{
    return dynamic_cast<const Texture*>(reference.Deref());
}

// The w component tells the two forms apart: 0 for a direction towards the light, 1 for a
// position. A directional light shining straight down, forward (0, -1, 0), is written as (0, 1, 0,
// 0).
void SetLightPositionForPass(const SharedLightData& light, BuiltinShaderParamValues& values)
{
    Vector4f position;
    if (light.m_Type == kConstDirectional)
    {
        const Vector3f forward = ConstantsLightForward(light);
        position = Vector4f(-forward.x, -forward.y, -forward.z, 0.0f);
    }
    else
    {
        position = Vector4f(light.m_WorldPosition.x, light.m_WorldPosition.y, light.m_WorldPosition.z, 1.0f);
    }
    SetConstantVector(values, GetLightConstantIndices().worldSpaceLightPos0, position);
}
}

// Fills the record that the colour constants and SetupVertexLights read. Positions and directions
// stay in world space, since the view is known only when the constants are written.
void BuildVertexLightRecord(const SharedLightData& light, VertexLightRecord& record)
{
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    // Intensity is multiplied in before the conversion, so in linear space the product is
    // converted, not the colour alone. The alpha is scaled by intensity but not converted.
    record.color =
        Vector4f(ConstantsChannel(light.m_Color.r * light.m_Intensity, linear),
                 ConstantsChannel(light.m_Color.g * light.m_Intensity, linear),
                 ConstantsChannel(light.m_Color.b * light.m_Intensity, linear), light.m_Intensity * light.m_Color.a);
    record.range = light.m_Range;
    record.type = light.m_Type;
    // An area light gets just colour, range and type; the other fields keep what the record held.
    if (light.m_Type == kConstArea)
        return;
    // Area has returned above, so this catches types outside 0 to 3. Colour, range and type are
    // already written by then.
    if (light.m_Type < kConstSpot || light.m_Type > kConstArea)
    {
        ErrorString("Unsupported light type", light.m_Owner);
        return;
    }
    const Vector3f forward = ConstantsLightForward(light);
    if (light.m_Type == kConstDirectional)
    {
        // Holds the direction the light shines in, not the one towards it; SetupVertexLights
        // negates it after rotating it into view space.
        record.position = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        record.quadraticAttenuation = 0.0f;
    }
    else
    {
        record.position = Vector4f(light.m_WorldPosition.x, light.m_WorldPosition.y, light.m_WorldPosition.z, 1.0f);
        // Chosen so that the factor times the squared distance is 25 at the edge of the range: a
        // range of 10 gives 0.25, and 0.25 * 100 = 25.
        record.quadraticAttenuation = 25.0f / (light.m_Range * light.m_Range);
    }
    if (light.m_Type == kConstSpot)
    {
        record.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        record.spotAngle = light.m_SpotAngle;
    }
    else
    {
        record.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        // A negative angle marks a light without a cone; SetupVertexLights tests for an angle
        // above 0.
        record.spotAngle = -1.0f;
    }
}

// Clears the whole run first, so at most one light keyword is on afterwards, whatever the previous
// light enabled. A type without a case leaves all of them off.
void SetLightKeywords(const SharedLightData& light, GlobalShaderState& state)
{
    ShaderKeywordMask& keywords = state.keywords;
    for (int k = kConstKeywordSpot; k <= kConstKeywordPointCookie; ++k)
        keywords.Disable(k);
    switch (light.m_Type)
    {
    // A spot light has no separate cookie keyword, since SetLightColorAndTexture gives it a cookie
    // from the render settings when it has none of its own.
    case kConstSpot: keywords.Enable(kConstKeywordSpot); break;
    case kConstDirectional:
        keywords.Enable(light.HasCookie() ? kConstKeywordDirectionalCookie : kConstKeywordDirectional);
        break;
    case kConstPoint: keywords.Enable(light.HasCookie() ? kConstKeywordPointCookie : kConstKeywordPoint); break;
    default: break;
    }
}

// Fade scales all four colour components, alpha included. Without a device the colour is skipped,
// but the texture is still set in the state.
void SetLightColorAndTexture(const SharedLightData& light, GlobalShaderState& state, float fade)
{
    const VertexLightRecord& record = light.GetVertexLightRecord();
    if (GfxDevice* device = GetGfxDevice())
        SetConstantVector(
            device->GetBuiltinParamValues(), GetLightConstantIndices().lightColor0,
            Vector4f(record.color.x * fade, record.color.y * fade, record.color.z * fade, record.color.w * fade));

    static const FastPropertyName lightTexture(FastPropertyName::LookupOrRegister("_LightTexture0"));
    const Texture* texture = nullptr;
    const Texture2D* attenuation = nullptr;
    // The light's own cookie comes first. Without one, a point light takes the attenuation
    // texture, a spot light the cookie of the render settings, and a directional light nothing.
    if (light.HasCookie())
    {
        texture = ConstantsResolveTexture(light.m_Cookie);
    }
    else if (light.m_Type == kConstPoint)
    {
        attenuation = GetAttenuationTexture();
        texture = attenuation;
    }
    else if (light.m_Type == kConstSpot)
    {
        if (const RenderSettings* settings = GetRenderSettingsIfAny())
            texture = ConstantsResolveTexture(settings->GetSpotCookie());
    }
    // When no texture was found, the property is left as it was in the state.
    if (texture != nullptr)
        state.properties.SetTexture(lightTexture, texture);
}

// Builds the matrix that takes a world position into the light's texture space. On false there is
// no such matrix for the light, and the caller must not use the output.
bool ComputeLightMatrix(const SharedLightData& light, Matrix4x4f& matrix)
{
    // A range of 0 gives a scale of 0 instead of a division by zero; the cookie size below is
    // handled the same way.
    const float inverseRange = light.m_Range != 0.0f ? 1.0f / light.m_Range : 0.0f;
    switch (light.m_Type)
    {
    case kConstPoint:
        // Local distances are divided by the range: with a range of 10, a point 5 units from the
        // light ends up at length 0.5, and the edge of the range at 1.
        matrix.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        matrix *= light.m_WorldToLocal;
        return true;
    case kConstDirectional:
    {
        if (!light.HasCookie())
            return false;
        const float inverseSize = light.m_CookieSize != 0.0f ? 1.0f / light.m_CookieSize : 0.0f;
        // Centres the cookie on the light's axis. With a cookie size of 10, local x from -5 to 5
        // becomes 0 to 1; z is flattened to 0, as the cookie doesn't change along the light's
        // direction.
        matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        matrix.Scale(Vector3f(inverseSize, inverseSize, 0.0f));
        matrix *= light.m_WorldToLocal;
        return true;
    }
    case kConstSpot:
    {
        // w becomes 2 tan(half angle) z, so that x / w and y / w span the cone.
        matrix.SetIdentity();
        const float cotangent = light.GetSpotCotangent();
        // On the edge of the cone x equals z tan(half angle), so x / w is 0.5 there. With a half
        // angle of 45 degrees and x = z = 4, w is 8 before the range scale, which cancels out in
        // the division.
        matrix.Get(3, 2) = cotangent != 0.0f ? 2.0f / cotangent : 0.0f;
        matrix.Get(3, 3) = 0.0f;
        matrix.Scale(Vector3f(inverseRange, inverseRange, inverseRange));
        matrix *= light.m_WorldToLocal;
        return true;
    }
    default: return false;
    }
}

// Writes nothing when there is no device, no such constant or no matrix for this light; the
// constant then keeps its earlier value.
void SetLightMatrix(const SharedLightData& light)
{
    Matrix4x4f matrix;
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && GetLightConstantIndices().lightMatrix0 >= 0 && ComputeLightMatrix(light, matrix))
        device->GetBuiltinParamValues().SetMatrixParam(GetLightConstantIndices().lightMatrix0, matrix);
}

// Sets all that a pass for a single light needs. Fade reaches just the colour, so position, matrix
// and keywords are the same for a fading light.
void SetupForwardAddLight(const SharedLightData& light, GlobalShaderState& state, float fade)
{
    if (GfxDevice* device = GetGfxDevice())
        SetLightPositionForPass(light, device->GetBuiltinParamValues());
    SetLightMatrix(light);
    SetLightKeywords(light, state);
    SetLightColorAndTexture(light, state, fade);
}

// Without a device it returns before touching the state, so the keywords stay unchanged too.
void SetupForwardBaseLights(const ForwardLightsBlock& block, GlobalShaderState& state)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    const LightConstantIndices& indices = GetLightConstantIndices();
    // The block lists its additive lights first and the vertex lights right after them: with an
    // addLightCount of 2, the first vertex light is element 2.
    const ActiveLight* const* vertexLights = block.GetLights() + block.addLightCount;
    const int32_t vertexCount = std::min(block.vertexLightCount, kConstPackedLights);
    float x[kConstPackedLights], y[kConstPackedLights], z[kConstPackedLights], atten[kConstPackedLights];
    // Runs over all four slots even with fewer lights, because the packed vectors below read every
    // array element.
    for (int32_t v = 0; v < kConstPackedLights; ++v)
    {
        Vector4f color(0, 0, 0, 0);
        if (v < vertexCount)
        {
            const SharedLightData& light = *vertexLights[v]->lightData;
            float weight = 1.0f;
            // The first vertex light takes the share that the last additive light's fade leaves: a
            // fade of 0.75 gives a weight of 0.25. This test comes first, so a lone vertex light
            // gets lastVertexLightFade only when lastAddLightFade is 1.
            if (v == 0 && block.lastAddLightFade != 1.0f)
                weight = 1.0f - block.lastAddLightFade;
            else if (v == vertexCount - 1)
                weight = block.lastVertexLightFade;
            const Vector4f& recordColor = light.GetVertexLightRecord().color;
            color = Vector4f(recordColor.x * weight, recordColor.y * weight, recordColor.z * weight,
                             recordColor.w * weight);
            x[v] = light.m_WorldPosition.x;
            y[v] = light.m_WorldPosition.y;
            z[v] = light.m_WorldPosition.z;
            atten[v] = 25.0f / (light.m_Range * light.m_Range);
        }
        else
        {
            // An unused slot gets a black colour, so the position and attenuation given here
            // merely have to be valid numbers.
            x[v] = y[v] = z[v] = 0.0f;
            atten[v] = 1.0f;
        }
        if (vertexCount > 0)
            SetConstantVector(values, indices.lightColor[v], color);
    }
    if (vertexCount > 0)
    {
        // The positions are transposed: one vector holds the x of all four lights, the next their
        // y, then z, so component i of each vector belongs to light i.
        SetConstantVector(values, indices.fourLightPosX, Vector4f(x[0], x[1], x[2], x[3]));
        SetConstantVector(values, indices.fourLightPosY, Vector4f(y[0], y[1], y[2], y[3]));
        SetConstantVector(values, indices.fourLightPosZ, Vector4f(z[0], z[1], z[2], z[3]));
        SetConstantVector(values, indices.fourLightAtten, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        state.keywords.Enable(kConstKeywordVertexLightOn);
    }
    else
    {
        // Has to be switched off explicitly, since the state may still have it on from an earlier
        // block. The vertex light constants are not written in this case.
        state.keywords.Disable(kConstKeywordVertexLightOn);
    }

    if (block.mainLight != nullptr && block.mainLight->lightData != nullptr)
    {
        const SharedLightData& light = *block.mainLight->lightData;
        const Vector3f forward = ConstantsLightForward(light);
        // The main light is written as a direction with w = 0 without looking at its type, unlike
        // in SetLightPositionForPass.
        SetConstantVector(values, indices.worldSpaceLightPos0, Vector4f(-forward.x, -forward.y, -forward.z, 0.0f));
        SetLightMatrix(light);
        SetLightKeywords(light, state);
        SetLightColorAndTexture(light, state, 1.0f);
    }
    else
    {
        // Without a main light just the colour is written, as black; position, matrix, texture and
        // light keywords stay as they were.
        SetConstantVector(values, indices.lightColor0, Vector4f(0, 0, 0, 0));
    }
}

// Writes the lights in view space, so the device's view matrix must be set before the call. A
// count below 0 is treated as 0 and one above 8 as 8; records must hold at least that many
// entries.
void SetupVertexLights(int32_t count, const VertexLightRecord* records, GlobalShaderState& state)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const int32_t n = std::clamp(count, 0, kConstEightLights);
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    const LightConstantIndices& indices = GetLightConstantIndices();
    const Matrix4x4f& view = device->GetViewMatrix();
    bool sawLocal = false;
    bool sawSpot = false;
    for (int32_t i = 0; i < n; ++i)
    {
        const VertexLightRecord& record = records[i];
        SetConstantVector(values, indices.lightColor[i], record.color);
        if (record.type == kConstDirectional)
        {
            // For a directional light, position holds the forward direction. It is rotated without
            // translation and negated, so that the constant points towards the light.
            const Vector3f d = ConstantsRotateByView(view, record.position);
            SetConstantVector(values, indices.lightPosition[i], Vector4f(-d.x, -d.y, -d.z, 0.0f));
        }
        else
        {
            const Vector3f p = ConstantsTransformByView(view, record.position);
            SetConstantVector(values, indices.lightPosition[i], Vector4f(p.x, p.y, p.z, 1.0f));
            sawLocal = true;
        }
        const float rangeSquared = record.range * record.range;
        if (record.spotAngle > 0.0f)
        {
            const Vector3f d = ConstantsRotateByView(view, record.spotDirection);
            SetConstantVector(values, indices.spotDirection[i], Vector4f(-d.x, -d.y, -d.z, 0.0f));
            const float angle = record.spotAngle * kConstDegreesToRadians;
            // The attenuation holds the cosine of the half angle and the inverse of its distance
            // to the cosine of the quarter angle. For 60 degrees these are cos 30 = 0.866 and 1 /
            // (0.966 - 0.866), about 10. Subtracting the first and multiplying by the second gives
            // 0 at the cone's edge and 1 halfway to its axis.
            const float cosHalf = std::cos(angle * 0.5f);
            const float difference = std::cos(angle * 0.25f) - cosHalf;
            SetConstantVector(values, indices.lightAtten[i],
                              Vector4f(cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f,
                                       record.quadraticAttenuation, rangeSquared));
            sawSpot = true;
        }
        else
        {
            SetConstantVector(values, indices.spotDirection[i], Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
            // A cone limit of -1 is reached by any cosine, so a light without a cone isn't cut
            // off.
            SetConstantVector(values, indices.lightAtten[i],
                              Vector4f(-1.0f, 1.0f, record.quadraticAttenuation, rangeSquared));
        }
    }
    // Slots beyond n are made black, so that lights from an earlier call don't stay in the
    // constants.
    for (int32_t i = n; i < kConstEightLights; ++i)
    {
        SetConstantVector(values, indices.lightPosition[i], Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        SetConstantVector(values, indices.lightColor[i], Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
    SetConstantVector(values, indices.vertexLightParams, Vector4f(static_cast<float>(n), 0.0f, 1.0f, 0.0f));
    for (int k = kConstKeywordSpot; k <= kConstKeywordPointCookie; ++k)
        state.keywords.Disable(k);
    // One keyword stands for the whole set, and spot outranks point: a mix of point and spot
    // lights enables just spot. With directional lights alone both stay off.
    if (sawSpot)
        state.keywords.Enable(kConstKeywordSpot);
    else if (sawLocal)
        state.keywords.Enable(kConstKeywordPoint);
}

// Takes the lights by pointer, and each of the first n must have its lightData set.
void SetupVertexLightsFromList(int32_t count, const ActiveLight* const* lights, GlobalShaderState& state)
{
    VertexLightRecord records[kConstEightLights];
    // Clamped here as well, since the local array has room for 8 records.
    const int32_t n = std::clamp(count, 0, kConstEightLights);
    for (int32_t i = 0; i < n; ++i)
    {
        // A copy, so the fade is applied for this call and not to the light's own record. The
        // alpha becomes 1 regardless of the fade.
        records[i] = lights[i]->lightData->GetVertexLightRecord();
        const float fade = lights[i]->fade;
        records[i].color =
            Vector4f(records[i].color.x * fade, records[i].color.y * fade, records[i].color.z * fade, 1.0f);
    }
    SetupVertexLights(n, records, state);
}

// screenRect holds x, y, width and height as fractions of the viewport. With a viewport at x = 100
// and 800 wide, x 0.25 and width 0.5 give 200 and 400; if not absolute, the viewport's origin is
// added and x becomes 300.
RectInt ComputeLightScissorRect(const float screenRect[4], const RectInt& viewport, bool absolute)
{
    Rectf rect(screenRect[0] * static_cast<float>(viewport.width), screenRect[1] * static_cast<float>(viewport.height),
               screenRect[2] * static_cast<float>(viewport.width), screenRect[3] * static_cast<float>(viewport.height));
    if (!absolute)
    {
        rect.x += static_cast<float>(viewport.x);
        rect.y += static_cast<float>(viewport.y);
    }
    return RoundRectToPixels(rect);
}

// The rectangle set before is not kept here; a caller that needs it back must save it first and
// hand it to RestoreScissorRect.
void SetLightScissorRect(const float screenRect[4], const RectInt& viewport, bool absolute, GfxDevice& device)
{
    device.SetScissorRect(ComputeLightScissorRect(screenRect, viewport, absolute));
}

// When the scissor was off, saved is ignored and the test is disabled again; setting the rectangle
// instead would leave it on.
void RestoreScissorRect(bool wasEnabled, const RectInt& saved, GfxDevice& device)
{
    if (wasEnabled)
        device.SetScissorRect(saved);
    else
        device.DisableScissor();
}
