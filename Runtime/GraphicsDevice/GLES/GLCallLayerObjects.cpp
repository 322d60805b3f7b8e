// The call layer's GL objects: textures, samplers, renderbuffers and buffers.

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GLScopedTextureBinding.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
// Levels of a full mip chain of a texture whose largest side is the size.
int FullMipCount(int size)
{
    // Counts the halvings down to 1, rounding down: 16 gives 5 levels, 5 gives 3 (5, 2, 1), and a
    // size of 1 or less gives 1.
    int levels = 1;
    while (size > 1)
    {
        size /= 2;
        ++levels;
    }
    return levels;
}

// The smallest edge a mip of the row may have.
int SmallestBlockEdge(int row, const GLFormatRow& format, int dimension)
{
    if (row == 39 || row == 40 || row == 43 || row == 44)
        return 16;
    if (row == 41 || row == 42 || row == 45 || row == 46)
        return dimension == 2 ? 8 : 16;
    // An edge of 1 means there is no block limit, and AllocateTexture then keeps the whole mip
    // count.
    return (format.flags & kGLFormatETCBlock) != 0 ? 4 : 1;
}

bool IsCompressed(const GLFormatRow& format)
{
    return (format.flags & kGLFormatCompressed) != 0;
}

bool UsesStorage(const GLFormatRow& format)
{
    return (format.flags & kGLFormatImmutableStorage) != 0;
}
}

uint32_t GLCallLayer::GenTexture()
{
    // The name becomes a texture object only when it is first bound, and that bind fixes its
    // dimension for good.
    AssertOwningThread();
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    return texture;
}

// The level count that AllocateTexture returns is dropped here. A caller that needs to know how
// many levels were kept must generate the name and call AllocateTexture itself.
uint32_t GLCallLayer::CreateTexture(int dimension, int row, int mipCount, int width, int height, int depth)
{
    const uint32_t texture = GenTexture();
    AllocateTexture(texture, dimension, row, mipCount, width, height, depth);
    return texture;
}

