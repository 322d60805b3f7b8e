// Forward lighting on a real OpenGL ES device: a grey plane lit by a directional main light in the
// base pass, two vertex lights packed into the base pass and one important point light in an add
// pass clipped to its screen rectangle. The program reads the constants the forward loop set for
// each pass, so each light's share shows where it should.

#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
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
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Rendering/RenderLoops/LitFrameSupport.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

constexpr int32_t kLitFrameSide = 64;

// clang-format off
// Base pass (no keyword): a dim ambient, the main light's Lambert term and the four packed vertex
// lights with their 1 / (1 + d² · atten) falloff. Add pass (LIT_TEST_ADD): the add light's
// Lambert term times the falloff its light matrix gives, added to the base.
const char kLitProgramText[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
in vec3 in_NORMAL0;
in vec4 in_COLOR0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out lowp vec4 colour;
out highp vec3 world;
out highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    colour = in_COLOR0;
    world = (_Object2World * in_POSITION0).xyz;
    normal = normalize((_Object2World * vec4(in_NORMAL0, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 kestrum_4LightPosX0;
uniform highp vec4 kestrum_4LightPosY0;
uniform highp vec4 kestrum_4LightPosZ0;
uniform highp vec4 kestrum_4LightAtten0;
uniform highp vec4 kestrum_LightColor0;
uniform highp vec4 kestrum_LightColor1;
uniform highp vec4 kestrum_LightColor2;
uniform highp vec4 kestrum_LightColor3;
in lowp vec4 colour;
in highp vec3 world;
in highp vec3 normal;
out lowp vec4 result;
void main() {
    vec3 n = normalize(normal);
#ifdef LIT_TEST_ADD
    vec3 toLight = _WorldSpaceLightPos0.xyz - world;
    vec3 lightSpace = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    float falloff = max(0.0, 1.0 - dot(lightSpace, lightSpace));
    result = vec4(colour.rgb * _LightColor0.rgb * falloff * max(0.0, dot(n, normalize(toLight))), 1.0);
#else
    vec3 light = vec3(0.08) + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
    vec4 dx = kestrum_4LightPosX0 - world.x;
    vec4 dy = kestrum_4LightPosY0 - world.y;
    vec4 dz = kestrum_4LightPosZ0 - world.z;
    vec4 d2 = dx * dx + dy * dy + dz * dz;
    vec4 lambert = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(max(d2, vec4(1e-6))));
    vec4 k = lambert / (vec4(1.0) + d2 * kestrum_4LightAtten0);
    light += kestrum_LightColor0.rgb * k.x + kestrum_LightColor1.rgb * k.y + kestrum_LightColor2.rgb * k.z +
             kestrum_LightColor3.rgb * k.w;
    result = vec4(colour.rgb * light, 1.0);
#endif
}
#endif
)glsl";

const char kLitShaderText[] = R"shader(Shader "Hidden/Test Forward Lit" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        Tags { "LightMode"="ForwardAdd" }
        ZWrite Off
        ZTest LEqual
        Blend One One
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 3 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kLitShaderSource = {"Hidden/Test Forward Lit",
                                             kLitProgramText,
                                             kLitShaderText,
                                             EngineShaderSource::kGLSLES300,
                                             nullptr,
                                             nullptr,
                                             "LIT_TEST_ADD"};

// clang-format off
// Vertex colour under the fog the render settings set: linear when the parameters carry a slope,
// else squared exponential, by the view depth.
const char kFogProgramText[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
in vec4 in_COLOR0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out lowp vec4 colour;
out highp float depth;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    colour = in_COLOR0;
    depth = -(glstate_matrix_modelview0 * in_POSITION0).z;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 kestrum_FogParams;
uniform highp vec4 kestrum_FogColor;
in lowp vec4 colour;
in highp float depth;
out lowp vec4 result;
void main() {
    float k = kestrum_FogParams.x * depth;
    float visible = kestrum_FogParams.z != 0.0 ? clamp(depth * kestrum_FogParams.z + kestrum_FogParams.w, 0.0, 1.0)
                                               : exp2(-k * k);
    result = vec4(mix(kestrum_FogColor.rgb, colour.rgb, visible), 1.0);
}
#endif
)glsl";

const char kFogShaderText[] = R"shader(Shader "Hidden/Test Forward Fog" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kFogShaderSource = {"Hidden/Test Forward Fog", kFogProgramText, kFogShaderText,
                                             EngineShaderSource::kGLSLES300};

// clang-format off
// Vertex colour times the ambient the base pass's coefficients give for the normal (second order).
const char kAmbientProgramText[] = R"glsl(#version 300 es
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
uniform highp vec4 kestrum_SHAr;
uniform highp vec4 kestrum_SHAg;
uniform highp vec4 kestrum_SHAb;
uniform highp vec4 kestrum_SHBr;
uniform highp vec4 kestrum_SHBg;
uniform highp vec4 kestrum_SHBb;
uniform highp vec4 kestrum_SHC;
in lowp vec4 colour;
in highp vec3 normal;
out lowp vec4 result;
void main() {
    vec4 n = vec4(normalize(normal), 1.0);
    vec3 first = vec3(dot(kestrum_SHAr, n), dot(kestrum_SHAg, n), dot(kestrum_SHAb, n));
    vec4 b = n.xyzz * n.yzzx;
    vec3 second = vec3(dot(kestrum_SHBr, b), dot(kestrum_SHBg, b), dot(kestrum_SHBb, b));
    vec3 ambient = first + second + kestrum_SHC.rgb * (n.x * n.x - n.y * n.y);
    result = vec4(colour.rgb * max(ambient, vec3(0.0)), 1.0);
}
#endif
)glsl";

