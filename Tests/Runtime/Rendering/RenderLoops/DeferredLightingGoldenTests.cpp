// The deferred paths on a real OpenGL ES 3 device: two cubes and a plane lit by a point, a spot and
// a directional light, and a third cube on a layer every light leaves out, drawn through deferred
// shading and again through the light pre-pass. The shaders keep light in the buffer as 2^-light,
// so lights multiply into it and the final pass reads back their sum.

#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/LightCulling.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Lighting/ForwardLightSelection.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/LightPrePassRenderLoop.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Rendering/RenderLoops/LitFrameSupport.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

// Used for both the fixed screen and the rendered frame, so the two sizes agree and the aspect
// ratio is 1.
constexpr int32_t kDeferredFrameSide = 128;
// Ties two places together: the unlit cube is put on this layer, and NewLight clears the same bit
// in each light's culling mask.
constexpr uint32_t kDeferredUnlitLayer = 8;

// clang-format off
// Shared by the object's passes: the vertex colour is the albedo, the world normal goes along.
const char kDeferredObjectStages[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
in vec3 in_NORMAL0;
in vec4 in_COLOR0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out lowp vec4 colour;
out highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    colour = in_COLOR0;
    normal = normalize((_Object2World * vec4(in_NORMAL0, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
precision highp float;
const vec3 kAmbient = vec3(0.1);
in lowp vec4 colour;
in highp vec3 normal;
)glsl";

// The G-buffer: albedo, no specular, the normal, and the ambient share of the light buffer.
const std::string kDeferredGBufferProgramText = std::string(kDeferredObjectStages) + R"glsl(
layout(location = 0) out lowp vec4 albedo;
layout(location = 1) out lowp vec4 specular;
layout(location = 2) out lowp vec4 normals;
layout(location = 3) out lowp vec4 light;
void main() {
    albedo = vec4(colour.rgb, 1.0);
    specular = vec4(0.0);
    normals = vec4(normalize(normal) * 0.5 + 0.5, 1.0);
    light = vec4(exp2(-colour.rgb * kAmbient), 1.0);
}
#endif
)glsl";

// Writes normals only. The depth this pass lays down is what PrePassFinal later tests against with
// LEqual and without writing, so both passes have to transform vertices in the same way, which the
// shared stages ensure.
const std::string kDeferredPrePassBaseProgramText = std::string(kDeferredObjectStages) + R"glsl(
out lowp vec4 normals;
void main() {
    normals = vec4(normalize(normal) * 0.5 + 0.5, 0.0);
}
#endif
)glsl";

// Taking -log2 undoes the 2^-light encoding: two lights of strength 1 each store 0.5, multiply to
// 0.25 and read back as 2. The ambient is added here because the base pass writes no light,
// whereas the G-buffer pass already puts it into the buffer.
const std::string kDeferredPrePassFinalProgramText = std::string(kDeferredObjectStages) + R"glsl(
uniform lowp sampler2D _LightBuffer;
out lowp vec4 result;
void main() {
    vec4 buffer = texture(_LightBuffer, gl_FragCoord.xy / vec2(textureSize(_LightBuffer, 0)));
    result = vec4(colour.rgb * (kAmbient - log2(buffer.rgb)), 1.0);
}
#endif
)glsl";

// What the light volumes are marked with: positions only, no colour reaches the target.
const char kDeferredVolumeMarkProgramText[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
}
#endif
#ifdef FRAGMENT
out lowp vec4 result;
void main() {
    result = vec4(1.0);
}
#endif
)glsl";