// Gives the texture its storage and returns the number of levels kept, which can be lower than
// mipCount. Formats flagged for immutable storage get all levels in one call; the others get level
// 0 first. A texture that is already immutable is left untouched, and only the count is worked out
// again.
int GLCallLayer::AllocateTexture(uint32_t texture, int dimension, int row, int mipCount, int width, int height,
                                 int depth)
{
    AssertOwningThread();
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GLFormatRow& format = m_Tables.GetFormatRow(row);
    const uint32_t target = m_Tables.GetTextureTarget(dimension);
    KS_ASSERT(target != kGLNoValue && "a dimension without a GL target");
    // Block formats drop the levels smaller than a block: as many as an edge x edge (x depth)
    // texture has beyond its first.
    int levels = std::max(mipCount, 1);
    const int edge = SmallestBlockEdge(row, format, dimension);
    // For a 1024x1024 texture with 11 mips and an edge of 4, FullMipCount(4) is 3, so 11 - 3 + 1 =
    // 9 levels remain, 1024 down to 4. With an edge of 16 it is 7. A short chain could reach zero
    // or less (2 - 3 + 1 = 0), hence the lower bound of 1. For volumes a depth above the edge
    // takes its place.
    if (mipCount > 1 && edge > 1)
        levels = std::max(1, mipCount - FullMipCount(std::max(edge, dimension == 3 ? depth : 1)) + 1);

    // The GL calls below name only a target, so they need this texture bound there until the
    // function ends.
    const GLScopedTextureBinding binding(*this, texture, dimension);

    // Stays 0 when texture storage is missing, so such contexts always take the allocation path.
    // GL rejects a second allocation of an immutable texture, which is why that case skips the
    // whole block.
    GLint immutable = 0;
    if (gles.hasTextureStorage)
        gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    if (immutable == 0)
    {
        // GL's default minification filter expects mips, and a single-level texture would be
        // incomplete with it. The filter therefore follows the level count; SetTextureSampling can
        // replace it later.
        gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (gles.hasTextureBaseLevel)
            gl.glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
        // Levels are numbered from 0, so 9 levels end at 8. Without this limit GL would expect the
        // chain to go down to 1x1 and treat a trimmed one as incomplete.
        if (GetGraphicsCaps().hasTextureMaxLevel)
            gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
        // With hasTextureMaxLevelES2 the storage gets the untrimmed mipCount, while the max level
        // and the return value still use the trimmed count.
        const GLsizei storageLevels = gles.hasTextureMaxLevelES2 ? mipCount : levels;
        const bool es2 = IsGfxLevelES2(m_Level);
        // ES2 has no sized internal formats for glTexImage2D: its internal format must equal the
        // external one.
        const GLint imageFormat = static_cast<GLint>(es2 ? format.externalFormat : format.internalFormat);
        // The 2D storage call also serves cube maps, where the cube target allocates all six faces
        // at once. The glTexImage2D path has to go face by face.
        if (UsesStorage(format))
        {
            if (dimension == 3)
                gl.glTexStorage3D(target, storageLevels, format.internalFormat, width, height, depth);
            else
                gl.glTexStorage2D(target, storageLevels, format.internalFormat, width, height);
        }
        else if (IsCompressed(format))
        {
            // Compressed volumes are only made through storage.
            if (dimension == 4)
            {
                for (GLenum face = 0; face < 6; ++face)
                    gl.glCompressedTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, format.internalFormat, width,
                                              height, 0, 0, nullptr);
            }
            else if (dimension == 2)
                gl.glCompressedTexImage2D(target, 0, format.internalFormat, width, height, 0, 0, nullptr);
        }
        else
        {
            if (dimension == 3)
                gl.glTexImage3D(target, 0, imageFormat, width, height, depth, 0, format.externalFormat, format.type,
                                nullptr);
            else if (dimension == 4)
            {
                // The six face targets are consecutive enum values, so adding the face index to
                // the positive X target reaches each of them.
                for (GLenum face = 0; face < 6; ++face)
                    gl.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, imageFormat, width, height, 0,
                                    format.externalFormat, format.type, nullptr);
            }
            else
                gl.glTexImage2D(target, 0, imageFormat, width, height, 0, format.externalFormat, format.type, nullptr);
            // Only level 0 has been specified so far; generating mipmaps makes GL allocate the
            // smaller levels too. Their contents mean nothing until they are uploaded.
            if (levels > 1)
                gl.glGenerateMipmap(target);
        }
    }
    return levels;
}

