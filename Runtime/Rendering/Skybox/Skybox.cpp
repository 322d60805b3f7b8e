/*
 * Draws a material's sky around the camera, either as six faces with one pass each or as a sphere
 * drawn once per usable pass. RenderSkybox replaces the device's matrices, sets up the sky's
 * lighting, draws, and then restores the matrices but not the lighting values. The vertex buffers
 * are built on first use, kept in one static record tied to the device that made them, and deleted
 * by ReleaseSkyboxBuffers.
 */
#include "Runtime/Rendering/Skybox/Skybox.h"

#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Skybox/SkyboxGeometry.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"

#include <atomic>

namespace
{
constexpr int32_t kStaticBufferUsage = 0;
constexpr int32_t kSkyboxDirectionalLight = 1;

// The sphere's vertex count is kept beside its buffer because it is known only after the geometry
// is built, while the face count is a constant.
struct SkyboxBuffers
{
    GfxDevice* device = nullptr;
    GfxBuffer* faces = nullptr;
    GfxBuffer* sphere = nullptr;
    uint32_t sphereVertexCount = 0;
};

SkyboxBuffers& Buffers()
{
    static SkyboxBuffers buffers;
    return buffers;
}

// Stays null until a function is installed; SetupSkyboxLighting treats null like a count of zero.
std::atomic<RealtimeProbeRenderCountFunction*> s_ProbeRenderCount{nullptr};

// The device's buffers belong to it: a new device starts the buffers anew.
void ForgetBuffersOfOtherDevice(GfxDevice& device)
{
    // Handles from another device are dropped without being deleted, since this device did not
    // create them. Both buffer getters call this before testing for an existing buffer; otherwise
    // they could return a handle of the wrong device.
    SkyboxBuffers& buffers = Buffers();
    if (buffers.device != &device)
        buffers = SkyboxBuffers{&device, nullptr, nullptr, 0};
}

VertexDeclaration* FaceDeclaration(GfxDevice& device)
{
    // Position fills bytes 0 to 11, colour 12 to 15 and the texture coordinate 16 to 23. The
    // offsets must agree with SkyboxFaceVertex, whose size is the stream's stride.
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kChannelFormatFloat, 2};
    return device.GetVertexDeclaration(layout);
}

VertexDeclaration* SphereDeclaration(GfxDevice& device)
{
    // Has a normal at byte 16 where the face layout has a texture coordinate, so a vertex spans 28
    // bytes. The offsets must agree with SkyboxSphereVertex.
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
    layout.channels[kShaderChannelNormal] = ChannelInfo{0, 16, kChannelFormatFloat, 3};
    return device.GetVertexDeclaration(layout);
}

// The caller may use index only when the result is not null: it can be left untouched or hold an
// index that is out of range.
const Vellumor::SubShader* ActiveSubShader(const Material& material, int32_t& index)
{
    const Shader* shader = material.GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return nullptr;
    index = shader->GetActiveSubShaderIndex();
    if (index < 0 || index >= runtime->GetSubShaderCount())
        return nullptr;
    return &runtime->GetSubShader(index);
}

// A pass the sky cannot draw with: a grab of the screen.
bool IsSkippedPass(const Vellumor::Pass* pass)
{
    return pass == nullptr || pass->kind == Vellumor::kPassGrab;
}

void SetVectorByName(GfxDevice& device, const char* name, const Vector4f& value)
{
    // A name without a builtin vector slot yields a negative index, and its value is dropped.
    const int index = GetShadowBuiltinVectorIndex(name);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

Light* FindSun()
{
    // The sun chosen in the render settings takes precedence. The light list is searched only when
    // the settings are absent or their reference does not lead to a Light.
    if (const auto* settings = static_cast<const RenderSettings*>(GetManagerInSlotIfAny(kRenderSettingsSlot)))
    {
        if (auto* sun = dynamic_cast<Light*>(settings->GetSun().Deref()))
            return sun;
    }
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return nullptr;
    // The first directional light in list order is taken, whatever its brightness.
    for (ListNode<Light>& node : manager->GetAllLights())
        if (node.GetData()->GetLightData().m_Type == kSkyboxDirectionalLight)
            return node.GetData();
    return nullptr;
}
}

