// The framebuffer objects of one context: made once per attachment set, deleted with a surface.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/FramebufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Builds framebuffer objects for sets of render surfaces and keeps their names in m_Cache under a
// key made from the setup. GetFramebuffer looks the key up and, on a miss, has CreateFramebuffer
// attach the surfaces, choose draw buffers, label the object where labels exist and check it,
// before the earlier draw binding is put back. The single-surface getters take the same path.
// DeleteFramebuffersUsing works in the other direction, dropping cached framebuffers whose key
// names a given texture or renderbuffer. GL is reached through m_Layer, so its context must be
// current.
constexpr int kDrawFramebuffer = 0;
constexpr int kDimensionCube = 4;
constexpr int kLabelTexture = 8;
constexpr int kLabelRenderbuffer = 9;
constexpr int kLabelFramebuffer = 10;
constexpr int32_t kMaxLabelLength = 128;

// A result of 0 means the surface has no GL texture, which sends callers to its renderbuffer
// instead.
uint32_t TextureNameOf(const RenderSurfaceGLES& surface)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(surface.textureID);
    return record != nullptr ? record->name : 0;
}

// The label of a surface's texture or renderbuffer; empty when it has none.
std::string LabelOf(GLCallLayer& layer, const RenderSurfaceGLES& surface)
{
    char text[kMaxLabelLength + 1] = {};
    // Stays 0 when neither query runs, which makes the result empty. The clamp below turns a
    // reported 200 into 128 and -1 into 0.
    int32_t length = 0;
    const uint32_t texture = TextureNameOf(surface);
    if (texture != 0)
        layer.GetObjectLabel(kLabelTexture, texture, kMaxLabelLength, &length, text);
    else if (surface.renderbuffer != 0)
        layer.GetObjectLabel(kLabelRenderbuffer, surface.renderbuffer, kMaxLabelLength, &length, text);
    // A surface without storage of its own (a colour-only target's depth) has no label to ask
    // for: asking about object 0 is an invalid operation.
    return std::string(text, static_cast<size_t>(std::clamp(length, 0, kMaxLabelLength)));
}
}

uint32_t FramebufferGLES::GetFramebuffer(const RenderTargetSetupGLES& setup)
{
    const auto cached = m_Cache.find(RenderTargetKeyGLES::Make(setup));
    if (cached != m_Cache.end())
        return cached->second;
    const uint32_t framebuffer = CreateFramebuffer(setup);
    CacheFramebuffer(setup, framebuffer);
    return framebuffer;
}

uint32_t FramebufferGLES::GetColorFramebuffer(RenderSurfaceGLES* color)
{
    RenderTargetSetupGLES setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    return GetFramebuffer(setup);
}

uint32_t FramebufferGLES::GetDepthFramebuffer(RenderSurfaceGLES* depth)
{
    RenderTargetSetupGLES setup;
    setup.depth = depth;
    return GetFramebuffer(setup);
}

void FramebufferGLES::CacheFramebuffer(const RenderTargetSetupGLES& setup, uint32_t framebuffer)
{
    // Assignment replaces a name already stored under an equal key and does not delete that
    // framebuffer.
    m_Cache[RenderTargetKeyGLES::Make(setup)] = framebuffer;
}

uint32_t FramebufferGLES::CreateFramebuffer(const RenderTargetSetupGLES& setup)
{
    const uint32_t previous = m_Layer.GetBoundFramebuffer(kDrawFramebuffer);
    const uint32_t framebuffer = m_Layer.GenFramebuffer();
    // The attachment and draw-buffer calls below act on the bound framebuffer, so this comes
    // before them and the restore comes last.
    m_Layer.BindFramebuffer(kDrawFramebuffer, framebuffer);
    for (int i = 0; i < setup.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        if (!IsPlaceholderSurface(setup.color[i]))
            AttachColor(i, *setup.color[i], setup);
    }
    if (!IsPlaceholderSurface(setup.depth))
        AttachDepth(*setup.depth);
    SetDrawBuffersFor(setup);
    if (GetGraphicsCaps().gles.hasDebugLabel)
        LabelFramebuffer(framebuffer, setup);
    // Must run while the new framebuffer is still bound, since the status query asks about the
    // binding. It only reports: the name is returned and cached whatever the status.
    CheckComplete(framebuffer);
    m_Layer.BindFramebuffer(kDrawFramebuffer, previous);
    return framebuffer;
}