const char kAmbientShaderText[] = R"shader(Shader "Hidden/Test Forward Ambient" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kAmbientShaderSource = {"Hidden/Test Forward Ambient", kAmbientProgramText, kAmbientShaderText,
                                                 EngineShaderSource::kGLSLES300};

// clang-format off
// The object's two reflection probes blended by the weight the forward loop passes in the first
// box's w: probe 0's colour times the weight plus probe 1's times the rest, each decoded with its
// scale. GLSL ES 1.00, so that the same program runs on both device kinds.
const char kProbeBlendProgramText[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform samplerCube kestrum_SpecCube0;
uniform samplerCube kestrum_SpecCube1;
uniform highp vec4 kestrum_SpecCube0_HDR;
uniform highp vec4 kestrum_SpecCube1_HDR;
uniform highp vec4 kestrum_SpecCube0_BoxMin;
varying highp vec3 normal;
void main() {
    vec3 first = textureCube(kestrum_SpecCube0, normal).rgb * kestrum_SpecCube0_HDR.x;
    vec3 second = textureCube(kestrum_SpecCube1, normal).rgb * kestrum_SpecCube1_HDR.x;
    gl_FragColor = vec4(mix(second, first, kestrum_SpecCube0_BoxMin.w), 1.0);
}
#endif
)glsl";

const char kProbeBlendShaderText[] = R"shader(Shader "Hidden/Test Probe Blend" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kProbeBlendShaderSource = {"Hidden/Test Probe Blend", kProbeBlendProgramText,
                                                    kProbeBlendShaderText, EngineShaderSource::kGLSLES100};

// clang-format off
// A baked lightmap and a realtime one added up, each decoded with its decode values: the baked one
// as scale × alpha^exponent × colour, the realtime one as (scale × alpha × colour)^exponent. Each
// is read where the renderer's scale and offset put the middle of the mesh's lightmap space.
const char kLightmapProgramText[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 kestrum_LightmapST;
uniform highp vec4 kestrum_DynamicLightmapST;
varying highp vec2 bakedUV;
varying highp vec2 realtimeUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    bakedUV = vec2(0.5) * kestrum_LightmapST.xy + kestrum_LightmapST.zw;
    realtimeUV = vec2(0.5) * kestrum_DynamicLightmapST.xy + kestrum_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D kestrum_Lightmap;
uniform sampler2D kestrum_DynamicLightmap;
uniform highp vec4 kestrum_Lightmap_HDR;
uniform highp vec4 kestrum_DynamicLightmap_HDR;
varying highp vec2 bakedUV;
varying highp vec2 realtimeUV;
void main() {
    vec4 baked = texture2D(kestrum_Lightmap, bakedUV);
    vec4 realtime = texture2D(kestrum_DynamicLightmap, realtimeUV);
    vec3 light = kestrum_Lightmap_HDR.x * pow(baked.a, kestrum_Lightmap_HDR.y) * baked.rgb;
    light += pow(kestrum_DynamicLightmap_HDR.x * realtime.a * realtime.rgb, vec3(kestrum_DynamicLightmap_HDR.y));
    gl_FragColor = vec4(light, 1.0);
}
#endif
)glsl";

const char kLightmapShaderText[] = R"shader(Shader "Hidden/Test Lightmapped" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kLightmapShaderSource = {"Hidden/Test Lightmapped", kLightmapProgramText, kLightmapShaderText,
                                                  EngineShaderSource::kGLSLES100};