// Works on the texture currently bound to the dimension's target: it neither creates nor binds
// one, so the caller must do both first. The tile size is written even on failure, so the caller
// can report or round to it, but sparseLevels is written only on success.
bool GLCallLayer::CreateSparseTexture(int dimension, int row, int levels, int width, int height, int* tileWidth,
                                      int* tileHeight, int* sparseLevels)
{
    AssertOwningThread();
    const GLFormatRow& format = m_Tables.GetFormatRow(row);
    const uint32_t target = m_Tables.GetTextureTarget(dimension);
    GLint pageWidth = 0;
    GLint pageHeight = 0;
    // Without this query both page sizes stay 0, and any texture with a nonzero side is then
    // refused below.
    if (gl.glGetInternalformativ != nullptr)
    {
        gl.glGetInternalformativ(target, format.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_ARB, 1, &pageWidth);
        gl.glGetInternalformativ(target, format.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_ARB, 1, &pageHeight);
    }
    *tileWidth = pageWidth;
    *tileHeight = pageHeight;
    // A page size of -1 takes any size; 0 only the size 0.
    auto fits = [](int size, int page) { return page == -1 || (page == 0 ? size == 0 : size % page == 0); };
    // With 128x128 pages a 256x256 texture passes, while a width of 300 fails because 300 % 128
    // leaves 44.
    if (!fits(width, pageWidth) || !fits(height, pageHeight))
    {
        ErrorStringF("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is %ix%i; "
                     "trying to create texture of size %ix%i",
                     pageWidth, pageHeight, width, height);
        return false;
    }
    // The sparse flag must be set before the storage call, since the layout of the texture is
    // fixed once its storage exists.
    gl.glTexParameteri(target, GL_TEXTURE_SPARSE_ARB, GL_TRUE);
    gl.glTexStorage2D(target, levels, format.internalFormat, width, height);
    GLint sparse = 0;
    gl.glGetTexParameteriv(target, GL_NUM_SPARSE_LEVELS_ARB, &sparse);
    *sparseLevels = sparse;
    // Levels from the sparse count onward are too small for whole pages and share one mip tail.
    // Committing the first of them gives memory to the entire tail. With a 2048 wide texture and 4
    // sparse levels, that is level 4, 2048 >> 4 = 128 wide; the bound of 1 keeps a narrow side
    // from shifting to zero.
    if (levels > sparse && gl.glTexPageCommitment != nullptr)
        gl.glTexPageCommitment(target, sparse, 0, 0, 0, std::max(width >> sparse, 1), std::max(height >> sparse, 1), 1,
                               GL_TRUE);
    return true;
}

// Changes the texture currently bound to the dimension's target and does nothing if the entry
// point is null. GL wants the region aligned to the tile size from CreateSparseTexture, except
// where it ends at the level's edge.
void GLCallLayer::CommitTexturePages(int dimension, int level, int x, int y, int z, int width, int height, int depth,
                                     bool commit)
{
    AssertOwningThread();
    if (gl.glTexPageCommitment != nullptr)
        gl.glTexPageCommitment(m_Tables.GetTextureTarget(dimension), level, x, y, z, width, height, depth,
                               commit ? GL_TRUE : GL_FALSE);
}

// Fills one whole level. The meaning of depthOrImageSize depends on the format: for compressed
// data it is the byte count, for an uncompressed volume the depth, and otherwise it is ignored. A
// negative cubeFace selects the dimension's own target, while 0 to 5 pick a face.
void GLCallLayer::UploadTextureImage(uint32_t texture, int dimension, int cubeFace, int row, int level, int width,
                                     int height, int depthOrImageSize, const void* data)
{
    AssertOwningThread();
    const GLFormatRow& format = m_Tables.GetFormatRow(row);
    const GLScopedTextureBinding binding(*this, texture, dimension);
    const uint32_t target = cubeFace >= 0 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(cubeFace)
                                          : m_Tables.GetTextureTarget(dimension);
    const bool es2 = IsGfxLevelES2(m_Level);
    const GLint imageFormat = static_cast<GLint>(es2 ? format.externalFormat : format.internalFormat);
    // Immutable levels can only be filled, not specified again, so these formats use the sub-image
    // calls and need AllocateTexture to have run. The other branches define the level as they
    // upload it.
    if (UsesStorage(format))
    {
        if (IsCompressed(format))
            gl.glCompressedTexSubImage2D(target, level, 0, 0, width, height, format.internalFormat, depthOrImageSize,
                                         data);
        else if (dimension == 3)
            gl.glTexSubImage3D(target, level, 0, 0, 0, width, height, depthOrImageSize, format.externalFormat,
                               format.type, data);
        else
            gl.glTexSubImage2D(target, level, 0, 0, width, height, format.externalFormat, format.type, data);
    }
    else if (IsCompressed(format))
        gl.glCompressedTexImage2D(target, level, format.internalFormat, width, height, 0, depthOrImageSize, data);
    else if (dimension == 3)
        gl.glTexImage3D(target, level, imageFormat, width, height, depthOrImageSize, 0, format.externalFormat,
                        format.type, data);
    else
        gl.glTexImage2D(target, level, imageFormat, width, height, 0, format.externalFormat, format.type, data);
}

