// Copies out of the bound framebuffer: into a texture and into CPU images, with the format rules
// that keep those copies legal on OpenGL ES and a single-sampled resolve where reading needs one.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
constexpr int kCopyDrawBinding = 0;
constexpr int kCopyReadBinding = 1;
// Stands in when a source's own row is not known: a colour surface with format 0, or a back buffer
// whose default format has no row. It is also the one destination row that the copy through CPU
// memory supports.
constexpr int32_t kRGBARow = 3;
constexpr int kCopyColorMask = 0;
constexpr int kCopyDepthMask = 1;
// Both float kinds are tested as one, since what matters to the copies is whether a row is float
// at all.
constexpr uint32_t kFloatRowFlags = kGLFormatFloat32 | kGLFormatHalfFloat;

// Image formats a readback writes, with their bytes per pixel; 0 for the others.
int32_t ReadbackBytesPerPixel(TextureFormat format)
{
    // ReadbackImage refuses an image whose format gives 0 here, so a new format needs its size
    // added before it can be read back.
    switch (format)
    {
    case kTexFormatAlpha8: return 1;
    case kTexFormatRGB24: return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32: return 4;
    case kTexFormatARGBFloat:
    case kTexFormatRGBAFloat: return 16;
    case kTexFormatRGB565: return 2;
    case kTexFormatRGBAHalf: return 8;
    default: return 0;
    }
}

bool IsHalfFloatType(uint32_t type)
{
    // OpenGL ES 2 names half floats through an extension whose value differs from the one in ES 3
    // and desktop GL, so both are accepted.
    return type == GL_HALF_FLOAT || type == GL_HALF_FLOAT_OES;
}

bool IsFloatImageFormat(TextureFormat format)
{
    return format == kTexFormatARGBFloat || format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat;
}

// What a format row's pixels hold, for deciding whether one can be copied into another.
struct FormatChannels
{
    // Tells a recognised row without colour from an unrecognised one: depth rows are known with 0
    // channels, while an unknown row covers nothing and is covered by nothing.
    bool known = false;
    int channels = 0;
    bool alpha = false;
};

FormatChannels ChannelsOf(const GLFormatRow& row)
{
    switch (row.externalFormat)
    {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_STENCIL: return {true, 0, false};
    case GL_RGB:
    case GL_RGB_INTEGER: return {true, 3, false};
    case GL_RGBA:
    // Alpha is kept apart from the count, so RGBA is 3 channels plus alpha and an alpha-only row
    // is 0 plus alpha.
    case GL_RGBA_INTEGER: return {true, 3, true};
    case GL_RG:
    case GL_RG_INTEGER: return {true, 2, false};
    case GL_RED:
    case GL_RED_INTEGER: return {true, 1, false};
    case GL_ALPHA: return {true, 0, true};
    default: return {};
    }
}

// The source keeps every channel and the alpha the destination has.
bool Covers(const FormatChannels& source, const FormatChannels& destination)
{
    // RGBA covers RGB and RG, but RGB does not cover RGBA or an alpha-only row, because it has no
    // alpha to give.
    return source.known && destination.known && source.channels >= destination.channels &&
           (source.alpha || !destination.alpha);
}

bool IsDepthRow(const GLFormatRow& row)
{
    return (row.flags & kGLFormatDepth) != 0;
}

// Puts the draw and read framebuffer bindings back when a copy ends; reads from the draw
// framebuffer meanwhile.
class FramebufferBindingsScope
{
public:
    explicit FramebufferBindingsScope(GLCallLayer& layer)
        : m_Layer(layer),
          m_Draw(layer.GetBoundFramebuffer(kCopyDrawBinding)),
          m_Read(layer.GetBoundFramebuffer(kCopyReadBinding))
    {
        // The members are filled before this body runs, so the read binding saved is the one from
        // before the switch.
        layer.BindFramebuffer(kCopyReadBinding, m_Draw);
    }
    ~FramebufferBindingsScope()
    {
        // Runs on early returns too, and undoes the draw binding a copy may have changed
        // meanwhile.
        m_Layer.BindFramebuffer(kCopyDrawBinding, m_Draw);
        m_Layer.BindFramebuffer(kCopyReadBinding, m_Read);
    }
    FramebufferBindingsScope(const FramebufferBindingsScope&) = delete;
    FramebufferBindingsScope& operator=(const FramebufferBindingsScope&) = delete;
    uint32_t GetDraw() const { return m_Draw; }

private:
    GLCallLayer& m_Layer;
    uint32_t m_Draw;
    uint32_t m_Read;
};