const char kDeferredVolumeMarkShaderText[] = R"shader(Shader "Hidden/Test Deferred Volume Mark" {
SubShader {
    Pass {
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";

// The pointers are taken from the strings above during start-up. Objects in one source file are
// initialised in order of definition, so this array has to stay below the strings it points into.
const char* const kDeferredPrePassObjectPrograms[] = {kDeferredPrePassBaseProgramText.c_str(), kDeferredPrePassFinalProgramText.c_str()};

// Each program text takes two consecutive indices, vertex then fragment. The G-buffer text is 0
// and 1, and the extra programs follow in array order: pre-pass base 2 and 3, pre-pass final 4 and
// 5. Reordering kDeferredPrePassObjectPrograms would therefore swap the passes' programs.
const char kDeferredObjectShaderText[] = R"shader(Shader "Hidden/Test Deferred Object" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Pass {
        Tags { "LightMode"="Deferred" }
        ZWrite On
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        Tags { "LightMode"="PrePassBase" }
        ZWrite On
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 3 } }
    }
    Pass {
        Tags { "LightMode"="PrePassFinal" }
        ZWrite Off
        ZTest LEqual
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 4 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 5 } }
    }
}
Fallback Off
}
)shader";

// One light over the pixels the loop lets through: its world position rebuilt from the depth
// texture along the view ray (the vertex's own, or the screen corner's the quad carries in its
// normal), its Lambert term and falloff written as 2^-light. The light matrix tells the types
// apart: a directional light's maps no depth, a spot light's is a projection.
std::string DeferredTestLightProgram(const char* normals, const char* albedo)
{
    // Both arguments are pasted in as GLSL: a sampler name and an expression that may use uv.
    // Depth turns linear by near * far / (far - raw * (far - near)), so with planes 0.3 and 40 a
    // raw 0 gives 0.3 and a raw 1 gives 40. The ray is then scaled until its z equals that depth.
    // The spot's spread is 1 at the cookie's centre and 0 at half a unit from it, and step keeps
    // only points whose cookie.w is not positive.
    return std::string(R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
in vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vec3 view = (glstate_matrix_modelview0 * in_POSITION0).xyz;
    ray = mix(vec3(view.xy, -view.z), in_NORMAL0, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform lowp sampler2D )glsl") + normals + R"glsl(;
uniform lowp sampler2D _CameraGBufferTexture0;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
in highp vec3 ray;
out lowp vec4 result;
void main() {
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraDepthTexture, 0));
    float raw = texture(_CameraDepthTexture, uv).r;
    float near = _ProjectionParams.y;
    float far = _ProjectionParams.z;
    float eye = near * far / (far - raw * (far - near));
    vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    vec3 n = normalize(texture()glsl" + normals + R"glsl(, uv).xyz * 2.0 - 1.0);
    vec3 toLight = _LightPos.xyz - world;
    float reach = clamp(1.0 - dot(toLight, toLight) * _LightPos.w, 0.0, 1.0);
    mat4 m = _LightMatrix0;
    bool directional = abs(m[0][2]) + abs(m[1][2]) + abs(m[2][2]) + abs(m[3][2]) == 0.0;
    bool spot = abs(m[0][3]) + abs(m[1][3]) + abs(m[2][3]) != 0.0;
    float lit;
    if (directional) {
        lit = max(0.0, dot(n, -_LightDir.xyz));
    } else {
        lit = max(0.0, dot(n, normalize(toLight))) * reach;
        if (spot) {
            vec4 cookie = m * vec4(world, 1.0);
            vec2 c = cookie.xy / cookie.w - 0.5;
            lit *= clamp(1.0 - 4.0 * dot(c, c), 0.0, 1.0) * step(cookie.w, 0.0);
        }
    }
    vec3 light = _LightColor.rgb * lit * )glsl" + albedo + R"glsl(;
    result = vec4(exp2(-light), 1.0);
}
#endif
)glsl";
}

// Pass 0 lights, pass 1 decodes the light buffer into the camera's target (the background, which
// no object wrote, keeps the camera's clear).
const std::string kDeferredShadingProgramText =
    DeferredTestLightProgram("_CameraGBufferTexture2", "texture(_CameraGBufferTexture0, uv).rgb");
// Light passes output alpha 1, which under their multiply blend leaves the stored alpha as it was,
// so the alpha test here still tells object pixels from background after any number of lights. No
// ambient is added, since the G-buffer pass has already written it.
const char kDeferredDecodeProgramText[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _LightBuffer;
out lowp vec4 result;
void main() {
    vec4 buffer = texture(_LightBuffer, gl_FragCoord.xy / vec2(textureSize(_LightBuffer, 0)));
    if (buffer.a == 0.0)
        discard;
    result = vec4(-log2(buffer.rgb), 1.0);
}
#endif
)glsl";
const char* const kDeferredShadingPrograms[] = {kDeferredDecodeProgramText};