// Replaces part of a level that must already exist. The imageSize argument is read only for
// compressed formats, and z and depth only for uncompressed volumes. For compressed formats GL
// also expects the region to respect block boundaries.
void GLCallLayer::UploadTextureSubImage(uint32_t texture, int dimension, int row, int level, int x, int y, int z,
                                        int width, int height, int depth, int imageSize, const void* data)
{
    AssertOwningThread();
    const GLFormatRow& format = m_Tables.GetFormatRow(row);
    const GLScopedTextureBinding binding(*this, texture, dimension);
    const uint32_t target = m_Tables.GetTextureTarget(dimension);
    if (IsCompressed(format))
        gl.glCompressedTexSubImage2D(target, level, x, y, width, height, format.internalFormat, imageSize, data);
    else if (dimension == 3)
        gl.glTexSubImage3D(target, level, x, y, z, width, height, depth, format.externalFormat, format.type, data);
    else
        gl.glTexSubImage2D(target, level, x, y, width, height, format.externalFormat, format.type, data);
}

// Rebuilds the smaller levels from the base level, so it must run after the base level's upload
// and overwrites mips uploaded by hand.
void GLCallLayer::GenerateMipmaps(uint32_t texture, int dimension)
{
    AssertOwningThread();
    const GLScopedTextureBinding binding(*this, texture, dimension);
    gl.glGenerateMipmap(m_Tables.GetTextureTarget(dimension));
}

// Sets state on the texture currently bound to the dimension's target, so the caller binds it
// first. Settings whose capability is missing are skipped, because their enums would raise GL
// errors.
void GLCallLayer::SetTextureSampling(int dimension, int filter, int wrap, int anisotropy, bool hasMips, int compareKind,
                                     float lodBias, int decodeKind)
{
    AssertOwningThread();
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const uint32_t target = m_Tables.GetTextureTarget(dimension);
    const GLint wrapMode = static_cast<GLint>(GLESConstantTables::WrapMode(wrap));
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, wrapMode);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER,
                       static_cast<GLint>(GLESConstantTables::MagnificationFilter(filter)));
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                       static_cast<GLint>(GLESConstantTables::MinificationFilter(filter, hasMips)));
    // A request of 16 on hardware with a maximum of 8 sets 8. Zero or less leaves the texture's
    // present value alone rather than resetting it.
    if (anisotropy > 0 && caps.hasAnisotropicFiltering)
        gl.glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                           static_cast<GLfloat>(std::min(caps.maxAnisotropy, anisotropy)));
    if (caps.hasTextureLodBias)
        gl.glTexParameterf(target, GL_TEXTURE_LOD_BIAS, lodBias);
    // Kind 0 turns comparison on and passes when the reference is at most the stored depth; kind 1
    // turns it off. Any other value keeps what the texture has, and decodeKind below follows the
    // same pattern.
    if (caps.hasDepthCompareSampling && (compareKind == 0 || compareKind == 1))
    {
        gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, compareKind == 0 ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        if (compareKind == 0)
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    if (caps.gles.hasTextureSRGBDecode && (decodeKind == 0 || decodeKind == 1))
        gl.glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, decodeKind == 0 ? GL_DECODE_EXT : GL_SKIP_DECODE_EXT);
}