// A single-sampled copy of a multisampled source, made on demand and destroyed with the object.
class IntermediateResolve
{
public:
    IntermediateResolve(GfxDeviceGLES& device, FramebufferGLES& framebuffer)
        : m_Device(device),
          m_Framebuffer(framebuffer)
    {
    }
    ~IntermediateResolve()
    {
        if (m_Surface == nullptr)
            return;
        // DestroySurface still needs the surface, so it has to come before the device takes the
        // surface back.
        m_Framebuffer.DestroySurface(m_Surface);
        m_Device.DeallocRenderSurface(m_Surface);
    }
    IntermediateResolve(const IntermediateResolve&) = delete;
    IntermediateResolve& operator=(const IntermediateResolve&) = delete;

    // Resolves the source framebuffer into a new surface of the format row and binds that for
    // reading; null when the surface cannot be made.
    RenderSurfaceGLES* Make(uint32_t sourceFramebuffer, int32_t width, int32_t height, int32_t row)
    {
        // Meant for one call per object: a second would overwrite m_Surface, and the first surface
        // would no longer be destroyed.
        auto* surface = static_cast<RenderSurfaceGLES*>(m_Device.AllocRenderSurface(true));
        if (surface == nullptr)
            return nullptr;
        surface->textureID = m_Device.CreateTextureID();
        surface->width = width;
        surface->height = height;
        surface->depth = 1;
        surface->samples = 1;
        surface->dimension = 2;
        surface->colorSurface = 1;
        // Stored before the creation that may fail, so that the destructor also releases a
        // half-made surface.
        m_Surface = surface;
        if (!CreateRenderColorSurfaceGLES(*surface, row))
        {
            ErrorStringF("Could not make a %dx%d surface to resolve into", width, height);
            return nullptr;
        }
        GLCallLayer& layer = m_Device.GetCallLayer();
        const uint32_t resolved = m_Framebuffer.GetColorFramebuffer(surface);
        const int32_t rect[4] = {0, 0, width, height};
        // The same rectangle serves both sides because GL does not scale while it resolves a
        // multisampled framebuffer.
        layer.BlitFramebuffer(sourceFramebuffer, kGLReadBufferColor0, resolved, 0, rect, rect, kCopyColorMask);
        // Later reads now come from the resolved copy. The caller's FramebufferBindingsScope must
        // already exist, since that is what puts the former read binding back.
        layer.BindFramebuffer(kCopyReadBinding, resolved);
        return surface;
    }

private:
    GfxDeviceGLES& m_Device;
    FramebufferGLES& m_Framebuffer;
    RenderSurfaceGLES* m_Surface = nullptr;
};

// Whether reading the source (with an optional destination row, -1 for none) needs a
// single-sampled resolve first.
bool NeedsIntermediateResolve(GLCallLayer& layer, const RenderSurfaceGLES& source, int32_t sourceRow,
                              int32_t destinationRow)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Without multisampling there is nothing to resolve; with multisampled render-to-texture the
    // driver resolves into the texture by itself.
    if (!caps.hasMultisampling || caps.hasMultisampleRenderToTexture)
        return false;
    const GLESTranslationTables& tables = layer.GetTranslationTables();
    // A copy between a float and a non-float row goes through a resolve even when the source is
    // single-sampled. Readback passes -1 and so skips this test.
    if (destinationRow >= 0 && caps.gles.hasBlitFramebuffer &&
        ((tables.GetFormatRow(sourceRow).flags & kFloatRowFlags) != 0) !=
            ((tables.GetFormatRow(destinationRow).flags & kFloatRowFlags) != 0))
        return true;
    // A surface records its own sample count, counted from 1. The back buffer's is asked of GL for
    // the bound framebuffer, where 0 means single-sampled.
    if (source.backBuffer == 0)
        return source.samples > 1;
    GLint samples = 0;
    layer.gl.glGetIntegerv(GL_SAMPLES, &samples);
    return samples > 0;
}
}

int32_t GfxDeviceGLES::SourceFormatRow(const RenderSurfaceGLES& source) const
{
    if (source.backBuffer == 0)
        return source.format;
    // The row of a back buffer is not taken from the surface but worked out from the default
    // render texture format and the surface's sRGB flag.
    const int row = m_Layer.GetTranslationTables().GetRenderTextureFormatRow(GetDefaultRTFormat(),
                                                                             (source.flags & kSurfaceFlagSRGB) != 0);
    return row >= 0 ? row : kRGBARow;
}

