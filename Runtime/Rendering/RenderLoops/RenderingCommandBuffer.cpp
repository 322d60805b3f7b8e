/*
 * Records rendering commands as a byte stream and replays them later on the graphics device. The
 * append methods write a kind on a 4-byte boundary followed by raw parameters, and Replay must
 * read those back in the same order and widths. Materials, meshes, renderers and textures are
 * recorded as instance IDs and looked up only at replay. Temporary textures acquired by a replay
 * stay in the buffer's list under their name ID, where later commands find them, until a command
 * returns them or ReleaseTemporaryTextures gives back the rest.
 */
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"

#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// The transform type of the matrices the draw commands carry: uniform scale, not mirrored.
constexpr uint32_t kRecordedMatrixTransformType = 1;
constexpr int32_t kCommandAllPasses = -1;
constexpr int32_t kRawDepthSampling = 1;
constexpr int32_t kPointFilter = 0;

// Rounds up to the next multiple of alignment, which must be a power of two for the mask to work:
// 13 with alignment 4 gives 16 & ~3 = 16, and 16 stays 16.
size_t AlignCommandOffset(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

// A message logged once per distinct text (warnings and errors alike).
void LogCommandBufferMessage(int32_t mode, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogCommandBufferMessage(int32_t mode, const char* format, ...)
{
    // A longer message is cut to 511 characters plus the terminator.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    LogSinkOnce(CoreString(text), mode, 0);
}

template<class T>
T* CommandObjectFromID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // An ID that names an object of another type gives null as well, so callers need only one
    // test.
    return dynamic_cast<T*>(InstanceIDToObject(instanceID));
}

int32_t NormalizedTargetKind(int32_t kind)
{
    // An out-of-range kind is treated as none, which lets ResolveRenderTarget go on to the name
    // ID.
    return kind < 0 || kind > kRenderTargetKindLast ? kRenderTargetNone : kind;
}

// What one pass loop draws for: the passes of a pass parameter, or none with the message.
bool SelectCommandPasses(int32_t pass, int32_t passCount, const char* commandName, int32_t& first, int32_t& last)
{
    // The result is a half-open range: with 3 passes, -1 gives 0 to 3 and pass 2 gives 2 to 3. A
    // material without passes gives an empty range for -1, which is no error.
    if (pass == kCommandAllPasses)
    {
        first = 0;
        last = passCount;
        return true;
    }
    if (pass >= 0 && pass < passCount)
    {
        first = pass;
        last = pass + 1;
        return true;
    }
    LogCommandBufferMessage(kLogModeError, "RenderingCommandBuffer: invalid pass index %i in %s", pass, commandName);
    return false;
}
}

// One replay of the stream: the reading position, the state saved before and restored after, and
// the commands.
class RenderingCommandBuffer::Replay
{
public:
    // Only references are kept, so the buffer, the context and the device must outlive the replay,
    // and nothing may be appended to the stream while it runs.
    Replay(RenderingCommandBuffer& buffer, GlobalShaderState& passContext, GfxDevice& device)
        : m_Buffer(buffer),
          m_Stream(buffer.m_Stream),
          m_Context(passContext),
          m_Device(device)
    {
    }

    void Run();

private:
    // Reads parameters, which follow each other without padding (only a plug-in callback's start
    // at an 8-byte boundary); false when they run past the end of the stream.
    bool Read(void* out, size_t size, size_t alignment = 1)
    {
        // The alignment applies to the offset within the stream, not to the memory address, just
        // as PadTo applies it when recording.
        const size_t at = AlignCommandOffset(m_Position, alignment);
        // The first test keeps the subtraction from wrapping below zero. A failed read leaves the
        // position where it was.
        if (at > m_Stream.size() || m_Stream.size() - at < size)
            return false;
        std::memcpy(out, m_Stream.data() + at, size);
        m_Position = at + size;
        return true;
    }
    template<class T>
    bool Read(T& out)
    {
        // Copies the raw bytes of T, so its size must equal what the matching append method wrote.
        return Read(&out, sizeof(T));
    }
    // The block size and block of the draw records into the sheet; false when they run past the
    // end of the stream.
    bool ReadPropertyBlock(ShaderPropertySheet& sheet, bool& hasBlock);

    void SaveState();
    void RestoreState();

    // Each false when its parameters run past the end of the stream.
    bool DrawRenderer();
    bool DrawMesh();
    bool DrawProcedural(bool indirect);
    bool SetRenderTarget();
    bool SetMultipleRenderTargets();
    bool Blit();
    bool ClearTarget();
    bool AcquireTemporaryTexture();
    bool ReturnTemporaryTexture();
    bool SetGlobalTexture();
    bool SetShadowSamplingMode();
    bool PluginCallback();

    RenderingCommandBuffer& m_Buffer;
    const dynamic_array<uint8_t>& m_Stream;
    GlobalShaderState& m_Context;
    GfxDevice& m_Device;
    size_t m_Position = 0;