void GLCallLayer::SetTextureSwizzle(int dimension, int swizzle)
{
    AssertOwningThread();
    const uint32_t* sources = GLESConstantTables::Swizzle(swizzle);
    // A swizzle without a table entry leaves the bound texture's channels as they are.
    if (sources == nullptr)
        return;
    const uint32_t target = m_Tables.GetTextureTarget(dimension);
    const GLenum channels[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    // The channels are set one at a time because ES lacks the combined RGBA swizzle parameter.
    for (int i = 0; i < 4; ++i)
        gl.glTexParameteri(target, channels[i], static_cast<GLint>(sources[i]));
}

// Clears the texture from the cached units before deleting it. GL may hand out the same name
// again, and a stale cache entry would then pass for a binding of the new texture. The caller's
// variable becomes kInvalid, so a repeated call returns early.
void GLCallLayer::DeleteTexture(uint32_t& texture)
{
    AssertOwningThread();
    if (texture == 0 || texture == kInvalid)
        return;
    const int previousUnit = m_ActiveTextureUnit;
    // Capabilities may report more units than the cache has entries, so the smaller count bounds
    // the loop.
    const int bindings = std::min(GetGraphicsCaps().maxTextureBindings, static_cast<int32_t>(kTextureUnitCount));
    for (int unit = 0; unit < bindings; ++unit)
    {
        if (m_TextureUnits[unit].texture == texture)
            BindTextureOnUnit(unit, 0, static_cast<int>(m_TextureUnits[unit].dimension));
    }
    // Unbinding can move the active unit, so the earlier one is selected again. An invalid cache
    // forces the GL call even if the numbers agree, and a negative unit means there is none to
    // return to.
    if (previousUnit >= 0 && (m_ActiveTextureUnit != previousUnit || !m_CacheValid))
    {
        m_ActiveTextureUnit = previousUnit;
        gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(previousUnit));
    }
    gl.glDeleteTextures(1, &texture);
    texture = kInvalid;
}

// Unlike SetTextureSampling, this addresses the sampler by name, so no binding is needed or
// changed.
uint32_t GLCallLayer::CreateSampler(int filter, int wrap, int anisotropy)
{
    AssertOwningThread();
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GLuint sampler = 0;
    gl.glGenSamplers(1, &sampler);
    const GLint wrapMode = static_cast<GLint>(GLESConstantTables::WrapMode(wrap));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapMode);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrapMode);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                           static_cast<GLint>(GLESConstantTables::MagnificationFilter(filter)));
    // Without mips only nearest and linear exist.
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                           static_cast<GLint>(GLESConstantTables::MinificationFilter(std::min(filter, 1), false)));
    // The same clamp as for textures: zero or less keeps the default of a new sampler.
    if (anisotropy > 0 && caps.hasAnisotropicFiltering)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisotropy, anisotropy));
    return sampler;
}

void GLCallLayer::DeleteSampler(uint32_t& sampler)
{
    AssertOwningThread();
    if (sampler == 0 || sampler == kInvalid)
        return;
    // GL detaches a deleted sampler from the current context's units by itself, so only the cache
    // needs changing. Every unit is checked because one sampler can serve several.
    for (TextureUnit& unit : m_TextureUnits)
    {
        if (unit.sampler == sampler)
            unit.sampler = kInvalid;
    }
    gl.glDeleteSamplers(1, &sampler);
    sampler = kInvalid;
}