// A square of side 2 in the xz plane, facing up, light grey.
void FillLitGround(Mesh& mesh)
{
    const Vector3f positions[4] = {Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, -1)};
    const Vector3f normals[4] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    const ColorRGBA32 grey(200, 200, 200, 255);
    const ColorRGBA32 colors[4] = {grey, grey, grey, grey};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetSubMeshCount(1);
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles, true, false);
}

class LitFrame
{
public:
    // The camera looks down at the pitch (radians) from above and behind the plane's centre.
    LitFrame(RealDevice& real, const EngineShaderSource& shader, float pitch = 1.5707964f)
        : m_Real(real),
          m_Engine(real)
    {
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        CreateGlobalShaderState();
        RenderSurfaceTextureMap::Initialize();
        m_OwnsScene = GetRendererScene() == nullptr;
        InitSceneRendererList();
        if (GetCameraManager() == nullptr)
            CreateCameraManager();
        // Tests before may have put their own light culling and selection in place.
        InstallLightCulling();
        InstallForwardLightSelection();
        m_Quality = std::make_unique<Produced<QualitySettings>>();
        (*m_Quality)->Reset();
        // Automatic lights are vertex lit: only the important light gets an add pass.
        for (QualitySetting& level : (*m_Quality)->m_QualitySettings)
        {
            level.pixelLightCount = 0;
            level.shadows = 0;
        }
        SetManagerInSlot(kQualitySettingsSlot, m_Quality->object);
        m_Shader = GetEngineShader(shader);
        EXPECT_NE(m_Shader, nullptr);
        m_Material = Material::CreateMaterial(m_Shader, 61);

        GameObject* cameraObject = NewGameObject("Camera");
        m_Roots.push_back(cameraObject);
        m_Camera = AddNewComponent<Camera>(*cameraObject);
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(40.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
        // Six units from the plane's centre, looking at it.
        cameraObject->GetTransform()->SetPosition(Vector3f(0.0f, 6.0f * std::sin(pitch), -6.0f * std::cos(pitch)));
        cameraObject->GetTransform()->SetLocalRotation(
            EulerToQuaternion(Vector3f(pitch, 0.0f, 0.0f), kDefaultRotationOrder));
        GetCameraManager()->SetCurrentCamera(m_Camera);

        m_Mesh = std::make_unique<Produced<Mesh>>();
        FillLitGround(**m_Mesh);
        (*m_Mesh)->AwakeFromLoad(0);
        GameObject* ground = NewGameObject("Ground");
        m_Ground = ground;
        m_Roots.push_back(ground);
        auto* filter = AddNewComponent<MeshFilter>(*ground);
        auto* renderer = AddNewComponent<MeshRenderer>(*ground);
        filter->SetSharedMesh((*m_Mesh)->GetInstanceID());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        ground->GetTransform()->SetLocalScale(Vector3f(2.5f, 1.0f, 2.5f));
    }
    ~LitFrame()
    {
        GetCameraManager()->SetCurrentCamera(nullptr);
        for (GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Mesh.reset();
        GetRendererScene()->ClearIntermediateRenderers();
        if (m_OwnsScene)
            ShutdownSceneRendererList();
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        m_Quality.reset();
        if (m_RenderSettings != nullptr)
        {
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            m_RenderSettings.reset();
        }
        if (m_Material != nullptr)
            DeleteObjectImmediately(m_Material);
        if (m_Shader != nullptr)
            DeleteObjectImmediately(m_Shader);
        ForgetEngineShaders();
        SetScreenManager(m_PreviousScreen);
    }

    // A light of the type and colour; render mode 1 is important.
    void NewLight(int32_t type, const Vector3f& position, const Vector3f& direction, const ColorRGBAf& color,
                  float range, int32_t renderMode)
    {
        GameObject* object = NewGameObject("Light");
        m_Roots.push_back(object);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalRotation(LitTurnTowards(Normalize(direction)));
        Light& light = *AddNewComponent<Light>(*object);
        light.UnshareLightData();
        SharedLightData& data = light.GetLightData();
        data.m_Type = type;
        data.m_Color = color;
        data.m_Range = range;
        data.m_RenderMode = renderMode;
        data.m_Shadows.m_Type = 0;
        light.RefreshRenderData();
    }

    // Moves the frame's plane and gives it another rotation.
    void PlaceGround(const Vector3f& position, const Vector3f& scale, const Quaternionf& rotation)
    {
        Transform& transform = *m_Ground->GetTransform();
        transform.SetPosition(position);
        transform.SetLocalScale(scale);
        transform.SetLocalRotation(rotation);
    }

    // One more plane of the frame's mesh and material; its renderer, for the test to set up.
    MeshRenderer& AddPlane(const Vector3f& position, const Vector3f& scale, const Quaternionf& rotation)
    {
        GameObject* plane = NewGameObject("Plane");
        m_Roots.push_back(plane);
        auto* filter = AddNewComponent<MeshFilter>(*plane);
        auto* renderer = AddNewComponent<MeshRenderer>(*plane);
        filter->SetSharedMesh((*m_Mesh)->GetInstanceID());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        plane->GetTransform()->SetPosition(position);
        plane->GetTransform()->SetLocalScale(scale);
        plane->GetTransform()->SetLocalRotation(rotation);
        return *renderer;
    }

    // Render settings of the frame's scene, in their slot.
    RenderSettings& Settings()
    {
        if (m_RenderSettings == nullptr)
        {
            m_RenderSettings = std::make_unique<Produced<RenderSettings>>();
            (*m_RenderSettings)->Reset();
            SetManagerInSlot(kRenderSettingsSlot, m_RenderSettings->object);
        }
        return **m_RenderSettings;
    }

    RGBA8Image Render() { return RenderLitFrame(m_Real, *m_Camera, kLitFrameSide); }

    Camera& GetCamera() { return *m_Camera; }

private:
    RealDevice& m_Real;
    RealDeviceEngineSetup m_Engine;
    FixedScreen m_Screen{kLitFrameSide, kLitFrameSide};
    ScreenManager* m_PreviousScreen = nullptr;
    bool m_OwnsScene = false;
    std::unique_ptr<Produced<QualitySettings>> m_Quality;
    std::unique_ptr<Produced<RenderSettings>> m_RenderSettings;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
    std::unique_ptr<Produced<Mesh>> m_Mesh;
    GameObject* m_Ground = nullptr;
    std::vector<GameObject*> m_Roots;
};

class ForwardLightingGoldenTest : public SceneGraphTest
{
protected:
    ScopedJobQueue m_Queue{2};
    ScopedLightManager m_Lights;
};

TEST_F(ForwardLightingGoldenTest, MainVertexAndAddLightsEachLightTheirPart)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    LitFrame frame(real, kLitShaderSource);
    // A dim white sun from straight above.
    frame.NewLight(1, Vector3f(0, 5, 0), Vector3f(0, -1, 0), ColorRGBAf(0.3f, 0.3f, 0.3f, 1.0f), 10.0f, 0);
    // Two automatic point lights (vertex lit): red to the left, green to the right.
    frame.NewLight(2, Vector3f(-1.5f, 0.5f, 0.0f), Vector3f(0, -1, 0), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 3.0f, 0);
    frame.NewLight(2, Vector3f(1.5f, 0.5f, 0.0f), Vector3f(0, -1, 0), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 3.0f, 0);
    // A dim yellow one in a corner, the last of the list: with no light after it, the last vertex
    // light draws whole.
    frame.NewLight(2, Vector3f(1.5f, 0.5f, -1.5f), Vector3f(0, -1, 0), ColorRGBAf(0.4f, 0.4f, 0.0f, 1.0f), 1.5f, 0);
    // One important blue point light near the far edge, in an add pass.
    frame.NewLight(2, Vector3f(0.0f, 0.3f, 1.5f), Vector3f(0, -1, 0), ColorRGBAf(0.0f, 0.2f, 1.0f, 1.0f), 1.2f, 1);
    const RGBA8Image image = frame.Render();
    ASSERT_EQ(image.width, kLitFrameSide);

    Camera& camera = frame.GetCamera();
    const std::vector<int> left = LitFramePixel(image, camera, Vector3f(-1.5f, 0, 0));
    const std::vector<int> right = LitFramePixel(image, camera, Vector3f(1.5f, 0, 0));
    const std::vector<int> blue = LitFramePixel(image, camera, Vector3f(0, 0, 1.5f));
    const std::vector<int> centre = LitFramePixel(image, camera, Vector3f(0, 0, -1.5f));
    EXPECT_GT(left[0], left[1] + 40) << "the red vertex light";
    EXPECT_GT(right[1], right[0] + 40) << "the green vertex light";
    EXPECT_GT(blue[2], centre[2] + 40) << "the blue add light";
    EXPECT_GT(centre[0], 30) << "the sun lights the plane everywhere";
    real.RecordDriver("forward-lit-plane-es3");
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + "forward-lit-plane-es3.png", "forward-lit-plane-es3",
                              GoldenRule::kSoft));
}