    Matrix4x4f m_SavedWorld;
    Matrix4x4f m_SavedView;
    Matrix4x4f m_SavedProjection;
    // Stays 0 when no colour target was active, and RestoreState then binds none.
    int32_t m_SavedTargetCount = 0;
    RenderSurfaceBase* m_SavedColors[kMaxColorTargets] = {};
    RenderTexture* m_SavedTextures[kMaxColorTargets] = {};
    RenderSurfaceBase* m_SavedDepth = nullptr;
    int32_t m_SavedCubeFace = -1;
    uint8_t m_SavedStencilFlag = 1;
    // Set by the commands that bind other targets, so a replay that never does so skips the
    // rebinding at the end.
    bool m_TargetsChanged = false;
    // The shadow map whose sampling and filter mode RestoreState has to reset; null when no
    // command changed one.
    RenderTexture* m_ShadowMap = nullptr;
    int32_t m_ShadowMapFilterMode = 0;
};

void RenderingCommandBuffer::Replay::SaveState()
{
    m_SavedWorld = m_Device.GetWorldMatrix();
    m_SavedView = m_Device.GetViewMatrix();
    m_SavedProjection = m_Device.GetProjectionMatrix();
    // Clamped to the size of the saved arrays, which the loop below fills by index.
    m_SavedTargetCount = std::min(std::max(m_Device.GetActiveRenderTargetCount(), 0), int32_t(kMaxColorTargets));
    for (int32_t i = 0; i < m_SavedTargetCount; ++i)
    {
        m_SavedColors[i] = m_Device.GetActiveRenderColorSurface(i);
        m_SavedTextures[i] = RenderTexture::GetActive(i);
    }
    m_SavedDepth = m_Device.GetActiveRenderDepthSurface();
    m_SavedCubeFace = RenderTexture::GetActiveCubeFace();
    m_SavedStencilFlag = m_Context.applyStencil;
    // The context is handed to every SetPass of the replay, so stencil state is on for all its
    // draws, whatever the caller had set.
    m_Context.applyStencil = 1;
}

void RenderingCommandBuffer::Replay::RestoreState()
{
    if (m_ShadowMap != nullptr)
    {
        m_ShadowMap->SetShadowSamplingMode(0);
        m_ShadowMap->SetFilterMode(m_ShadowMapFilterMode);
    }
    // The targets are put back before the matrices, so the saved matrices stand whatever the
    // target switch did to them.
    if (m_TargetsChanged && m_SavedTargetCount >= 1)
        RenderTexture::SetActive(m_SavedTargetCount, m_SavedColors, m_SavedDepth, m_SavedTextures, 0, m_SavedCubeFace,
                                 0);
    m_Context.applyStencil = m_SavedStencilFlag;
    m_Device.SetWorldMatrix(m_SavedWorld);
    m_Device.SetViewMatrix(m_SavedView);
    m_Device.SetProjectionMatrix(m_SavedProjection);
}

void RenderingCommandBuffer::Replay::Run()
{
    SaveState();
    // No command has run yet, so an error in the first one reports the type count as its
    // predecessor.
    int32_t previous = kRenderCommandTypeCount;
    while (m_Position < m_Stream.size())
    {
        // Skips the padding that AppendKind put before the kind. If only padding is left, the
        // replay ends without an error.
        m_Position = AlignCommandOffset(m_Position, 4);
        if (m_Position >= m_Stream.size())
            break;
        // A kind cut short by the end of the stream reads as far as it goes.
        int32_t kind = 0;
        const size_t kindBytes = std::min(sizeof(kind), m_Stream.size() - m_Position);
        std::memcpy(&kind, m_Stream.data() + m_Position, kindBytes);
        m_Position += kindBytes;
        bool complete = kindBytes == sizeof(kind);
        if (complete)
        {
            // "Complete" means that the parameters were all there, not that something was drawn. A
            // command whose material or target is missing still counts as complete, and the replay
            // goes on with the next one.
            switch (kind)
            {
            case kRenderCommandDrawRenderer: complete = DrawRenderer(); break;
            case kRenderCommandDrawMesh: complete = DrawMesh(); break;
            case kRenderCommandDrawProcedural: complete = DrawProcedural(false); break;
            case kRenderCommandDrawProceduralIndirect: complete = DrawProcedural(true); break;
            case kRenderCommandSetRenderTarget: complete = SetRenderTarget(); break;
            case kRenderCommandSetMultipleRenderTargets: complete = SetMultipleRenderTargets(); break;
            case kRenderCommandBlit: complete = Blit(); break;
            case kRenderCommandClearTarget: complete = ClearTarget(); break;
            case kRenderCommandAcquireTemporaryTexture: complete = AcquireTemporaryTexture(); break;
            case kRenderCommandReturnTemporaryTexture: complete = ReturnTemporaryTexture(); break;
            case kRenderCommandSetGlobalFloat:
            {
                int32_t nameID = 0;
                float value = 0.0f;
                complete = Read(nameID) && Read(value);
                if (complete)
                    m_Context.properties.SetFloat(FastPropertyName(nameID), value);
                break;
            }
            case kRenderCommandSetGlobalVector:
            {
                int32_t nameID = 0;
                Vector4f value;
                complete = Read(nameID) && Read(&value, sizeof(value));
                if (complete)
                    m_Context.properties.SetVector(FastPropertyName(nameID), value, 0);
                break;
            }
            case kRenderCommandSetGlobalMatrix:
            {
                int32_t nameID = 0;
                Matrix4x4f value;
                complete = Read(nameID) && Read(value.m_Data, sizeof(value.m_Data));
                if (complete)
                    m_Context.properties.SetMatrix(FastPropertyName(nameID), value);
                break;
            }
            case kRenderCommandSetGlobalTexture: complete = SetGlobalTexture(); break;
            case kRenderCommandSetShadowSamplingMode: complete = SetShadowSamplingMode(); break;
            case kRenderCommandPluginCallback: complete = PluginCallback(); break;
            // The length of an unknown command is unknown too, so the start of the next one cannot
            // be found and the replay has to stop.
            default: complete = false; break;
            }
        }
        if (!complete)
        {
            LogCommandBufferMessage(kLogModeError,
                                    "Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", kind,
                                    previous, m_Buffer.m_Name.c_str());
            break;
        }
        previous = kind;
    }
    // Reached after an error too, so a broken stream does not leave the caller with changed
    // matrices or stencil flag.
    RestoreState();
}