// Reads a rectangle of the bound framebuffer into the image, either straight into its rows when
// layout and formats agree, or through a temporary RGBA image that is then converted into place.
bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t destinationX, int32_t destinationY)
{
    const TextureFormat format = image.GetFormat();
    const int32_t bytesPerPixel = ReadbackBytesPerPixel(format);
    KS_ERROR_RETURN_IF(bytesPerPixel == 0, false, "Cannot read pixels back into an image of format %d",
                       static_cast<int>(format));
    // The rectangle must lie inside the image: its address is computed from the destination.
    const bool fits = !image.IsEmpty() && width > 0 && height > 0 && destinationX >= 0 && destinationY >= 0 &&
                      static_cast<int64_t>(destinationX) + width <= image.GetWidth() &&
                      static_cast<int64_t>(destinationY) + height <= image.GetHeight();
    // The sums are made in 64 bits so that they cannot wrap: destination x 100 with width 200
    // needs an image at least 300 wide.
    KS_ERROR_RETURN_IF(!fits, false, "Readback rectangle %dx%d at (%d, %d) does not fit the %dx%d image", width, height,
                       destinationX, destinationY, image.GetWidth(), image.GetHeight());

    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    // Comes before the bindings are saved, so that the framebuffer it binds is the one the scope
    // reads from and later restores.
    framebuffer.Prepare();
    // Declared before the bindings scope and therefore destroyed after it: the old framebuffers
    // are bound again before the resolve surface goes.
    IntermediateResolve intermediate(*this, framebuffer);
    const FramebufferBindingsScope bindings(m_Layer);
    const RenderTargetSetupGLES& bound = framebuffer.GetActiveSetup();
    if (bound.colorCount > 0 && bound.color[0] != nullptr)
    {
        RenderSurfaceGLES& source = *bound.color[0];
        // Written into the surface itself, so later copies from it find the RGBA row as well.
        if (source.format == 0)
            source.format = kRGBARow;
        const int32_t sourceRow = SourceFormatRow(source);
        // GL cannot read pixels from a multisampled framebuffer. The source is resolved at full
        // size, so x and y hold for the copy too.
        if (NeedsIntermediateResolve(m_Layer, source, sourceRow, -1))
            intermediate.Make(bindings.GetDraw(), source.width, source.height, sourceRow);
    }

    // The pair the image's format is stored with, and the pair the implementation reads with.
    const GLESTranslationTables& tables = m_Layer.GetTranslationTables();
    const GLFormatRow& tableRow = tables.GetTextureFormat(format, false);
    // 0 is no GL pixel format, so an ARGB32 image matches no read pair and goes through the
    // temporary image.
    const uint32_t tableFormat = format == kTexFormatARGB32 ? 0 : tableRow.externalFormat;
    const uint32_t tableType = format == kTexFormatARGB32 ? 0 : tableRow.type;
    uint32_t readFormat = GL_RGBA;
    uint32_t readType =
        IsFloatImageFormat(format) ? (m_Level == kGfxLevelES2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT) : GL_UNSIGNED_BYTE;
    // Besides RGBA with bytes, OpenGL ES lets the implementation name one more pair for reading.
    // It depends on the framebuffer bound for reading, so it is asked after any resolve has been
    // bound.
    if (GetGraphicsCaps().gles.useES2Compatibility)
    {
        GLint preferredFormat = 0;
        GLint preferredType = 0;
        m_Layer.gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &preferredFormat);
        m_Layer.gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &preferredType);
        readFormat = static_cast<uint32_t>(preferredFormat);
        readType = static_cast<uint32_t>(preferredType);
    }

    const uint32_t expectedFormat = format == kTexFormatAlpha8  ? GL_ALPHA
                                    : format == kTexFormatRGB24 ? GL_RGB
                                                                : static_cast<uint32_t>(GL_RGBA);
    const bool straightFormat = format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
                                format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat;
    // Reading straight writes tightly packed rows, so only a rectangle as wide as an image
    // without row padding lands where its pixels belong.
    const bool wholeRows = width == image.GetWidth() && image.GetRowBytes() == width * bytesPerPixel;
    // Besides an exact match of the pairs, two float cases pass: a float image where the reading
    // type is half float, and a half-float image where desktop GL reads floats. The call below
    // still asks for the image's own pair.
    const bool straight =
        wholeRows &&
        ((straightFormat && tableFormat == readFormat && tableType == readType && readFormat == expectedFormat) ||
         (format == kTexFormatRGBAFloat && IsHalfFloatType(readType)) ||
         (format == kTexFormatRGBAHalf && IsGfxLevelDesktop(m_Level) && readType == GL_FLOAT));
    // The default alignment of 4 would pad rows: 5 pixels of RGB24 are 15 bytes, but the next row
    // would start at 16.
    m_Layer.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (straight)
    {
        // The rectangle is as wide as the image here, so the fit check has left destinationX at 0.
        uint8_t* destination = image.GetRowPtr(destinationY) + static_cast<intptr_t>(destinationX) * bytesPerPixel;
        m_Layer.gl.glReadPixels(x, y, width, height, tableFormat, tableType, destination);
        return true;
    }

    // Float pixels go through a float temporary, because bytes would cut them to the range 0 to 1.
    const bool readFloat = IsFloatImageFormat(format) && (readType == GL_FLOAT || IsHalfFloatType(readType));
    const TextureFormat temporaryFormat = readFloat ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    Image pixels(width, height, temporaryFormat);
    KS_ERROR_RETURN_IF(pixels.IsEmpty(), false, "No memory for a %dx%d readback", width, height);
    const GLFormatRow& temporaryRow = tables.GetTextureFormat(temporaryFormat, false);
    m_Layer.gl.glReadPixels(x, y, width, height, temporaryRow.externalFormat, temporaryRow.type, pixels.GetImageData());
    // Places the rectangle at its destination and converts it from the temporary's format to the
    // image's.
    BlitImageAt(image, destinationX, destinationY, pixels);
    return true;
}