void FramebufferGLES::AttachColor(int index, const RenderSurfaceGLES& surface, const RenderTargetSetupGLES& setup)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const uint32_t target = caps.gles.framebufferTarget;
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(index);
    const uint32_t texture = TextureNameOf(surface);
    // A surface with no texture, or with a format of 0 or less, is attached as a renderbuffer; mip
    // level and cube face play no part there.
    if (texture == 0 || surface.format <= 0)
    {
        m_Layer.gl.glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, surface.renderbuffer);
        return;
    }
    int level = setup.mipLevel;
    if (level != 0 && !caps.gles.hasRenderToMipLevels)
    {
        WarningStringF("Warning: Rendering to mipmap levels other than zero is not supported on this device");
        level = 0;
    }
    if (surface.dimension == kDimensionCube)
    {
        // The six face enums are consecutive, so face 2 gives positive Y. Clamping keeps the enum
        // valid: -1 becomes face 0 and 7 becomes face 5.
        const GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(std::clamp(setup.cubeFace, 0, 5));
        m_Layer.gl.glFramebufferTexture2D(target, attachment, face, texture, level);
    }
    else if (surface.samples >= 2 && caps.hasMultisampleRenderToTexture &&
             m_Layer.gl.glFramebufferTexture2DMultisample != nullptr)
    {
        // The entry is optional, hence the null test beside the capability. If either is missing,
        // or there are fewer than 2 samples, the texture is attached single-sampled below.
        m_Layer.gl.glFramebufferTexture2DMultisample(target, attachment, GL_TEXTURE_2D, texture, level,
                                                     surface.samples);
    }
    else
    {
        m_Layer.gl.glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, texture, level);
    }
}

void FramebufferGLES::AttachDepth(const RenderSurfaceGLES& surface)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const uint32_t target = caps.gles.framebufferTarget;
    const bool wantsStencil = caps.hasStencil && IsDepthStencilFormatRow(surface.format);
    const uint32_t texture = TextureNameOf(surface);
    if (texture != 0)
    {
        m_Layer.gl.glFramebufferTexture2D(target, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // A separate stencil renderbuffer wins; otherwise a combined depth-stencil texture serves
        // both attachment points. When stencil is not wanted or hasDepthCubemaps is off, texture 0
        // leaves the stencil point empty.
        if (wantsStencil && caps.hasDepthCubemaps && surface.stencilRenderbuffer != 0)
            m_Layer.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                 surface.stencilRenderbuffer);
        else
            m_Layer.gl.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                              wantsStencil && caps.hasDepthCubemaps ? texture : 0, 0);
        return;
    }
    m_Layer.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.renderbuffer);
    // With renderbuffer 7 and no separate stencil, 7 goes to both points; with a stencil
    // renderbuffer 9, stencil gets 9. Without stencil, 0 detaches that point.
    const uint32_t stencil =
        wantsStencil ? (surface.stencilRenderbuffer != 0 ? surface.stencilRenderbuffer : surface.renderbuffer) : 0;
    m_Layer.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
}