uint32_t GLCallLayer::CreateRenderbuffer(int samples, int row, int width, int height)
{
    AssertOwningThread();
    const GLFormatRow& format = m_Tables.GetFormatRow(row);
    GLuint renderbuffer = 0;
    gl.glGenRenderbuffers(1, &renderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // If multisampling is unavailable the request quietly falls back to one sample, so the result
    // may have fewer samples than asked for. Other attachments of the same framebuffer have to
    // match what was really created.
    if (samples > 1 && GetGraphicsCaps().hasMultisampling && gl.glRenderbufferStorageMultisample != nullptr)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format.internalFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, format.internalFormat, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

void GLCallLayer::DeleteRenderbuffer(uint32_t& renderbuffer)
{
    AssertOwningThread();
    if (renderbuffer == 0 || renderbuffer == kInvalid)
        return;
    // This layer keeps no renderbuffer cache here: creation and deletion both leave the binding at
    // 0.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = kInvalid;
}

uint32_t GLCallLayer::CreateBuffer(int kind, uint64_t size, const void* data, uint32_t usage)
{
    AssertOwningThread();
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    // A null data pointer reserves the size with undefined contents; the bind inside BufferData is
    // what turns the new name into a buffer object.
    BufferData(buffer, kind, size, data, usage);
    return buffer;
}

// Replaces the buffer's entire store, so its old size and contents are gone. Use BufferSubData to
// change a part and keep the rest.
void GLCallLayer::BufferData(uint32_t buffer, int kind, uint64_t size, const void* data, uint32_t usage)
{
    const uint32_t target = BindBuffer(buffer, kind);
    gl.glBufferData(target, static_cast<GLsizeiptr>(size), data, usage);
    if (GetGraphicsCaps().gles.unbindAfterBufferOps)
        UnbindBuffer(kind);
}

// The range must lie inside the store made by BufferData; this call never grows it.
void GLCallLayer::BufferSubData(uint32_t buffer, int kind, uint64_t offset, uint64_t size, const void* data)
{
    const uint32_t target = BindBuffer(buffer, kind);
    gl.glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    if (GetGraphicsCaps().gles.unbindAfterBufferOps)
        UnbindBuffer(kind);
}

void* GLCallLayer::MapBufferRange(uint32_t buffer, int kind, uint64_t offset, uint64_t length, uint32_t access)
{
    const uint32_t target = BindBuffer(buffer, kind);
    void* mapped = gl.glMapBufferRange(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length), access);
    // A mapping belongs to the buffer object, not to the binding, so the pointer stays usable
    // after the unbind. It is null if GL refused the mapping.
    if (GetGraphicsCaps().gles.unbindAfterBufferOps)
        UnbindBuffer(kind);
    return mapped;
}

// The pointer from MapBufferRange must not be used after this call.
void GLCallLayer::UnmapBuffer(uint32_t buffer, int kind)
{
    const uint32_t target = BindBuffer(buffer, kind);
    gl.glUnmapBuffer(target);
    if (GetGraphicsCaps().gles.unbindAfterBufferOps)
        UnbindBuffer(kind);
}

// The offset counts from the start of the mapped range, not of the buffer: with a mapping at byte
// 256, an offset of 64 flushes from byte 320. GL accepts this only for mappings made with the
// explicit flush bit.
void GLCallLayer::FlushMappedBufferRange(uint32_t buffer, int kind, uint64_t offset, uint64_t length)
{
    const uint32_t target = BindBuffer(buffer, kind);
    gl.glFlushMappedBufferRange(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length));
    if (GetGraphicsCaps().gles.unbindAfterBufferOps)
        UnbindBuffer(kind);
}

// Uses the two copy targets, so the vertex and index bindings stay as they are. Source and
// destination may be the same buffer if the ranges do not overlap.
void GLCallLayer::CopyBufferSubData(uint32_t source, uint32_t destination, uint64_t sourceOffset,
                                    uint64_t destinationOffset, uint64_t size)
{
    AssertOwningThread();
    BindBuffer(destination, kGLBufferCopyWrite);
    // The bind is skipped only when a valid cache already holds the source; this is the kind of
    // check that a stale name would mislead.
    if (m_Buffers[kGLBufferCopyRead] != source || !m_CacheValid)
    {
        m_Buffers[kGLBufferCopyRead] = source;
        gl.glBindBuffer(GL_COPY_READ_BUFFER, source);
    }
    gl.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(sourceOffset),
                           static_cast<GLintptr>(destinationOffset), static_cast<GLsizeiptr>(size));
}

void GLCallLayer::ClearBuffer(uint32_t buffer, int kind, uint64_t size)
{
    ClearBufferRange(buffer, kind, 0, size);
}