TEST_F(ForwardLightingGoldenTest, FogOfTheRenderSettingsReachesTheShaders)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    struct Case
    {
        const char* golden;
        int32_t mode;
    };
    const Case cases[] = {{"forward-fog-linear-es3", 1}, {"forward-fog-exp2-es3", 3}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.golden);
        // A shallow view along the plane: the far edge is deep in the fog, the near edge clear.
        LitFrame frame(real, kFogShaderSource, 0.5f);
        RenderSettings& settings = frame.Settings();
        settings.SetFogColor(ColorRGBAf(0.6f, 0.2f, 0.8f, 1.0f));
        settings.SetFogMode(test.mode);
        settings.SetLinearFogStart(4.0f);
        settings.SetLinearFogEnd(9.0f);
        settings.SetFogDensity(0.15f);
        settings.SetUseFog(true);
        const RGBA8Image image = frame.Render();
        ASSERT_EQ(image.width, kLitFrameSide);
        Camera& camera = frame.GetCamera();
        const std::vector<int> nearEdge = LitFramePixel(image, camera, Vector3f(0, 0, -2.0f));
        const std::vector<int> farEdge = LitFramePixel(image, camera, Vector3f(0, 0, 2.3f));
        // The plane is grey (200); the fog purple: its blue stays high, its green drops.
        EXPECT_GT(nearEdge[1], farEdge[1] + 20) << "farther is foggier";
        EXPECT_GT(farEdge[2], farEdge[1] + 20) << "the fog's colour";
        real.RecordDriver(test.golden);
        EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + test.golden + ".png", test.golden, GoldenRule::kSoft));
    }
}