// DstColor Zero multiplies the output into what the buffer holds, and multiplying powers adds
// exponents: 2^-1 times 2^-2 is 2^-3. A light that contributes nothing writes 1 and changes
// nothing. The decode pass must replace rather than multiply, so it sets no blend, and it ignores
// depth to cover the whole target.
const char kDeferredShadingShaderText[] = R"shader(Shader "Hidden/Test Deferred Shading" {
SubShader {
    Pass {
        Blend DstColor Zero
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        ZTest Always
        ZWrite Off
        Cull Off
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 3 } }
    }
}
Fallback Off
}
)shader";

// The pre-pass lights with the normals alone; the final pass multiplies by the albedo. Its HDR
// pass (1) is never drawn here.
const std::string kDeferredPrePassLightingProgramText = DeferredTestLightProgram("_CameraNormalsTexture", "1.0");

// Both passes use programs 0 and 1 and differ only in blending, so this shader needs no extra
// program texts.
const char kDeferredPrePassLightingShaderText[] = R"shader(Shader "Hidden/Test Light Pre-Pass Lighting" {
SubShader {
    Pass {
        Blend DstColor Zero
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        Blend One One
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kDeferredObjectShaderSource = {"Hidden/Test Deferred Object",
                                                        kDeferredGBufferProgramText.c_str(),
                                                        kDeferredObjectShaderText,
                                                        EngineShaderSource::kGLSLES300,
                                                        nullptr,
                                                        nullptr,
                                                        nullptr,
                                                        kDeferredPrePassObjectPrograms,
                                                        2};
// The last two values are the array of extra programs and its length, which have to be changed
// together: 1 here, 2 for the object shader.
const EngineShaderSource kDeferredShadingShaderSource = {"Hidden/Test Deferred Shading",
                                                         kDeferredShadingProgramText.c_str(),
                                                         kDeferredShadingShaderText,
                                                         EngineShaderSource::kGLSLES300,
                                                         nullptr,
                                                         nullptr,
                                                         nullptr,
                                                         kDeferredShadingPrograms,
                                                         1};
const EngineShaderSource kDeferredPrePassLightingShaderSource = {
    "Hidden/Test Light Pre-Pass Lighting", kDeferredPrePassLightingProgramText.c_str(),
    kDeferredPrePassLightingShaderText, EngineShaderSource::kGLSLES300};

const EngineShaderSource kDeferredVolumeMarkShaderSource = {
    "Hidden/Test Deferred Volume Mark", kDeferredVolumeMarkProgramText, kDeferredVolumeMarkShaderText,
    EngineShaderSource::kGLSLES300};

// A unit cube (or, flat, a square of side 1 in the xz plane facing up) of one colour.
void FillDeferredBox(Mesh& mesh, const ColorRGBA32& color, bool flat)
{
    // Every face gets four vertices of its own, because corners shared between faces could not
    // carry a separate flat normal for each. A cube ends up with 24 vertices and 36 indices, the
    // flat square with 4 and 6.
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint16_t> indices;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float side : {-1.0f, 1.0f})
        {
            // Of the six faces only +y survives when flat.
            if (flat && !(axis == 1 && side > 0.0f))
                continue;
            const Vector3f n = axes[axis] * side;
            const Vector3f u = axes[(axis + 1) % 3];
            const Vector3f v = axes[(axis + 2) % 3];
            // The flat square sits at the origin instead of half a unit up, so an unraised plane
            // lies exactly at y = 0.
            const Vector3f centre = flat ? Vector3f(0, 0, 0) : n * 0.5f;
            // Index of this face's first vertex; the quad's 0 to 3 are relative to it.
            const auto first = static_cast<uint16_t>(positions.size());
            for (const auto& [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
            {
                positions.push_back(centre + u * a + v * b);
                normals.push_back(n);
            }
            // Counter-clockwise seen from outside.
            const bool outward = Dot(Cross(u, v), n) > 0.0f;
            // The axes are taken cyclically, so Cross(u, v) is the positive axis and only faces
            // with side -1 need the flipped order. For axis 0, u is y and v is z: the +x face uses
            // 0, 1, 2 and the -x face 0, 2, 1.
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            const uint16_t flipped[6] = {0, 2, 1, 0, 3, 2};
            for (uint16_t i : outward ? quad : flipped)
                indices.push_back(static_cast<uint16_t>(first + i));
        }
    }
    // Albedo comes from the vertex colour alone, as the object shader samples no texture for it,
    // so every vertex has to have an entry.
    const std::vector<ColorRGBA32> colors(positions.size(), color);
    const auto count = static_cast<uint32_t>(positions.size());
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetSubMeshCount(1);
    mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true, false);
}

// The light volumes under the built-in names: a box around the unit sphere for both spheres and the
// spot light's pyramid (apex at the origin, base square at z = 1 with corners at x, y = +-1).
void FillDeferredLightVolume(Mesh& mesh, bool pyramid)
{
    // The box has corners at +-1 and so encloses the unit sphere. Covering more pixels than the
    // sphere does no harm to the picture, since the light program fades to zero with distance by
    // itself.
    std::vector<Vector3f> vertices;
    std::vector<int32_t> triangles;
    if (pyramid)
    {
        // Vertex 0 is the apex. The first four triangles are the sides and the last two close the
        // base, all wound so that the cross product of their edges points outwards.
        vertices = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
        triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    }
    else
    {
        // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is thus
        // (1, -1, 1).
        for (int i = 0; i < 8; ++i)
            vertices.push_back(Vector3f(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
        // Wound outwards like the pyramid. The plans cull differently from light to light, so one
        // triangle turned the other way would vanish where its neighbours are drawn.
        triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    }
    mesh.SetVertices(vertices.data(), static_cast<uint32_t>(vertices.size()));
    mesh.SetTriangles(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, kPrimitiveTriangles);
    mesh.RecalculateBounds();
}

// Holds the engine state, scene and camera for one test. The constructor installs managers in
// global slots and the destructor takes them out again, so the device passed in has to outlive
// this object. The scene is built once and can be drawn through several rendering paths.
class DeferredFrame
{
public:
    explicit DeferredFrame(RealDevice& real) : m_Real(real), m_Engine(real)
    {
        // What the deferred paths need of the device, whatever llvmpipe reports: plain 8-bit
        // G-buffer targets in gamma space and depth textures the loops resolve themselves.
        GraphicsCapabilities& caps = GetGraphicsCaps();
        caps.hasDeferredShading = true;
        caps.hasPrePassRenderLoop = true;
        caps.hasLinearGBufferTargets = false;
        caps.supportsRenderTextureFormat[8] = false;
        caps.hasDepthTextures = true;
        caps.hasDeferredDepthTexture = true;

        // Kept so that the destructor can put it back; the replacement is a member and ends with
        // this object.
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        CreateGlobalShaderState();
        RenderSurfaceTextureMap::Initialize();
        // Has to be read before InitSceneRendererList, after which a scene exists either way. It
        // tells the destructor whether the scene is its own to shut down.
        m_OwnsScene = GetRendererScene() == nullptr;
        InitSceneRendererList();
        if (GetCameraManager() == nullptr)
            CreateCameraManager();
        InstallLightCulling();
        InstallForwardLightSelection();
        InstallDeferredShadingRenderLoop();
        InstallLightPrePassRenderLoop();
        m_Quality = std::make_unique<Produced<QualitySettings>>();
        (*m_Quality)->Reset();
        // Done for every level, so it doesn't matter which one is current. NewLight zeroes the
        // shadow type as well; the light program samples no shadow map.
        for (QualitySetting& level : (*m_Quality)->m_QualitySettings)
            level.shadows = 0;
        SetManagerInSlot(kQualitySettingsSlot, m_Quality->object);
        MakeLightVolumes();

        // The test has no built-in resources: the default material the volumes are marked with
        // takes a shader of the test's own.
        m_VolumeMark = std::make_unique<ScopedDefaultMaterialShader>(GetEngineShader(kDeferredVolumeMarkShaderSource));
        m_ObjectShader = GetEngineShader(kDeferredObjectShaderSource);
        EXPECT_NE(m_ObjectShader, nullptr);
        m_Settings = std::make_unique<Produced<GraphicsSettings>>();
        // If the shader can't be made, the setting keeps its reset value instead of dereferencing
        // null.
        if (Shader* shading = GetEngineShader(kDeferredShadingShaderSource))
            (*m_Settings)->m_Deferred.m_Shader = PPtr<Shader>(shading->GetInstanceID());
        if (Shader* lighting = GetEngineShader(kDeferredPrePassLightingShaderSource))
            (*m_Settings)->m_LegacyDeferred.m_Shader = PPtr<Shader>(lighting->GetInstanceID());
        (*m_Settings)->m_DeferredReflections.m_Mode = 0;
        SetManagerInSlot(kGraphicsSettingsSlot, m_Settings->object);

        GameObject* cameraObject = NewGameObject("Camera");
        m_Roots.push_back(cameraObject);
        m_Camera = AddNewComponent<Camera>(*cameraObject);
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(40.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
        // In radians. The camera stands 7 units from the origin, at about (0, 5.48, -4.35), and is
        // pitched down by the same angle, so it looks straight at the origin.
        const float pitch = 0.9f;
        cameraObject->GetTransform()->SetPosition(Vector3f(0.0f, 7.0f * std::sin(pitch), -7.0f * std::cos(pitch)));
        cameraObject->GetTransform()->SetLocalRotation(
            EulerToQuaternion(Vector3f(pitch, 0.0f, 0.0f), kDefaultRotationOrder));
        GetCameraManager()->SetCurrentCamera(m_Camera);

        const ColorRGBA32 light(200, 200, 200, 255);
        // Scaling the unit square by 6 makes it span -3 to 3 in x and z. The cubes are centred at
        // y = 0.5, so they stand on it with their tops at y = 1, the heights the test samples.
        AddBox("Plane", light, true, Vector3f(0, 0, 0), Vector3f(6.0f, 1.0f, 6.0f));
        AddBox("Left cube", light, false, Vector3f(-1.4f, 0.5f, 0.2f), Vector3f(1, 1, 1));
        AddBox("Right cube", light, false, Vector3f(1.4f, 0.5f, 0.6f), Vector3f(1, 1, 1));
        m_Unlit = &AddBox("Unlit cube", light, false, Vector3f(0.0f, 0.5f, -1.6f), Vector3f(1, 1, 1));
        m_Unlit->SetLayer(kDeferredUnlitLayer);

        // A dim sun from above and the side, a red point light left, a blue spot light right.
        NewLight(1, Vector3f(0, 5, 0), Vector3f(0.4f, -1.0f, 0.3f), ColorRGBAf(0.6f, 0.6f, 0.6f, 1.0f), 10.0f, 0);
        // Hangs 1.4 above the plane with a range of 2.6, which leaves the plane's far left corner
        // out of reach.
        NewLight(2, Vector3f(-1.6f, 1.4f, -0.6f), Vector3f(0, -1, 0), ColorRGBAf(1.0f, 0.25f, 0.1f, 1.0f), 2.6f, 0);
        // Points straight down from 3.5 above the plane. A point on the plane 0.9 off its axis is
        // about 14 degrees out, well inside the cone.
        NewLight(0, Vector3f(1.8f, 3.5f, 1.0f), Vector3f(0, -1, 0), ColorRGBAf(0.2f, 0.4f, 1.0f, 1.0f), 6.0f, 60);
    }
    ~DeferredFrame()
    {
        // The camera belongs to one of the roots destroyed next, so the manager must let go of it
        // first.
        GetCameraManager()->SetCurrentCamera(nullptr);
        for (GameObject* root : m_Roots)
            DestroyHierarchy(root);
        // Only after the hierarchies are gone, since their filters refer to these meshes by
        // instance ID.
        m_Meshes.clear();
        GetRendererScene()->ClearIntermediateRenderers();
        if (m_OwnsScene)
            ShutdownSceneRendererList();
        RemoveDeferredShadingRenderLoop();
        RemoveLightPrePassRenderLoop();
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        // The slot is emptied before the object is freed, so that it never points at a dead
        // manager; the graphics settings below follow the same order.
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        m_Quality.reset();
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        m_Settings.reset();
        // CreateMaterial's results are kept as raw pointers, so they are deleted by hand, after
        // the renderers that used them and before the shaders are forgotten.
        for (Material* material : m_Materials)
            DeleteObjectImmediately(material);
        GetBuiltinResourceManager().UnloadBuiltinResources();
        m_VolumeMark.reset();
        ForgetEngineShaders();
        // Without this the global pointer would outlive m_Screen, which is destroyed right after
        // this body.
        SetScreenManager(m_PreviousScreen);
    }

    // May be called repeatedly: only the camera's path changes between calls, so differences
    // between frames come from the path and not the scene.
    RGBA8Image Render(int32_t renderingPath)
    {
        m_Camera->SetRenderingPath(renderingPath);
        return RenderLitFrame(m_Real, *m_Camera, kDeferredFrameSide);
    }

    // Takes a point in world space and uses the same camera that drew the frame, so the samples
    // follow if the camera is moved.
    std::vector<int> Pixel(const RGBA8Image& frame, const Vector3f& point) const
    {
        return LitFramePixel(frame, *m_Camera, point);
    }

private:
    void MakeLightVolumes()
    {
        const struct
        {
            int64_t localIdentifier;
            bool pyramid;
        } volumes[] = {{10211, false}, {10212, false}, {10213, true}};
        // Filled in the order of volumes, which is what lets the last loop pair ids[i] with
        // volumes[i].
        std::vector<int32_t> ids;
        for (const auto& volume : volumes)
            ids.push_back(m_Persistent.AddStoredObjectAtPath(BuiltinResourceManager::kResourceFilePath,
                                                             volume.localIdentifier, Mesh::kClassID));
        // The stored objects are registered first, so that they are there when the default
        // resources are set up. The geometry goes in afterwards, once the IDs can be turned into
        // meshes.
        GetBuiltinResourceManager().InitializeDefaultResources();
        for (size_t i = 0; i < ids.size(); ++i)
            if (auto* mesh = dynamic_cast<Mesh*>(InstanceIDToObject(ids[i])))
                FillDeferredLightVolume(*mesh, volumes[i].pyramid);
    }

    GameObject& AddBox(const char* name, const ColorRGBA32& color, bool flat, const Vector3f& position,
                       const Vector3f& scale)
    {
        // Held by pointer so that a mesh stays at its address when the vector grows. The double
        // dereference below goes through the unique_ptr and then through Produced.
        m_Meshes.push_back(std::make_unique<Produced<Mesh>>());
        Mesh& mesh = **m_Meshes.back();
        FillDeferredBox(mesh, color, flat);
        mesh.AwakeFromLoad(0);
        Material* material = Material::CreateMaterial(m_ObjectShader, 61);
        m_Materials.push_back(material);
        GameObject* object = NewGameObject(name);
        m_Roots.push_back(object);
        auto* filter = AddNewComponent<MeshFilter>(*object);
        auto* renderer = AddNewComponent<MeshRenderer>(*object);
        filter->SetSharedMesh(mesh.GetInstanceID());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(scale);
        return *object;
    }

    // Every light leaves out the unlit cube's layer.
    void NewLight(int32_t type, const Vector3f& position, const Vector3f& direction, const ColorRGBAf& color,
                  float range, float spotAngle)
    {
        GameObject* object = NewGameObject("Light");
        m_Roots.push_back(object);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalRotation(LitTurnTowards(Normalize(direction)));
        Light& light = *AddNewComponent<Light>(*object);
        // Comes before any field is written, so that the edits land in this light's own data and
        // not in a block other lights may use.
        light.UnshareLightData();
        SharedLightData& data = light.GetLightData();
        data.m_Type = type;
        data.m_Color = color;
        data.m_Range = range;
        // An angle of 0 means the type has no cone, and the default stays in place.
        if (spotAngle > 0.0f)
            data.m_SpotAngle = spotAngle;
        data.m_RenderMode = 1;
        data.m_Shadows.m_Type = 0;
        // All bits set except bit 8, which gives 0xFFFFFEFF.
        data.m_CullingMask.m_Bits = ~(1u << kDeferredUnlitLayer);
        // The fields above were written directly, so this call has to come after the last of them.
        light.RefreshRenderData();
    }

    RealDevice& m_Real;
    RealDeviceEngineSetup m_Engine;
    FakePersistentManager m_Persistent;
    // Same side as the rendered frame; a different one would give the camera another aspect ratio.
    FixedScreen m_Screen{kDeferredFrameSide, kDeferredFrameSide};
    ScreenManager* m_PreviousScreen = nullptr;
    bool m_OwnsScene = false;
    std::unique_ptr<Produced<QualitySettings>> m_Quality;
    std::unique_ptr<Produced<GraphicsSettings>> m_Settings;
    Shader* m_ObjectShader = nullptr;
    std::unique_ptr<ScopedDefaultMaterialShader> m_VolumeMark;
    std::vector<Material*> m_Materials;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
    Camera* m_Camera = nullptr;
    GameObject* m_Unlit = nullptr;
    // Every object made here, camera and lights included. The destructor destroys each one, so a
    // new object has to be added to this list.
    std::vector<GameObject*> m_Roots;
};

// The job queue and light manager are members of the fixture, so they exist before DeferredFrame
// creates its first light and remain until after it has destroyed the last.
class DeferredLightingGoldenTest : public SceneGraphTest
{
protected:
    ScopedJobQueue m_Queue{2};
    ScopedLightManager m_Lights;
};

TEST_F(DeferredLightingGoldenTest, BothDeferredPathsLightTheSceneByLightTypeAndLayer)
{
    // Declared before the frame and therefore destroyed after it, as the frame's clean-up still
    // needs the device. The validity check also has to come before the frame is built.
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    DeferredFrame frame(real);
    const struct
    {
        const char* golden;
        int32_t path;
    } cases[] = {{"deferred-shading-lit-es3", 3}, {"light-pre-pass-lit-es3", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.golden);
        const RGBA8Image image = frame.Render(c.path);
        // Stops here on a wrong size, since the samples below assume a full frame.
        ASSERT_EQ(image.width, kDeferredFrameSide);
        // Centre of the unlit cube's top. With albedo 200 / 255 and ambient 0.1 it should come out
        // near 20 of 255, which leaves room below the limit of 40.
        const std::vector<int> unlit = frame.Pixel(image, Vector3f(0.0f, 1.0f, -1.6f));
        // On the plane directly below the point light, 1.4 away.
        const std::vector<int> red = frame.Pixel(image, Vector3f(-1.6f, 0.0f, -0.6f));
        const std::vector<int> blue = frame.Pixel(image, Vector3f(1.8f, 0.0f, 1.9f));
        // About 3.6 from the point light, whose range is 2.6, and some 53 degrees off the spot
        // light's axis, so neither reaches it.
        const std::vector<int> beyond = frame.Pixel(image, Vector3f(-2.6f, 0.0f, 2.6f));
        // The unlit cube's top takes only the ambient, though the sun shines on it.
        EXPECT_LT(unlit[0], 40) << "no light reaches the excluded layer";
        EXPECT_GT(red[0], red[2] + 60) << "the point light";
        EXPECT_GT(blue[2], blue[0] + 40) << "the spot light";
        // Outside the point light's range only the sun (grey) lights the plane.
        EXPECT_GT(beyond[0], 40) << "the sun";
        // The sun, the ambient and the plane are all grey, so red and blue should match; the
        // margin absorbs rounding in the 8-bit light buffer.
        EXPECT_LT(std::abs(beyond[0] - beyond[2]), 8) << "beyond the point light's range";
        real.RecordDriver(c.golden);
        // Each path has a golden image of its own. The pixel checks above don't depend on it, so
        // they name the light at fault even when the image comparison fails too.
        EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + c.golden + ".png", c.golden, GoldenRule::kFiltered));
    }
}
}
}