bool RenderingCommandBuffer::Replay::ReadPropertyBlock(ShaderPropertySheet& sheet, bool& hasBlock)
{
    hasBlock = false;
    int32_t size = 0;
    if (!Read(size))
        return false;
    // A size of 0 stands for a draw without properties; no block and no padding follow it.
    if (size < 1)
        return true;
    const size_t at = AlignCommandOffset(m_Position, 4);
    if (at > m_Stream.size() || m_Stream.size() - at < static_cast<size_t>(size))
        return false;
    // The sheet is a view of the stream, which outlives the record's commands.
    hasBlock = sheet.AttachFlattened(m_Stream.data() + at, static_cast<size_t>(size));
    // Moves past the padding after the block: one of 18 bytes at offset 104 ends at 122, so
    // reading goes on at 124. The limit keeps the position inside a stream that ends without that
    // padding.
    m_Position = std::min(AlignCommandOffset(at + static_cast<size_t>(size), 4), m_Stream.size());
    return true;
}

bool RenderingCommandBuffer::Replay::DrawRenderer()
{
    int32_t rendererID = 0, materialID = 0;
    int16_t subMesh = 0, pass = 0;
    // All parameters are read before anything is looked up, so a skipped draw still leaves the
    // position at the next command.
    if (!(Read(rendererID) && Read(materialID) && Read(subMesh) && Read(pass)))
        return false;
    Material* material = CommandObjectFromID<Material>(materialID);
    if (material == nullptr)
        return true;
    BaseRenderer* renderer = CommandObjectFromID<BaseRenderer>(rendererID);
    if (renderer == nullptr)
        return true;
    const int32_t passCount = material->GetPassCount();
    // Must come before GetWorldMatrix and GetTransformType, which would otherwise give the values
    // from before the last move.
    renderer->UpdateTransformInfoIfDirty();
    ApplyObjectMatrix(renderer->GetWorldMatrix(), static_cast<uint32_t>(renderer->GetTransformType()));
    int32_t first = 0, last = 0;
    if (!SelectCommandPasses(pass, passCount, "DrawRenderer", first, last))
        return true;
    for (int32_t p = first; p < last; ++p)
    {
        // A pass that yields no channels is left out, and the remaining passes still draw.
        if (const ShaderChannelAssignments* channels = material->SetPass(p, m_Context, 0))
            renderer->RenderWithChannels(renderer->GetSubsetIndex(subMesh), *channels);
    }
    return true;
}

bool RenderingCommandBuffer::Replay::DrawMesh()
{
    Matrix4x4f matrix;
    int32_t meshID = 0, materialID = 0;
    int16_t subMesh = 0, pass = 0;
    if (!(Read(matrix.m_Data, sizeof(matrix.m_Data)) && Read(meshID) && Read(materialID) && Read(subMesh) &&
          Read(pass)))
        return false;
    ShaderPropertySheet block(MemoryLabel::TempAlloc);
    bool hasBlock = false;
    // The block has a variable length, so it must be consumed even if the mesh or material turns
    // out to be missing.
    if (!ReadPropertyBlock(block, hasBlock))
        return false;
    Material* material = CommandObjectFromID<Material>(materialID);
    Mesh* mesh = CommandObjectFromID<Mesh>(meshID);
    if (material == nullptr || mesh == nullptr)
        return true;
    // The recorded matrix has no renderer to supply a transform type, so a fixed one goes with it.
    ApplyObjectMatrix(matrix, kRecordedMatrixTransformType);
    int32_t first = 0, last = 0;
    if (!SelectCommandPasses(pass, material->GetPassCount(), "DrawMesh", first, last))
        return true;
    for (int32_t p = first; p < last; ++p)
    {
        const ShaderChannelAssignments* channels = material->SetPass(p, m_Context, 0);
        if (channels == nullptr)
            continue;
        // Applied after SetPass, and again for each pass, so the block's values come on top of
        // what the pass set.
        if (hasBlock)
            m_Device.ApplyShaderParameters(block);
        DrawMeshSubset(*channels, *mesh, subMesh, nullptr);
    }
    return true;
}