TEST_F(ForwardLightingGoldenTest, GradientAmbientLightsUpAndDownFacingSidesApart)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // One plane seen from above, first facing up (the sky's end of the gradient), then turned over
    // (the ground's end); the coefficients reach the shader through the base pass.
    LitFrame frame(real, kAmbientShaderSource);
    frame.PlaceGround(Vector3f(0, 0, 0), Vector3f(2.0f, 1.0f, 2.0f), Quaternionf::Identity());
    RenderSettings& settings = frame.Settings();
    // Gradient ambient: a blue sky, a dark equator and a red ground, read from a stored form.
    Bytes bytes = StreamedDataOf(settings);
    const float sky[4] = {0.2f, 0.4f, 1.0f, 1.0f};
    const float equator[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float ground[4] = {1.0f, 0.2f, 0.1f, 1.0f};
    const int32_t gradient = 1;
    std::memcpy(bytes.data() + 36, sky, sizeof(sky));
    std::memcpy(bytes.data() + 52, equator, sizeof(equator));
    std::memcpy(bytes.data() + 68, ground, sizeof(ground));
    std::memcpy(bytes.data() + 88, &gradient, sizeof(gradient));
    ReadStreamed<StreamedReader>(settings, bytes);
    settings.UpdateAmbientProbe();
    const RGBA8Image up = frame.Render();
    // Turned over: its normal points down, to the ground colour.
    frame.PlaceGround(Vector3f(0, 0, 0), Vector3f(2.0f, 1.0f, 2.0f), Quaternionf(0, 0, 1, 0));
    const RGBA8Image down = frame.Render();
    Camera& camera = frame.GetCamera();
    const std::vector<int> skyLit = LitFramePixel(up, camera, Vector3f(0, 0, 0));
    const std::vector<int> groundLit = LitFramePixel(down, camera, Vector3f(0, 0, 0));
    EXPECT_GT(skyLit[2], skyLit[0] + 40) << "facing the sky: blue";
    EXPECT_GT(groundLit[0], groundLit[2] + 40) << "facing the ground: red";
    real.RecordDriver("forward-ambient-gradient-up-es3");
    EXPECT_TRUE(MatchesGolden(up, GoldenFolderGLES() + "forward-ambient-gradient-up-es3.png",
                              "forward-ambient-gradient-up-es3", GoldenRule::kSoft));
    EXPECT_TRUE(MatchesGolden(down, GoldenFolderGLES() + "forward-ambient-gradient-down-es3.png",
                              "forward-ambient-gradient-down-es3", GoldenRule::kSoft));
}

// The project in linear colour space, on a device that can render so (GLES offers no linear
// rendering, so the test turns the capability on). The camera draws the fog frame into an sRGB
// target: the fog colour reaches the shader converted to linear and the blend happens in linear,
// then writing encodes it again, so fully fogged pixels and the clear keep their gamma-space
// colours while the partly fogged ones come out lighter than the gamma frame's.
class LinearColorSpaceScope
{
public:
    LinearColorSpaceScope()
    {
        m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        m_Settings->m_ActiveColorSpace = 1;
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
        GetGraphicsCaps().supportsLinearRendering = true;
    }
    ~LinearColorSpaceScope()
    {
        GetGraphicsCaps().supportsLinearRendering = false;
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(m_Settings, MemoryLabel::BaseObject);
    }

private:
    PlayerSettings* m_Settings = nullptr;
};