// Uses the GL clear when present and otherwise maps the range and writes zeros. With neither
// capability the buffer keeps its contents, and the caller is not told.
void GLCallLayer::ClearBufferRange(uint32_t buffer, int kind, uint64_t offset, uint64_t length)
{
    AssertOwningThread();
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const uint32_t zero = 0;
    if (gles.hasClearBufferData)
    {
        const uint32_t target = BindBuffer(buffer, kind);
        // Clearing as R32UI works in 4-byte units, so GL requires the offset and length to be
        // multiples of 4.
        gl.glClearBufferSubData(target, GL_R32UI, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length),
                                GL_RED, GL_UNSIGNED_INT, &zero);
    }
    else if (gles.hasMapBufferRange)
    {
        void* mapped = MapBufferRange(buffer, kind, offset, length, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        // A failed mapping leaves nothing to unmap.
        if (mapped == nullptr)
            return;
        // Whole 32-bit words only.
        memset(mapped, 0, static_cast<size_t>(length / 4 * 4));
        UnmapBuffer(buffer, kind);
    }
}

// Drops the buffer from every binding point listed here, in both cache and GL. The buffer must not
// be 0, which would match each empty slot; DeleteBuffer filters that out.
void GLCallLayer::UnbindBufferEverywhere(uint32_t buffer)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& gles = caps.gles;
    struct Binding
    {
        int kind;
        GLenum target;
        // False when the context lacks the target, whose enum GL would reject.
        bool present;
    };
    const Binding bindings[] = {
        {kGLBufferArray, GL_ARRAY_BUFFER, true},
        {kGLBufferElementArray, GL_ELEMENT_ARRAY_BUFFER, true},
        {kGLBufferQuery, GL_QUERY_BUFFER, gles.hasQueryBufferObject},
        {kGLBufferParameter, GL_PARAMETER_BUFFER_ARB, gles.hasIndirectParameters},
        {kGLBufferCopyRead, GL_COPY_READ_BUFFER, gles.hasCopyBuffer},
        {kGLBufferCopyWrite, GL_COPY_WRITE_BUFFER, gles.hasCopyBuffer},
        {kGLBufferDispatchIndirect, GL_DISPATCH_INDIRECT_BUFFER, caps.hasComputeShaders},
        {kGLBufferDrawIndirect, GL_DRAW_INDIRECT_BUFFER, gles.hasDrawIndirect},
    };
    for (const Binding& binding : bindings)
    {
        if (!binding.present || m_Buffers[binding.kind] != buffer)
            continue;
        m_Buffers[binding.kind] = 0;
        gl.glBindBuffer(binding.target, 0);
        if (binding.kind == kGLBufferElementArray)
            MarkMatricesDirty();
    }
    // Indexed targets have one cache entry per slot. The loop runs to the end because a buffer can
    // sit in several slots, and only matching slots cause a GL call.
    auto unbindBases = [this, buffer](GLenum target, uint32_t* cache, int count) {
        for (int i = 0; i < count; ++i)
        {
            if (cache[i] != buffer)
                continue;
            cache[i] = 0;
            gl.glBindBufferBase(target, static_cast<GLuint>(i), 0);
        }
    };
    unbindBases(GL_UNIFORM_BUFFER, m_UniformBuffers, kUniformBufferBindings);
    unbindBases(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, kTransformFeedbackBindings);
    unbindBases(GL_SHADER_STORAGE_BUFFER, m_ShaderStorageBuffers, kShaderStorageBindings);
    unbindBases(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, kAtomicCounterBindings);
}

void GLCallLayer::DeleteBuffer(uint32_t& buffer)
{
    AssertOwningThread();
    if (buffer == 0 || buffer == kInvalid)
        return;
    // Unbinding comes first because GL can reuse names: if 7 is deleted and then generated again,
    // a cache still holding 7 would make CopyBufferSubData skip a bind it needs.
    UnbindBufferEverywhere(buffer);
    gl.glDeleteBuffers(1, &buffer);
    buffer = kInvalid;
}