bool RenderingCommandBuffer::Replay::DrawProcedural(bool indirect)
{
    Matrix4x4f matrix;
    // Both procedural kinds share one layout. The last two values are vertex and instance count
    // for a direct draw, and argument buffer and offset for an indirect one.
    int32_t materialID = 0, pass = 0, topology = 0, first = 0, second = 0;
    if (!(Read(matrix.m_Data, sizeof(matrix.m_Data)) && Read(materialID) && Read(pass) && Read(topology) &&
          Read(first) && Read(second)))
        return false;
    ShaderPropertySheet block(MemoryLabel::TempAlloc);
    bool hasBlock = false;
    if (!ReadPropertyBlock(block, hasBlock))
        return false;
    Material* material = CommandObjectFromID<Material>(materialID);
    if (material == nullptr)
        return true;
    ApplyObjectMatrix(matrix, kRecordedMatrixTransformType);
    int32_t firstPass = 0, lastPass = 0;
    if (!SelectCommandPasses(pass, material->GetPassCount(), indirect ? "DrawProceduralIndirect" : "DrawProcedural",
                             firstPass, lastPass))
        return true;
    for (int32_t p = firstPass; p < lastPass; ++p)
    {
        // The channels serve only as a sign that the pass can be drawn, since a procedural draw
        // has no mesh to bind to them.
        if (material->SetPass(p, m_Context, 0) == nullptr)
            continue;
        if (hasBlock)
            m_Device.ApplyShaderParameters(block);
        if (indirect)
            ::DrawProceduralIndirect(topology, static_cast<uint32_t>(first), static_cast<uint32_t>(second));
        else
            ::DrawProcedural(topology, static_cast<uint32_t>(first), static_cast<uint32_t>(second));
    }
    return true;
}

bool RenderingCommandBuffer::Replay::SetRenderTarget()
{
    RenderTargetRef target;
    int32_t mipLevel = 0, cubeFace = 0;
    if (!(Read(target) && Read(mipLevel) && Read(cubeFace)))
        return false;
    RenderTexture* texture = CommandObjectFromID<RenderTexture>(target.instanceID);
    // Resolving can succeed with a null texture, for example for the camera output, and the null
    // is then passed on to SetActive.
    if (!m_Buffer.ResolveRenderTarget(target.kind, target.nameID, "SetRenderTarget", texture))
        return true;
    RenderTexture::SetActive(texture, mipLevel, cubeFace, 0);
    m_TargetsChanged = true;
    return true;
}

bool RenderingCommandBuffer::Replay::SetMultipleRenderTargets()
{
    int32_t count = 0;
    // The record holds kMaxColorTargets entries whatever the count is, so its length is fixed and
    // even a wrong count leaves the next command readable.
    int32_t ids[kMaxColorTargets], kinds[kMaxColorTargets], names[kMaxColorTargets];
    RenderTargetRef depth;
    int32_t mipLevel = 0, cubeFace = 0;
    if (!(Read(count) && Read(ids, sizeof(ids)) && Read(kinds, sizeof(kinds)) && Read(names, sizeof(names)) &&
          Read(depth) && Read(mipLevel) && Read(cubeFace)))
        return false;
    // The count limits the loop over the fixed arrays below, so it is checked before use. The
    // command is dropped with a message and the replay continues.
    if (count < 1 || count > kMaxColorTargets)
    {
        LogCommandBufferMessage(kLogModeError,
                                "RenderingCommandBuffer: %d colour targets in SetMultipleRenderTargets (1 to %d "
                                "allowed) in %s",
                                count, int32_t(kMaxColorTargets), m_Buffer.m_Name.c_str());
        return true;
    }
    const bool canUseTextures = GetGraphicsCaps().hasRenderToTexture;
    // A texture whose surfaces cannot be made counts as the back buffer.
    auto created = [&](RenderTexture* texture) -> RenderTexture* {
        if (texture == nullptr || !canUseTextures)
            return nullptr;
        texture->Create();
        return texture->IsCreated() ? texture : nullptr;
    };
    RenderSurfaceBase* colors[kMaxColorTargets] = {};
    RenderTexture* textures[kMaxColorTargets] = {};
    bool resolved = true;
    for (int32_t i = 0; i < count; ++i)
    {
        RenderTexture* texture = CommandObjectFromID<RenderTexture>(ids[i]);
        // The call stands to the left of && so that each target is resolved even after a failure,
        // and every missing one gets its own message.
        resolved =
            m_Buffer.ResolveRenderTarget(kinds[i], names[i], "SetRenderTarget color buffer", texture) && resolved;
        textures[i] = created(texture);
        colors[i] = textures[i] != nullptr ? textures[i]->GetColorSurface() : m_Device.GetBackBufferColorSurface();
    }
    RenderTexture* depthTexture = CommandObjectFromID<RenderTexture>(depth.instanceID);
    resolved = m_Buffer.ResolveRenderTarget(depth.kind, depth.nameID, "SetRenderTarget depth buffer", depthTexture) &&
               resolved;
    depthTexture = created(depthTexture);
    RenderSurfaceBase* depthSurface =
        depthTexture != nullptr ? depthTexture->GetDepthSurface() : m_Device.GetBackBufferDepthSurface();
    // One unresolved target drops the whole command and leaves the earlier targets bound.
    if (!resolved)
        return true;
    RenderTexture::SetActive(count, colors, depthSurface, textures, mipLevel, cubeFace, 0);
    m_TargetsChanged = true;
    return true;
}