// The fog frame's settings: the far edge deep in the fog, the near edge partly in it.
void SetLinearTestFog(RenderSettings& settings)
{
    settings.SetFogColor(ColorRGBAf(0.6f, 0.2f, 0.8f, 1.0f));
    settings.SetFogMode(1);
    settings.SetLinearFogStart(3.0f);
    settings.SetLinearFogEnd(7.0f);
    settings.SetUseFog(true);
}

// The target's pixels as an image, rows top-down.
RGBA8Image ReadLinearTestTarget(GfxDeviceGLES& device, RenderTexture& target)
{
    EXPECT_TRUE(RenderTexture::SetActive(&target));
    std::vector<uint8_t> stored(static_cast<size_t>(kLitFrameSide) * kLitFrameSide * 4);
    EXPECT_TRUE(device.ReadPixelsRGBA8(0, 0, kLitFrameSide, kLitFrameSide, stored.data(), stored.size()));
    RenderTexture::SetActive(nullptr);
    RGBA8Image image{kLitFrameSide, kLitFrameSide, std::vector<uint8_t>(stored.size())};
    for (int32_t row = 0; row < kLitFrameSide; ++row)
        std::copy_n(&stored[static_cast<size_t>(kLitFrameSide - 1 - row) * kLitFrameSide * 4], kLitFrameSide * 4,
                    &image.pixels[static_cast<size_t>(row) * kLitFrameSide * 4]);
    return image;
}

TEST_F(ForwardLightingGoldenTest, InLinearSpaceTheFogFrameIsWrittenEncoded)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    RGBA8Image gamma;
    {
        LitFrame frame(real, kFogShaderSource, 0.5f);
        SetLinearTestFog(frame.Settings());
        gamma = frame.Render();
    }
    const LinearColorSpaceScope linear;
    ASSERT_EQ(GetActiveColorSpace(), ColorSpace::kLinear);
    LitFrame frame(real, kFogShaderSource, 0.5f);
    SetLinearTestFog(frame.Settings());
    auto* target = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(target);
    target->SetWidth(kLitFrameSide);
    target->SetHeight(kLitFrameSide);
    target->SetSRGB(true);
    target->AwakeFromLoad(0);
    ASSERT_TRUE(target->Create());
    Camera& camera = frame.GetCamera();
    camera.SetTargetTexture(target);
    frame.Render();
    const RGBA8Image image = ReadLinearTestTarget(real.Device(), *target);
    camera.SetTargetTexture(nullptr);

    const std::vector<int> farEdge = LitFramePixel(image, camera, Vector3f(0, 0, 2.3f));
    const std::vector<int> gammaFar = LitFramePixel(gamma, camera, Vector3f(0, 0, 2.3f));
    const std::vector<int> nearEdge = LitFramePixel(image, camera, Vector3f(0, 0, -2.0f));
    const std::vector<int> gammaNear = LitFramePixel(gamma, camera, Vector3f(0, 0, -2.0f));
    // The fog colour (153, 51, 204) went to linear and came back encoded.
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_NEAR(farEdge[channel], gammaFar[channel], 3) << "fully fogged, channel " << channel;
        EXPECT_NEAR(image.pixels[static_cast<size_t>(channel)], gamma.pixels[static_cast<size_t>(channel)], 3)
            << "the clear, channel " << channel;
    }
    EXPECT_NEAR(farEdge[1], 51, 3);
    // Partly fogged, the blend of the grey plane and the fog in linear light is lighter.
    EXPECT_GT(nearEdge[1], gammaNear[1] + 15);
    real.RecordDriver("forward-fog-linear-space-es3");
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + "forward-fog-linear-space-es3.png",
                              "forward-fog-linear-space-es3", GoldenRule::kSoft));
    DeleteObjectImmediately(target);
}

constexpr int32_t kProbeCubeDimension = 4;

// Render textures of one colour each, 2D or cube, made on the frame's device.
class FlatColourTextures
{
public:
    explicit FlatColourTextures(GfxDeviceGLES& device) : m_Device(device) {}
    ~FlatColourTextures()
    {
        for (RenderTexture* texture : m_Textures)
            DeleteObjectImmediately(texture);
    }
    RenderTexture& Make(const ColorRGBAf& color, int32_t dimension)
    {
        auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        texture->SetWidth(8);
        texture->SetHeight(8);
        texture->SetDimension(dimension);
        texture->AwakeFromLoad(0);
        EXPECT_TRUE(texture->Create());
        m_Device.BeginFrame();
        for (int32_t face = 0; face < (dimension == kProbeCubeDimension ? 6 : 1); ++face)
        {
            EXPECT_TRUE(RenderTexture::SetActive(texture, 0, dimension == kProbeCubeDimension ? face : -1));
            m_Device.Clear(kGfxClearColor, color, 1.0f, 0);
        }
        RenderTexture::SetActive(nullptr);
        m_Device.EndFrame();
        return *texture;
    }

private:
    GfxDeviceGLES& m_Device;
    std::vector<RenderTexture*> m_Textures;
};