// Copies a rectangle of the bound colour target to the destination's origin. The ways are tried in
// turn, and the first that suits the pair of formats ends the call: a direct resolve, a draw that
// samples the source, a texture copy, a framebuffer blit, and last a trip through CPU memory.
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, int32_t x, int32_t y,
                                          int32_t width, int32_t height)
{
    // A back buffer has no texture to copy into, and an empty rectangle has nothing to copy.
    if (colorSurface == nullptr || colorSurface->backBuffer != 0 || width <= 0 || height <= 0)
        return;
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    framebuffer.Prepare();
    auto* destination = static_cast<RenderSurfaceGLES*>(colorSurface);
    const TextureRecordGLES* texture = FindTextureRecordGLES(destination->textureID);
    const RenderTargetSetupGLES& bound = framebuffer.GetActiveSetup();
    if (texture == nullptr || texture->name == 0 || bound.colorCount <= 0 || bound.color[0] == nullptr)
        return;
    RenderSurfaceGLES* source = bound.color[0];
    const GLESTranslationTables& tables = m_Layer.GetTranslationTables();
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    int32_t sourceRow = SourceFormatRow(*source);
    const int32_t destinationRow = destination->format;

    IntermediateResolve intermediate(*this, framebuffer);
    const FramebufferBindingsScope bindings(m_Layer);
    MemoryBarriersGLES& barriers = m_State.barriers;
    if (NeedsIntermediateResolve(m_Layer, *source, sourceRow, destinationRow))
    {
        // The destination is next written as a framebuffer attachment, which takes another kind of
        // barrier than the texture update further down.
        IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kFramebuffer, texture->lastImageWrite));
        const bool whole = x == 0 && y == 0 && width == source->width && height == source->height;
        // Resolving straight into the destination works only for the whole source, since a resolve
        // can neither crop nor scale. A full 1920x1080 copy may go this way, while a 100x100 part
        // of it takes the intermediate surface.
        if (whole && (sourceRow == destinationRow || Covers(ChannelsOf(tables.GetFormatRow(sourceRow)),
                                                            ChannelsOf(tables.GetFormatRow(destinationRow)))))
        {
            const int32_t rect[4] = {0, 0, width, height};
            m_Layer.BlitFramebuffer(bindings.GetDraw(), kGLReadBufferColor0,
                                    framebuffer.GetColorFramebuffer(destination), 0, rect, rect, kCopyColorMask);
            return;
        }
        // Resolved in the destination's row rather than the source's, so that any conversion is
        // already done in this step.
        RenderSurfaceGLES* resolved =
            intermediate.Make(bindings.GetDraw(), source->width, source->height, destinationRow);
        if (resolved == nullptr)
            return;
        // From here on the single-sampled surface is the source, and the two rows compare equal
        // below.
        source = resolved;
        sourceRow = destinationRow;
    }

    const GfxTextureBinding binding{0, 0, destination->textureID};
    // glCopyTexSubImage2D writes into whichever texture is bound, so the destination has to be
    // bound before it.
    SetTextures(kShaderStageFragment, 1, &binding);
    // The copy must land after what kernels wrote into the texture.
    IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kTextureUpdate, texture->lastImageWrite));
    const GLFormatRow& from = tables.GetFormatRow(sourceRow);
    const GLFormatRow& to = tables.GetFormatRow(destinationRow);
    const TextureRecordGLES* sourceTexture = FindTextureRecordGLES(source->textureID);
    // Only a texture can be sampled by the copy program: back buffers and renderbuffers cannot,
    // and depth rows are left to the copies below.
    const bool sourceIsColorTexture = sourceTexture != nullptr && sourceTexture->name != 0 && source->backBuffer == 0 &&
                                      source->renderbuffer == 0 && !IsDepthRow(from);
    if (sourceIsColorTexture)
    {
        KS_ERROR_RETURN_IF(!m_CopyBlit.Create(*this, BlitProgramGLES::kAlphaPassThrough, BlitProgramGLES::kConvertNone),
                           , "The program that copies render textures could not be built");
        const uint32_t target = framebuffer.GetColorFramebuffer(destination);
        // Both bindings move to the destination, so the source is not attached to the bound
        // framebuffer while the program samples it. The scope restores them.
        m_Layer.BindFramebuffer(kCopyDrawBinding, target);
        m_Layer.BindFramebuffer(kCopyReadBinding, target);
        m_CopyBlit.BlitRect(*this, source->width, source->height, source->textureID, x, y, width, height, 0, 0, width,
                            height);
        return;
    }

    const bool sameKind = IsDepthRow(from) == IsDepthRow(to);
    const bool noFloat = ((from.flags | to.flags) & kFloatRowFlags) == 0;
    const FormatChannels fromChannels = ChannelsOf(from);
    const FormatChannels toChannels = ChannelsOf(to);
    // OpenGL ES copies into a texture only when the source has every channel the destination
    // keeps: RGBA to RGB passes, RGB to RGBA does not. A float row on either side rules this out.
    const bool channelsCopy = noFloat && (fromChannels.channels > 0 || fromChannels.alpha) &&
                              (toChannels.channels > 0 || toChannels.alpha) && Covers(fromChannels, toChannels);
    // Equal rows need no conversion, and desktop GL converts freely as long as both are colour or
    // both are depth.
    if (sourceRow == destinationRow || (sameKind && (IsGfxLevelDesktop(m_Level) || channelsCopy)))
    {
        m_Layer.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    // Takes the pairs the texture copy refused, such as RGB to RGBA on OpenGL ES, because a blit
    // converts between formats. It cannot turn colour into depth, so both rows must be of one
    // kind.
    if (gles.hasBlitFramebuffer && sameKind)
    {
        const uint32_t target = IsDepthRow(to) ? framebuffer.GetDepthFramebuffer(destination)
                                               : framebuffer.GetColorFramebuffer(destination);
        const int32_t sourceRect[4] = {x, y, width, height};
        const int32_t destinationRect[4] = {0, 0, width, height};
        m_Layer.BlitFramebuffer(m_Layer.GetBoundFramebuffer(kCopyReadBinding),
                                IsDepthRow(to) ? kGLReadBufferNone : kGLReadBufferColor0, target, 0, sourceRect,
                                destinationRect, IsDepthRow(to) ? kCopyDepthMask : kCopyColorMask);
        return;
    }
    // The pixels below are read and uploaded as RGBA bytes, so any other destination row ends here
    // with an error.
    if (destinationRow != kRGBARow)
    {
        ErrorStringF("Unsupported render texture format :%d", destinationRow);
        return;
    }
    // The last resort, since glReadPixels makes the CPU wait for the GPU to finish drawing.
    Image pixels(width, height, kTexFormatRGBA32);
    KS_ERROR_RETURN_IF(pixels.IsEmpty(), , "No memory for a %dx%d copy", width, height);
    // The pixels read back go into the texture that kernels wrote: the read waits for those writes.
    IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kPixelBuffer, texture->lastImageWrite));
    m_Layer.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_Layer.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.GetImageData());
    // Uploads the bytes just read under the row that the check above required, so no conversion is
    // needed.
    m_Layer.UploadTextureImage(texture->name, 2, -1, kRGBARow, 0, width, height, 0, pixels.GetImageData());
}