void FramebufferGLES::SetDrawBuffersFor(const RenderTargetSetupGLES& setup)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (setup.colorCount > 0 && caps.hasDrawBuffers)
    {
        GLenum buffers[RenderTargetSetupGLES::kMaxColors];
        const int count = std::min(setup.colorCount, RenderTargetSetupGLES::kMaxColors);
        // OpenGL ES accepts only GL_NONE or the attachment of the same index in each position, so
        // a placeholder keeps its place: colours 0 and 2 around a placeholder give attachment 0,
        // none, attachment 2.
        for (int i = 0; i < count; ++i)
            buffers[i] = IsPlaceholderSurface(setup.color[i]) ? GL_NONE : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        m_Layer.SetDrawBuffers(count, buffers);
    }
    else if (setup.colorCount == 0 && caps.workaroundDesktopNoES2Compat)
    {
        // A new framebuffer object draws to colour attachment 0 by default, and desktop GL without
        // ES2 compatibility treats a draw buffer with no image as incomplete. Depth-only sets
        // therefore name no draw buffer.
        const GLenum none = GL_NONE;
        m_Layer.SetDrawBuffers(1, &none);
    }
}

void FramebufferGLES::LabelFramebuffer(uint32_t framebuffer, const RenderTargetSetupGLES& setup)
{
    std::string label;
    int attachments = 0;
    // The first surface sets the label and later ones must match it exactly. Two surfaces labelled
    // "Shadow" pass the name on; "Shadow" beside an unlabelled surface leaves the framebuffer
    // without one.
    const auto agree = [&](const RenderSurfaceGLES& surface) {
        const std::string own = LabelOf(m_Layer, surface);
        if (attachments++ == 0)
            label = own;
        return own == label;
    };
    for (int i = 0; i < setup.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        if (!IsPlaceholderSurface(setup.color[i]) && !agree(*setup.color[i]))
            return;
    }
    if (!IsPlaceholderSurface(setup.depth) && !agree(*setup.depth))
        return;
    if (attachments > 0)
        m_Layer.SetObjectLabel(kLabelFramebuffer, framebuffer, 0, label.c_str());
}

void FramebufferGLES::CheckComplete(uint32_t framebuffer)
{
#ifndef NDEBUG
    // Development builds say at once which attachment set the driver refuses.
    const GLenum status = m_Layer.gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorStringF("Framebuffer %u is incomplete (status 0x%x)", framebuffer, status);
#else
    (void)framebuffer;
#endif
}

bool FramebufferGLES::DeleteFramebuffersUsing(uint32_t textureId, uint32_t renderbuffer, uint32_t stencilRenderbuffer)
{
    const uint32_t target = GetGraphicsCaps().gles.framebufferTarget;
    const uint32_t previous = m_Layer.GetBoundFramebuffer(kDrawFramebuffer);
    bool previousDeleted = false;
    for (auto it = m_Cache.begin(); it != m_Cache.end();)
    {
        const RenderTargetKeyGLES& key = it->first;
        const bool uses = key.UsesTexture(textureId) || key.UsesRenderbuffer(renderbuffer) ||
                          key.UsesRenderbuffer(stencilRenderbuffer);
        // A copy, because DeleteFramebuffer takes a reference and overwrites the name with -1.
        uint32_t framebuffer = it->second;
        if (!uses || framebuffer == m_BackBufferFramebuffer)
        {
            ++it;
            continue;
        }
        m_Layer.BindFramebuffer(kDrawFramebuffer, framebuffer);
        // Attaching object 0 detaches whatever the point holds, so the texture call also clears
        // colour renderbuffers.
        for (int i = 0; i < key.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
            m_Layer.gl.glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D, 0,
                                              0);
        if (key.hasDepth != 0)
        {
            m_Layer.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            m_Layer.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        // Compared before the delete, which changes the local name to -1 and would make the test
        // fail.
        previousDeleted |= framebuffer == previous;
        m_Layer.DeleteFramebuffer(framebuffer, m_BackBufferFramebuffer);
        it = m_Cache.erase(it);
    }
    // Binding a deleted name again would be wrong, so in that case the binding stays on the
    // fallback and the caller learns of it from the result.
    if (!previousDeleted)
        m_Layer.BindFramebuffer(kDrawFramebuffer, previous);
    return previousDeleted;
}