// Two custom-texture reflection probes in the manager, each a cube render texture of one colour,
// with boxes side by side that overlap in the middle.
class TwoProbeScene
{
public:
    explicit TwoProbeScene(GfxDeviceGLES& device) : m_Cubes(device)
    {
        CreateReflectionProbeManager();
        AddProbe(Vector3f(-1.0f, 0.0f, 0.0f), ColorRGBAf(1.0f, 0.1f, 0.1f, 1.0f));
        AddProbe(Vector3f(1.0f, 0.0f, 0.0f), ColorRGBAf(0.1f, 0.2f, 1.0f, 1.0f));
        GetReflectionProbeManager()->RebuildProbeEntries();
    }
    ~TwoProbeScene()
    {
        for (ReflectionProbeInfo& probe : m_Probes)
            GetReflectionProbeManager()->RemoveProbe(&probe);
        DestroyReflectionProbeManager();
        for (Kestrum::GameObject* object : m_Objects)
            DestroyHierarchy(object);
    }

private:
    void AddProbe(const Vector3f& position, const ColorRGBAf& color)
    {
        RenderTexture& cube = m_Cubes.Make(color, kProbeCubeDimension);
        Kestrum::GameObject* object = NewGameObject("Probe");
        object->GetTransform()->SetPosition(position);
        m_Objects.push_back(object);
        ReflectionProbeInfo& probe = m_Probes[m_Objects.size() - 1];
        probe.gameObject = object->GetInstanceID();
        probe.type = 0;
        probe.mode = 2;
        probe.customTexture = cube.GetInstanceID();
        probe.boxSize = Vector3f(2.4f, 2.0f, 2.4f);
        GetReflectionProbeManager()->AddProbe(&probe);
    }

    ReflectionProbeInfo m_Probes[2];
    std::vector<Kestrum::GameObject*> m_Objects;
    FlatColourTextures m_Cubes;
};

// Three small tilted planes seen from above, each blending the probes its bounds overlap: the
// left one lies in the red probe's box alone (weight 1), the right one in the blue one's, and the
// middle one overlaps both, more of the blue box (slot 0, weight 0.7 / 1.2) than of the red.
void ExpectTwoProbeBlend(RealDevice& real, const std::string& golden)
{
    LitFrame frame(real, kProbeBlendShaderSource);
    // Made once the frame has put the device in place.
    const TwoProbeScene probes(real.Device());
    // The frame's own plane goes out of view.
    frame.PlaceGround(Vector3f(0, -100, 0), Vector3f(1, 1, 1), Quaternionf::Identity());
    const Quaternionf tilt = EulerToQuaternion(Vector3f(-0.5235988f, 0.0f, 0.0f), kDefaultRotationOrder);
    const float xs[3] = {-1.4f, 0.1f, 1.4f};
    for (const float x : xs)
        frame.AddPlane(Vector3f(x, 0, 0), Vector3f(0.4f, 1.0f, 0.4f), tilt).SetReflectionProbeUsage(1);
    const RGBA8Image image = frame.Render();
    ASSERT_EQ(image.width, kLitFrameSide);
    Camera& camera = frame.GetCamera();
    const std::vector<int> left = LitFramePixel(image, camera, Vector3f(xs[0], 0, 0));
    const std::vector<int> middle = LitFramePixel(image, camera, Vector3f(xs[1], 0, 0));
    const std::vector<int> right = LitFramePixel(image, camera, Vector3f(xs[2], 0, 0));
    const double weight = 0.7 / 1.2;
    const int red[3] = {255, 26, 26};
    const int blue[3] = {26, 51, 255};
    for (int channel = 0; channel < 3; ++channel)
    {
        SCOPED_TRACE(channel);
        EXPECT_NEAR(left[channel], red[channel], 3) << "the red probe alone";
        EXPECT_NEAR(right[channel], blue[channel], 3) << "the blue probe alone";
        EXPECT_NEAR(middle[channel], weight * blue[channel] + (1.0 - weight) * red[channel], 4) << "the blend";
    }
    real.RecordDriver(golden);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + golden + ".png", golden, GoldenRule::kFiltered));
}