bool RenderingCommandBuffer::Replay::Blit()
{
    RenderTargetRef source, destination;
    int32_t materialID = 0;
    int16_t pass = 0, padding = 0;
    // The pass takes 2 bytes and the padding another 2; both are read to end on the 4-byte
    // boundary that AppendBlit wrote.
    if (!(Read(source) && Read(destination) && Read(materialID) && Read(pass) && Read(padding)))
        return false;
    // The source may be any texture; a render target the command names takes its place.
    Texture* sourceTexture = CommandObjectFromID<Texture>(source.instanceID);
    RenderTexture* resolvedSource = nullptr;
    // Resolved into a separate pointer because the source may be a texture that is not a render
    // texture; a null result then leaves the one found by ID in place.
    const bool sourceResolved = m_Buffer.ResolveRenderTarget(source.kind, source.nameID, "Blit source", resolvedSource);
    if (resolvedSource != nullptr)
        sourceTexture = resolvedSource;
    RenderTexture* destinationTexture = CommandObjectFromID<RenderTexture>(destination.instanceID);
    const bool destinationResolved =
        m_Buffer.ResolveRenderTarget(destination.kind, destination.nameID, "Blit destination", destinationTexture);
    // Tested only after both were resolved, so a missing source does not hide the message for a
    // missing destination.
    if (!sourceResolved || !destinationResolved)
        return true;
    // Unlike the draws, a blit without a material is not skipped but done as a plain copy.
    if (Material* material = CommandObjectFromID<Material>(materialID))
        Graphics::BlitMaterial(sourceTexture, destinationTexture, *material, pass, true, -1, Vector2f(1.0f, 1.0f),
                               Vector2f(0.0f, 0.0f));
    else
        Graphics::Blit(sourceTexture, destinationTexture);
    // A blit counts as a change of targets, so the saved ones are bound again at the end.
    m_TargetsChanged = true;
    return true;
}

bool RenderingCommandBuffer::Replay::ClearTarget()
{
    ColorRGBAf color;
    uint32_t flags = 0, stencil = 0;
    float depth = 0.0f;
    if (!(Read(&color, sizeof(color)) && Read(flags) && Read(depth) && Read(stencil)))
        return false;
    // Clears whatever targets are bound at this point, so the result depends on the target
    // commands before it.
    m_Device.Clear(flags, color, depth, stencil);
    return true;
}

bool RenderingCommandBuffer::Replay::AcquireTemporaryTexture()
{
    int32_t nameID = 0, width = 0, height = 0, format = 0, depthFormat = 0, filterMode = 0, readWrite = 0,
            antiAliasing = 0;
    if (!(Read(nameID) && Read(width) && Read(height) && Read(format) && Read(depthFormat) && Read(filterMode) &&
          Read(readWrite) && Read(antiAliasing)))
        return false;
    // The pool takes the depth format before the colour format, the reverse of the recorded order.
    RenderTexture* texture =
        GetTempRenderTexturePool().GetTemporary(width, height, depthFormat, format, 0, readWrite, antiAliasing);
    // Nothing is listed in this case, so later commands that use the name report it as not found.
    if (texture == nullptr)
        return true;
    texture->SetFilterMode(filterMode);
    // The name serves two purposes: as a global property shaders can sample it, and through the
    // list below later commands can use it as source or target.
    m_Context.properties.SetTexture(FastPropertyName(nameID), texture);
    m_Buffer.m_TemporaryTextures.push_back({nameID, texture});
    return true;
}

bool RenderingCommandBuffer::Replay::ReturnTemporaryTexture()
{
    int32_t nameID = 0;
    if (!Read(nameID))
        return false;
    dynamic_array<TemporaryTexture>& list = m_Buffer.m_TemporaryTextures;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].nameID != nameID)
            continue;
        GetTempRenderTexturePool().ReleaseTemporary(list[i].texture);
        // The last entry fills the gap, so the order is not kept: removing the first of A, B, C
        // leaves C, B. Only the first match is returned to the pool, and an unlisted name is
        // ignored without a message.
        list[i] = list[list.size() - 1];
        list.resize_uninitialized(list.size() - 1);
        break;
    }
    return true;
}

bool RenderingCommandBuffer::Replay::SetGlobalTexture()
{
    int32_t nameID = 0;
    RenderTargetRef source;
    if (!(Read(nameID) && Read(source)))
        return false;
    RenderTexture* texture = CommandObjectFromID<RenderTexture>(source.instanceID);
    // If the source cannot be resolved, the property keeps its earlier value.
    if (m_Buffer.ResolveRenderTarget(source.kind, source.nameID, "SetGlobalTexture", texture))
        m_Context.properties.SetTexture(FastPropertyName(nameID), texture);
    return true;
}