bool IsSixSidedSkybox(const Material& material)
{
    int32_t subShaderIndex = 0;
    const Vellumor::SubShader* subShader = ActiveSubShader(material, subShaderIndex);
    // The pass count alone decides: exactly one pass per face means six-sided, and any other
    // number is drawn as a sphere.
    return subShader != nullptr && subShader->GetPassCount() == kSkyboxFaceCount;
}

GfxBuffer* GetSkyboxFaceBuffer(GfxDevice& device)
{
    ForgetBuffersOfOtherDevice(device);
    SkyboxBuffers& buffers = Buffers();
    if (buffers.faces == nullptr)
    {
        SkyboxFaceVertex vertices[kSkyboxFaceVertexCount];
        BuildSkyboxFaceVertices(vertices);
        buffers.faces = device.CreateVertexBuffer();
        // If creation fails the pointer stays null, so the next call builds the vertices and tries
        // again.
        if (buffers.faces != nullptr)
            device.UpdateBuffer(buffers.faces, kStaticBufferUsage, 0, sizeof(vertices), vertices, 0);
    }
    return buffers.faces;
}

GfxBuffer* GetSkyboxSphereBuffer(GfxDevice& device, uint32_t& vertexCount)
{
    ForgetBuffersOfOtherDevice(device);
    SkyboxBuffers& buffers = Buffers();
    if (buffers.sphere == nullptr)
    {
        dynamic_array<SkyboxSphereVertex> vertices(MemoryLabel::TempAlloc);
        BuildSkyboxSphereVertices(vertices);
        buffers.sphere = device.CreateVertexBuffer();
        if (buffers.sphere != nullptr)
            device.UpdateBuffer(buffers.sphere, kStaticBufferUsage, 0, vertices.size() * sizeof(SkyboxSphereVertex),
                                vertices.data(), 0);
        // Later calls skip the build, so the count has to be remembered here for them.
        buffers.sphereVertexCount = static_cast<uint32_t>(vertices.size());
    }
    vertexCount = buffers.sphereVertexCount;
    return buffers.sphere;
}

void ReleaseSkyboxBuffers()
{
    SkyboxBuffers& buffers = Buffers();
    // The stored device is compared with the current one before any call goes through it. If they
    // differ, the handles are only forgotten, because the old device may no longer exist.
    if (buffers.device != nullptr && buffers.device == GetGfxDevice())
    {
        if (buffers.faces != nullptr)
            buffers.device->DeleteBuffer(buffers.faces);
        if (buffers.sphere != nullptr)
            buffers.device->DeleteBuffer(buffers.sphere);
    }
    // Clearing the record makes a second release do nothing and lets the next draw build new
    // buffers.
    buffers = SkyboxBuffers();
}

void SetRealtimeProbeRenderCountFunction(RealtimeProbeRenderCountFunction* function)
{
    // The release store pairs with the acquire load in SetupSkyboxLighting, so a thread that sees
    // the pointer also sees what was written before it was installed.
    s_ProbeRenderCount.store(function, std::memory_order_release);
}

void SetupSkyboxLighting(GfxDevice& device)
{
    const Light* sun = FindSun();
    // Without a sun, the shaders get this direction and a black light.
    Vector3f direction(0, 0, -1);
    Vector4f color(0, 0, 0, 0);
    if (sun != nullptr)
    {
        if (const Kestrum::GameObject* gameObject = sun->GetGameObjectPtr())
            if (const Transform* transform = gameObject->GetTransform())
                direction = GetSkyboxSunDirection(transform->GetRotation());
        // While the installed function reports a count other than zero, the light colour stays
        // black, but the sun's direction is still set.
        RealtimeProbeRenderCountFunction* probes = s_ProbeRenderCount.load(std::memory_order_acquire);
        if (probes == nullptr || probes() == 0)
        {
            const ColorRGBAf& final = sun->GetLightData().GetFinalColor();
            color = Vector4f(final.r, final.g, final.b, final.a);
        }
    }
    // A fourth component of 0 marks the vector as a direction, not a position.
    SetVectorByName(device, "_WorldSpaceLightPos0", Vector4f(direction.x, direction.y, direction.z, 0.0f));
    SetVectorByName(device, "_LightColor0", color);
    // No vertex lights and an all-zero ambient set.
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Both loops rely on the parameter indices between their first and last names being
    // contiguous.
    for (int k = kShaderVecLightPosition0; k <= kShaderVecLightPosition7; ++k)
        values.SetVectorParam(k, Vector4f(0, 0, 1, 0));
    for (int k = kShaderVecSHAr; k <= kShaderVecSHC; ++k)
        values.SetVectorParam(k, Vector4f(0, 0, 0, 0));
}