TEST_F(ForwardLightingGoldenTest, ObjectsBlendTheReflectionProbesTheirBoundsOverlap)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectTwoProbeBlend(real, "forward-two-probe-blend-es3");
}

// Runs in a process of its own started with the ES 2 override (a test of its own in CTest).
class ForwardLightingGoldenES2Test : public ForwardLightingGoldenTest
{
};

TEST_F(ForwardLightingGoldenES2Test, ObjectsBlendTheReflectionProbesTheirBoundsOverlap)
{
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    ExpectTwoProbeBlend(real, "forward-two-probe-blend-es2");
}

// A channel as the texture stores it (eight bits).
double StoredChannel(float value)
{
    return std::round(value * 255.0) / 255.0;
}

// Two planes, each lit by a baked and a realtime lightmap of its own: the left one by baked 0 and
// realtime 0, the right one by baked 1 and realtime 1. Each pixel is the baked colour under the
// baked decode values plus the realtime colour under the realtime ones, (5, 1/2.2) in gamma space.
void ExpectBakedAndRealtimeLightmaps(RealDevice& real, const std::string& golden)
{
    LitFrame frame(real, kLightmapShaderSource);
    frame.PlaceGround(Vector3f(0, -100, 0), Vector3f(1, 1, 1), Quaternionf::Identity());
    FlatColourTextures textures(real.Device());
    const ColorRGBAf baked[2] = {{0.3f, 0.1f, 0.05f, 1.0f}, {0.05f, 0.3f, 0.1f, 1.0f}};
    const ColorRGBAf realtime[2] = {{0.02f, 0.04f, 0.08f, 1.0f}, {0.06f, 0.0f, 0.0f, 1.0f}};
    dynamic_array<LightmapData> lightmaps(MemoryLabel::TempAlloc);
    DynamicLightmapTextureIDs realtimeIDs[2];
    for (int i = 0; i < 2; ++i)
    {
        LightmapData& data = lightmaps.push_back();
        data.m_Lightmap = PPtr<Object>(textures.Make(baked[i], 2).GetInstanceID());
        realtimeIDs[i].lightmap = textures.Make(realtime[i], 2).GetTextureID().value;
    }
    Produced<LightmapSettings> settings;
    settings->Reset();
    settings->SetLightmaps(lightmaps);
    settings->SetDynamicLightmapTextures(realtimeIDs, 2);
    SetManagerInSlot(kLightmapSettingsSlot, settings.object);
    const float xs[2] = {-1.0f, 1.0f};
    for (uint16_t i = 0; i < 2; ++i)
    {
        MeshRenderer& renderer =
            frame.AddPlane(Vector3f(xs[i], 0, 0), Vector3f(0.6f, 1.0f, 0.6f), Quaternionf::Identity());
        renderer.SetLightmapIndex(i);
        renderer.SetRealtimeLightmapIndex(i);
    }
    const RGBA8Image image = frame.Render();
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    ASSERT_EQ(image.width, kLitFrameSide);
    const Vector4f bakedDecode = settings->GetLightmapHDRDecodeValues();
    const Vector4f realtimeDecode = settings->GetDynamicLightmapHDRDecodeValues();
    EXPECT_FLOAT_EQ(realtimeDecode.x, 5.0f);
    EXPECT_FLOAT_EQ(realtimeDecode.y, 0.45454547f);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<int> pixel = LitFramePixel(image, frame.GetCamera(), Vector3f(xs[i], 0, 0));
        const float* bakedChannels = &baked[i].r;
        const float* realtimeChannels = &realtime[i].r;
        for (int channel = 0; channel < 3; ++channel)
        {
            const double light =
                bakedDecode.x * StoredChannel(bakedChannels[channel]) +
                std::pow(realtimeDecode.x * StoredChannel(realtimeChannels[channel]), double(realtimeDecode.y));
            EXPECT_NEAR(pixel[static_cast<size_t>(channel)], std::min(light, 1.0) * 255.0, 3) << "channel " << channel;
        }
    }
    real.RecordDriver(golden);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + golden + ".png", golden, GoldenRule::kFiltered));
}

TEST_F(ForwardLightingGoldenTest, BakedAndRealtimeLightmapsLightTheirRenderers)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectBakedAndRealtimeLightmaps(real, "forward-lightmaps-es3");
}

TEST_F(ForwardLightingGoldenES2Test, BakedAndRealtimeLightmapsLightTheirRenderers)
{
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectBakedAndRealtimeLightmaps(real, "forward-lightmaps-es2");
}
}
}