bool RenderingCommandBuffer::Replay::SetShadowSamplingMode()
{
    RenderTargetRef target;
    int32_t mode = 0;
    if (!(Read(target) && Read(mode)))
        return false;
    RenderTexture* texture = CommandObjectFromID<RenderTexture>(target.instanceID);
    // Only render textures in the shadow-map format are touched; a null or ordinary texture is
    // passed over without stopping the replay.
    if (!m_Buffer.ResolveRenderTarget(target.kind, target.nameID, "Shadowmap", texture) || texture == nullptr ||
        texture->GetColorFormat() != kRTFormatShadowMap)
        return true;
    texture->SetShadowSamplingMode(mode);
    // A later command on another map leaves the earlier one as it was set; only the last is put
    // back.
    m_ShadowMap = texture;
    // Taken before the filter is switched to point below; read later, it would make RestoreState
    // put back the point filter instead.
    m_ShadowMapFilterMode = texture->GetSettings().m_FilterMode;
    if (mode == kRawDepthSampling)
        texture->SetFilterMode(kPointFilter);
    return true;
}

bool RenderingCommandBuffer::Replay::PluginCallback()
{
    RenderingPluginCallback* callback = nullptr;
    int32_t eventID = 0, padding = 0;
    // The pointer is the one parameter read at an 8-byte boundary, matching the alignment
    // AppendPluginCallback asks for. The trailing padding is read just to move past it.
    if (!(Read(&callback, sizeof(callback), 8) && Read(eventID) && Read(padding)))
        return false;
    if (callback != nullptr)
        m_Device.IssuePluginEvent(callback, eventID);
    return true;
}

RenderingCommandBuffer::RenderingCommandBuffer(const char* name)
    : m_Stream(MemoryLabel::Renderer),
      m_TemporaryTextures(MemoryLabel::Renderer),
      m_Name(name)
{
}

// The base is default-constructed rather than copied, so the copy starts with shared-object state
// of its own.
RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& source)
    : ThreadSharedObject(),
      m_Stream(source.m_Stream),
      m_TemporaryTextures(source.m_TemporaryTextures),
      m_Name(source.m_Name)
{
}

RenderingCommandBuffer::~RenderingCommandBuffer() = default;

// Starts a record. Replay reads the kind as an int32_t, so RenderCommandType must stay 4 bytes
// wide. With a parameter alignment of 4 the second padding adds nothing; it matters only for 8.
void RenderingCommandBuffer::AppendKind(RenderCommandType kind, size_t parameterAlignment)
{
    PadTo(4);
    AppendBytes(&kind, sizeof(kind));
    PadTo(parameterAlignment);
}

// Adds zero bytes until the size is a multiple of alignment, which must not be 0; a size of 18
// with alignment 4 grows to 20.
void RenderingCommandBuffer::PadTo(size_t alignment)
{
    while (m_Stream.size() % alignment != 0)
        m_Stream.push_back(0);
}

void RenderingCommandBuffer::AppendBytes(const void* data, size_t size)
{
    if (size == 0)
        return;
    const size_t at = m_Stream.size();
    // The resize may move the storage, so data must not point into the stream itself.
    m_Stream.resize_uninitialized(at + size);
    std::memcpy(m_Stream.data() + at, data, size);
}

// Adds neither a kind nor padding, so the caller has to supply bytes that already form records
// Replay can read.
void RenderingCommandBuffer::AppendRawBytes(const void* data, size_t size)
{
    AppendBytes(data, size);
}

void RenderingCommandBuffer::AppendTarget(const RenderTargetRef& target)
{
    AppendBytes(&target, sizeof(target));
}

void RenderingCommandBuffer::AppendPropertyBlock(const ShaderPropertySheet* properties)
{
    // An empty sheet is recorded like a null one, as size 0.
    const int32_t size = properties != nullptr && properties->GetPropertyCount() > 0
                             ? static_cast<int32_t>(properties->GetFlattenedSize())
                             : 0;
    AppendBytes(&size, sizeof(size));
    if (size == 0)
        return;
    PadTo(4);
    const size_t at = m_Stream.size();
    m_Stream.resize_uninitialized(at + static_cast<size_t>(size));
    // The space was left uninitialised, so Flatten has to fill exactly the number of bytes
    // GetFlattenedSize reported.
    properties->Flatten(m_Stream.data() + at);
    PadTo(4);
}

void RenderingCommandBuffer::AppendDrawRenderer(int32_t rendererID, int32_t materialID, int16_t subMeshIndex,
                                                int16_t pass)
{
    // The record takes 16 bytes: 4 for the kind, 4 for each ID and 2 for each index, so it needs
    // no padding at its end.
    AppendKind(kRenderCommandDrawRenderer, 4);
    AppendBytes(&rendererID, sizeof(rendererID));
    AppendBytes(&materialID, sizeof(materialID));
    AppendBytes(&subMeshIndex, sizeof(subMeshIndex));
    AppendBytes(&pass, sizeof(pass));
}

void RenderingCommandBuffer::AppendDrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID,
                                            int16_t subMeshIndex, int16_t pass, const ShaderPropertySheet* properties)
{
    AppendKind(kRenderCommandDrawMesh, 4);
    AppendBytes(matrix.m_Data, sizeof(matrix.m_Data));
    AppendBytes(&meshID, sizeof(meshID));
    AppendBytes(&materialID, sizeof(materialID));
    AppendBytes(&subMeshIndex, sizeof(subMeshIndex));
    AppendBytes(&pass, sizeof(pass));
    // The properties are flattened now, so later changes to the sheet do not reach the recorded
    // draw.
    AppendPropertyBlock(properties);
}