void DrawSkyboxFace(Material& material, int face)
{
    GfxDevice* device = GetGfxDevice();
    int32_t subShaderIndex = 0;
    const Vellumor::SubShader* subShader = ActiveSubShader(material, subShaderIndex);
    // The order matters: the device and subshader are checked first, and the face is tested
    // against the pass count before GetPass uses it as an index.
    if (device == nullptr || subShader == nullptr || face < 0 || face >= kSkyboxFaceCount ||
        face >= subShader->GetPassCount() || IsSkippedPass(subShader->GetPass(face)))
        return;
    // The face number doubles as the pass number, so each side of the sky is drawn with its own
    // pass.
    const ShaderChannelAssignments* channels = material.SetPass(face, GetGlobalShaderState(), subShaderIndex);
    GfxBuffer* buffer = GetSkyboxFaceBuffer(*device);
    if (channels == nullptr || buffer == nullptr)
        return;
    const VertexStreamSource stream{buffer, sizeof(SkyboxFaceVertex)};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    // Each face is two triangles of unshared vertices in the common buffer; face 2 covers vertices
    // 12 to 17.
    range.firstVertex = static_cast<uint32_t>(face * 6);
    range.vertexCount = 6;
    device->DrawBuffers(nullptr, &stream, 1, &range, 1, FaceDeclaration(*device), *channels);
}

void DrawSkyboxSphere(Material& material)
{
    GfxDevice* device = GetGfxDevice();
    int32_t subShaderIndex = 0;
    const Vellumor::SubShader* subShader = ActiveSubShader(material, subShaderIndex);
    if (device == nullptr || subShader == nullptr)
        return;
    uint32_t vertexCount = 0;
    GfxBuffer* buffer = GetSkyboxSphereBuffer(*device, vertexCount);
    if (buffer == nullptr || vertexCount == 0)
        return;
    const VertexStreamSource stream{buffer, sizeof(SkyboxSphereVertex)};
    for (int32_t p = 0; p < subShader->GetPassCount(); ++p)
    {
        if (IsSkippedPass(subShader->GetPass(p)))
            continue;
        // Each pass draws the whole sphere again. A pass that cannot be set is skipped, and the
        // ones after it are still drawn.
        const ShaderChannelAssignments* channels = material.SetPass(p, GetGlobalShaderState(), subShaderIndex);
        if (channels == nullptr)
            continue;
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        range.vertexCount = vertexCount;
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, SphereDeclaration(*device), *channels);
    }
    // A native test run checks that nothing outlives the draw that needed it.
    if (IsNativeTestRun())
        ReleaseSkyboxBuffers();
}

void RenderSkybox(Material* material, Camera& camera)
{
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    // Later rendering depends on these device matrices, so they are saved before the first change.
    // Nothing returns between here and the restore at the end.
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedProjection = device->GetProjectionMatrix();

    const float nearPlane = GetSkyboxNearPlane(camera.GetNear());
    const float scale = GetSkyboxScale(camera.GetFar());
    Matrix4x4f world;
    // The sky is scaled by a factor derived from the far plane and centred on the camera, so it
    // moves along with the viewer.
    world.SetScale(Vector3f(scale, scale, scale));
    const Vector3f position = camera.GetPosition();
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    Matrix4x4f projectionForNear;
    // The same near plane goes into this projection and into the infinite one made from it; the
    // two must stay in step.
    camera.CalculateProjectionMatrixForNear(projectionForNear, nearPlane);
    device->SetViewMatrix(camera.GetWorldToCameraMatrix());
    device->SetProjectionMatrix(MakeInfiniteSkyboxProjection(projectionForNear, camera.GetOrthographic(), nearPlane));
    device->SetWorldMatrix(world);
    SetupSkyboxLighting(*device);

    if (IsSixSidedSkybox(*material))
    {
        for (int face = 0; face < kSkyboxFaceCount; ++face)
            DrawSkyboxFace(*material, face);
    }
    else
    {
        DrawSkyboxSphere(*material);
    }

    // Restored on both paths, even when the draw functions returned early without drawing.
    device->SetWorldMatrix(savedWorld);
    device->SetViewMatrix(savedView);
    device->SetProjectionMatrix(savedProjection);
}