void RenderingCommandBuffer::AppendDrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int32_t pass,
                                                  int32_t topology, int32_t vertexCount, int32_t instanceCount,
                                                  const ShaderPropertySheet* properties)
{
    AppendKind(kRenderCommandDrawProcedural, 4);
    AppendBytes(matrix.m_Data, sizeof(matrix.m_Data));
    // The order of this list is the order in which DrawProcedural reads the values; change both
    // together.
    for (const int32_t value : {materialID, pass, topology, vertexCount, instanceCount})
        AppendBytes(&value, sizeof(value));
    AppendPropertyBlock(properties);
}

void RenderingCommandBuffer::AppendDrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int32_t pass,
                                                          int32_t topology, uint32_t argsBuffer, int32_t argsOffset,
                                                          const ShaderPropertySheet* properties)
{
    AppendKind(kRenderCommandDrawProceduralIndirect, 4);
    AppendBytes(matrix.m_Data, sizeof(matrix.m_Data));
    // The buffer handle is stored by its bit pattern and cast back at replay, so large values
    // survive: 0xFFFFFFFF is stored as -1 and becomes 0xFFFFFFFF again.
    for (const int32_t value : {materialID, pass, topology, static_cast<int32_t>(argsBuffer), argsOffset})
        AppendBytes(&value, sizeof(value));
    AppendPropertyBlock(properties);
}

void RenderingCommandBuffer::AppendSetRenderTarget(const RenderTargetRef& target, int32_t mipLevel, int32_t cubeFace)
{
    AppendKind(kRenderCommandSetRenderTarget, 4);
    AppendTarget(target);
    AppendBytes(&mipLevel, sizeof(mipLevel));
    AppendBytes(&cubeFace, sizeof(cubeFace));
}

void RenderingCommandBuffer::AppendSetMultipleRenderTargets(int32_t count, const RenderTargetRef* colors,
                                                            const RenderTargetRef& depth, int32_t mipLevel,
                                                            int32_t cubeFace)
{
    int32_t ids[kMaxColorTargets] = {}, kinds[kMaxColorTargets] = {}, names[kMaxColorTargets];
    for (int32_t i = 0; i < kMaxColorTargets; ++i)
    {
        // Slots beyond the count, or all of them without an array, get ID 0, kind 0 and name -1,
        // where -1 means "no name" to ResolveRenderTarget.
        const bool given = i < count && colors != nullptr;
        ids[i] = given ? colors[i].instanceID : 0;
        kinds[i] = given ? colors[i].kind : 0;
        names[i] = given ? colors[i].nameID : -1;
    }
    AppendKind(kRenderCommandSetMultipleRenderTargets, 4);
    // The count is stored as given; its range is checked during the replay, which can report it
    // with the buffer's name.
    AppendBytes(&count, sizeof(count));
    AppendBytes(ids, sizeof(ids));
    AppendBytes(kinds, sizeof(kinds));
    AppendBytes(names, sizeof(names));
    AppendTarget(depth);
    AppendBytes(&mipLevel, sizeof(mipLevel));
    AppendBytes(&cubeFace, sizeof(cubeFace));
}

void RenderingCommandBuffer::AppendBlit(const RenderTargetRef& source, const RenderTargetRef& destination,
                                        int32_t materialID, int16_t pass)
{
    AppendKind(kRenderCommandBlit, 4);
    AppendTarget(source);
    AppendTarget(destination);
    AppendBytes(&materialID, sizeof(materialID));
    // Fills the 2-byte pass up to 4 bytes, so the record ends on a boundary.
    const int16_t padding = 0;
    AppendBytes(&pass, sizeof(pass));
    AppendBytes(&padding, sizeof(padding));
}

void RenderingCommandBuffer::AppendClearTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth,
                                               uint32_t stencil)
{
    AppendKind(kRenderCommandClearTarget, 4);
    // The colour is written before the flags, unlike the parameter order, because ClearTarget
    // reads it first.
    AppendBytes(&color, sizeof(color));
    AppendBytes(&clearFlags, sizeof(clearFlags));
    AppendBytes(&depth, sizeof(depth));
    AppendBytes(&stencil, sizeof(stencil));
}

void RenderingCommandBuffer::AppendAcquireTemporaryTexture(int32_t nameID, int32_t width, int32_t height,
                                                           int32_t format, int32_t depthFormat, int32_t filterMode,
                                                           int32_t readWrite, int32_t antiAliasing)
{
    AppendKind(kRenderCommandAcquireTemporaryTexture, 4);
    // AcquireTemporaryTexture reads these eight values in the same order, with the name first.
    for (const int32_t value : {nameID, width, height, format, depthFormat, filterMode, readWrite, antiAliasing})
        AppendBytes(&value, sizeof(value));
}

void RenderingCommandBuffer::AppendReturnTemporaryTexture(int32_t nameID)
{
    AppendKind(kRenderCommandReturnTemporaryTexture, 4);
    AppendBytes(&nameID, sizeof(nameID));
}

void RenderingCommandBuffer::AppendSetGlobalFloat(int32_t nameID, float value)
{
    AppendKind(kRenderCommandSetGlobalFloat, 4);
    AppendBytes(&nameID, sizeof(nameID));
    AppendBytes(&value, sizeof(value));
}

void RenderingCommandBuffer::AppendSetGlobalVector(int32_t nameID, const float value[4])
{
    AppendKind(kRenderCommandSetGlobalVector, 4);
    AppendBytes(&nameID, sizeof(nameID));
    // An array parameter is only a pointer, so sizeof(value) would give the pointer's size; the
    // four floats are counted out instead.
    AppendBytes(value, 4 * sizeof(float));
}

void RenderingCommandBuffer::AppendSetGlobalMatrix(int32_t nameID, const float value[16])
{
    AppendKind(kRenderCommandSetGlobalMatrix, 4);
    AppendBytes(&nameID, sizeof(nameID));
    // Copies 64 bytes, which the replay reads straight into a matrix's data without reordering.
    AppendBytes(value, 16 * sizeof(float));
}

void RenderingCommandBuffer::AppendSetGlobalTexture(int32_t nameID, const RenderTargetRef& source)
{
    AppendKind(kRenderCommandSetGlobalTexture, 4);
    AppendBytes(&nameID, sizeof(nameID));
    AppendTarget(source);
}

void RenderingCommandBuffer::AppendSetShadowSamplingMode(const RenderTargetRef& shadowMap, int32_t mode)
{
    AppendKind(kRenderCommandSetShadowSamplingMode, 4);
    // The texture is checked for being a shadow map only at replay, so any target can be recorded
    // here.
    AppendTarget(shadowMap);
    AppendBytes(&mode, sizeof(mode));
}

void RenderingCommandBuffer::AppendPluginCallback(RenderingPluginCallback* callback, int32_t eventID)
{
    // A kind at offset 16 ends at 20, so 4 zero bytes follow and the pointer starts at 24; a kind
    // at 12 ends at 16 and needs none.
    AppendKind(kRenderCommandPluginCallback, 8);
    // The callback's address itself is recorded, so the function must still be loaded when the
    // buffer is replayed.
    AppendBytes(&callback, sizeof(callback));
    const int32_t padding = 0;
    AppendBytes(&eventID, sizeof(eventID));
    AppendBytes(&padding, sizeof(padding));
}

void RenderingCommandBuffer::Execute(GlobalShaderState& passContext)
{
    // An empty buffer returns before any device state is saved or set.
    if (m_Stream.empty())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    Replay replay(*this, passContext, *device);
    // The stream is left as it is, so the buffer can be executed again. Temporary textures that no
    // command returned stay listed afterwards.
    replay.Run();
}

bool RenderingCommandBuffer::ResolveRenderTarget(int32_t kind, int32_t nameID, const char* commandText,
                                                 RenderTexture*& texture) const
{
    // A built-in kind takes precedence over a name, and a name over the texture the caller passed
    // in, which is both input and result.
    kind = NormalizedTargetKind(kind);
    if (kind != kRenderTargetNone)
    {
        const CameraManager* cameras = GetCameraManager();
        const Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
        // Without a current camera even the active target resolves to null.
        if (kind == kRenderTargetActive)
            texture = camera != nullptr ? RenderTexture::GetActive() : nullptr;
        else
            texture = camera != nullptr ? camera->GetBuiltinRenderTexture(kind) : nullptr;
        // Null is a valid answer for the active target and the camera output; for other built-in
        // kinds it means the texture does not exist.
        if (texture != nullptr || kind == kRenderTargetActive || kind == kRenderTargetCameraOutput)
            return true;
        LogCommandBufferMessage(kLogModeWarning,
                                "CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                                kind, m_Name.c_str(), commandText);
        return false;
    }
    // With neither a kind nor a name the caller's texture stands, even if it is null.
    if (nameID == -1)
        return true;
    if (RenderTexture* found = FindTemporaryTexture(nameID))
    {
        texture = found;
        return true;
    }
    // The name was explicit, so the caller's own texture is cleared rather than used in its place.
    texture = nullptr;
    const char* propertyName = FastPropertyName(nameID).GetName();
    // A property without a known name is printed as empty text, since passing null for %s is
    // undefined.
    LogCommandBufferMessage(kLogModeWarning,
                            "CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                            propertyName != nullptr ? propertyName : "", m_Name.c_str(), commandText);
    return false;
}

RenderTexture* RenderingCommandBuffer::FindTemporaryTexture(int32_t nameID) const
{
    // A linear search that returns the first entry with the name, the same one
    // ReturnTemporaryTexture would remove.
    for (const TemporaryTexture& entry : m_TemporaryTextures)
    {
        if (entry.nameID == nameID)
            return entry.texture;
    }
    return nullptr;
}

void RenderingCommandBuffer::ReleaseTemporaryTextures()
{
    if (!m_TemporaryTextures.empty())
    {
        TempRenderTexturePool& pool = GetTempRenderTexturePool();
        for (const TemporaryTexture& entry : m_TemporaryTextures)
            pool.ReleaseTemporary(entry.texture);
    }
    // The entries must go once their textures are back in the pool, or a second call would release
    // them again. Assigning a new array also drops the old storage.
    m_TemporaryTextures = dynamic_array<TemporaryTexture>(MemoryLabel::Renderer);
}
