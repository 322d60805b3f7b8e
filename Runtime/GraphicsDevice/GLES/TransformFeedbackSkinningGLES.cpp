/*
 * Skins vertices on the GPU by running them through a generated vertex shader and capturing its
 * outputs with transform feedback. A pose buffer packs each bone matrix into three rows and hands
 * them to one of three methods, which carry them as plain uniforms, a uniform buffer or a texture.
 * The shader text declares the bones to suit the method, so program and pose buffer must agree on
 * method kind and bone count. A method is used in the order Reserve, Commit, Bind, draw,
 * AfterDraw. Programs are cached in a table that DeleteAllTFSkinPrograms empties.
 */
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GLScopedTextureBinding.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
constexpr int32_t kBoneBufferUsage = 8;
constexpr int kBoneTextureDimension = 2;
constexpr int kBoneTextureRow = 25;
constexpr int kSkinVertexStage = 0;
constexpr int kSkinFragmentStage = 4;
constexpr uint32_t kBonesPerTexel = 4;
constexpr int kPointFilter = 0;
constexpr int kClampWrap = 1;

// A std::map keeps its elements in place, so pointers handed out by FindOrCreateTFSkinProgram
// survive later insertions, until the table is cleared.
std::map<uint64_t, TFSkinProgram> s_Programs;
uint32_t s_FragmentShader = 0;

// Relies on the ES levels being contiguous in the enum.
bool IsESLevel(uint32_t level)
{
    return level >= kGfxLevelES2 && level <= kGfxLevelES31AEP;
}

GLCallLayer& CurrentLayer()
{
    return *GetCurrentGLCallLayer();
}

// The colour is a constant; the shader exists because an ES program does not link without a
// fragment stage.
std::string FragmentShaderText(uint32_t level)
{
    const bool es = IsESLevel(level);
    std::string text = "#version ";
    text += es ? "300 es" : "150";
    text += "\n\n";
    if (es)
        text += "precision lowp float;\n";
    text += "out vec4 outcol;\n";
    text += "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return text;
}

// Resizes, with zeros in the elements that are new.
void ResizeZeroed(dynamic_array<float>& data, size_t count)
{
    const size_t old = data.size();
    data.resize_uninitialized(count);
    if (count > old)
        std::fill(data.begin() + old, data.end(), 0.0f);
}

std::string Location(int location)
{
    return "layout(location=" + std::to_string(location) + ")";
}

// The captured outputs in their buffer order.
std::vector<const char*> Varyings(uint32_t channelMask)
{
    // The order position, normal, tangent is the layout of the captured vertex; TFSkinOutputStride
    // has to add up the same channels.
    std::vector<const char*> names;
    if ((channelMask & GPUSkinningSource::kPosition) != 0)
        names.push_back("out_pos");
    if ((channelMask & GPUSkinningSource::kNormal) != 0)
        names.push_back("out_normal");
    if ((channelMask & GPUSkinningSource::kTangent) != 0)
        names.push_back("out_tangent");
    return names;
}
}

UniformTFMethod::UniformTFMethod() : TFMethod(kUniforms), m_Data(MemoryLabel::GfxDevice) {}

bool UniformTFMethod::Fits(uint32_t boneCount)
{
    // Four components make one vec4, ten vec4s are held back and a bone takes three. With 1024
    // components that is (256 - 10) / 3 = 82, and since the test is strict and counts come rounded
    // to eights, 80 bones fit and 88 do not.
    const int64_t limit = (static_cast<int64_t>(GetGraphicsCaps().gles.maxVertexUniformComponents) / 4 - 10) / 3;
    return static_cast<int64_t>(boneCount) < limit;
}

float* UniformTFMethod::Reserve(uint32_t count)
{
    // The array is sized exactly, not just grown, because Bind uploads all of it.
    ResizeZeroed(m_Data, count);
    return m_Data.data();
}

void UniformTFMethod::Bind(int32_t location)
{
    // glUniform4fv writes to the program in use, so the skinning program must be current by now.
    CurrentLayer().gl.glUniform4fv(location, static_cast<GLsizei>(m_Data.size() / 4), m_Data.data());
}

bool UniformTFMethod::Supports(uint32_t boneCount) const
{
    return Fits(boneCount);
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer == nullptr)
        return;
    // A buffer goes back to the pool unmapped, here as in Reserve.
    if (m_Mapped)
        m_Buffer->Unmap();
    m_Buffer->Release();
}

float* UniformBufferTFMethod::Reserve(uint32_t count)
{
    // The pool keeps the old buffer apart while the GPU may still read it.
    if (m_Buffer != nullptr)
    {
        if (m_Mapped)
            m_Buffer->Unmap();
        m_Buffer->Release();
    }
    m_Mapped = false;
    const auto bytes = static_cast<int32_t>(count * sizeof(float));
    m_Buffer = GetBufferManagerGLES().AcquireBuffer(bytes, kBoneBufferUsage, false);
    // The old contents are discarded, so the caller has to write each value the shader will read.
    // If mapping fails the result is null, Update stops there, and Commit would do nothing.
    void* data = m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    m_Mapped = data != nullptr;
    return static_cast<float*>(data);
}

void UniformBufferTFMethod::Commit()
{
    if (m_Buffer == nullptr || !m_Mapped)
        return;
    // GL does not allow a draw to read a buffer that is still mapped this way, so this has to come
    // before the draw.
    m_Buffer->Unmap();
    m_Mapped = false;
    m_Buffer->MarkUpdated();
}

void UniformBufferTFMethod::Bind(int32_t)
{
    // Binding point 0 is the one FindOrCreateTFSkinProgram assigns to MtxBlock; the location
    // argument is not needed.
    if (m_Buffer != nullptr)
        CurrentLayer().BindUniformBuffer(0, m_Buffer->GetGLBuffer());
}

void UniformBufferTFMethod::AfterDraw()
{
    // Tells the buffer that a draw has read it, which matters once Reserve gives it back to the
    // pool.
    if (m_Buffer != nullptr)
        m_Buffer->MarkUsedByGPU();
}

bool UniformBufferTFMethod::Supports(uint32_t boneCount) const
{
    return Fits(boneCount);
}

bool UniformBufferTFMethod::Fits(uint32_t boneCount)
{
    if (!GetGraphicsCaps().gles.useUniformBuffers)
        return false;
    const int64_t maxBlockBytes = CurrentLayer().GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
    // Whole bones per block: at 12 floats a bone takes 48 bytes, so a 16384-byte block holds 341,
    // which admits 336 bones but not 344.
    return maxBlockBytes / (TFMethod::kFloatsPerBone * 4) >= static_cast<int64_t>(boneCount);
}

TextureTFMethod::TextureTFMethod() : TFMethod(kTexture), m_Data(MemoryLabel::GfxDevice)
{
    for (uint32_t& texture : m_Textures)
        texture = CurrentLayer().GenTexture();
}

TextureTFMethod::~TextureTFMethod()
{
    // Without a current call layer there is nothing to delete the textures through, and the names
    // are just dropped.
    if (GLCallLayer* layer = GetCurrentGLCallLayer())
    {
        for (uint32_t& texture : m_Textures)
            layer->DeleteTexture(texture);
    }
}

float* TextureTFMethod::Reserve(uint32_t count)
{
    // The array only grows, so the bone count is kept apart to tell Commit how many rows are in
    // use.
    m_BoneCount = count / kFloatsPerBone;
    if (m_Data.size() < count)
        ResizeZeroed(m_Data, count);
    return m_Data.data();
}

void TextureTFMethod::Commit()
{
    GLCallLayer& layer = CurrentLayer();
    uint32_t& texture = m_Textures[m_Current];
    const auto height = static_cast<int32_t>(m_BoneCount);
    // A texture is replaced only when it is too short. Each one in the ring has its own recorded
    // height, so after the bone count rises they are enlarged one by one as their turn comes.
    if (m_Heights[m_Current] < height)
    {
        layer.DeleteTexture(texture);
        texture = layer.CreateTexture(kBoneTextureDimension, kBoneTextureRow, 1, 3, height, 1);
        m_Heights[m_Current] = height;
        // Each texel is a matrix row: sampled exactly, never blended with its neighbours (float
        // textures need not even be filterable). Unit 0 gets its earlier binding back.
        const int active = layer.GetActiveTextureUnit();
        layer.ActiveTexture(0);
        {
            GLScopedTextureBinding binding(layer, texture, kBoneTextureDimension);
            layer.SetTextureSampling(kBoneTextureDimension, kPointFilter, kClampWrap, 0, false, 1, 0.0f, 1);
        }
        layer.ActiveTexture(active);
    }
    // One row per bone, three texels wide, four floats of 4 bytes per texel: 8 bones make 8 * 3 *
    // 4 * 4 = 384 bytes.
    layer.UploadTextureSubImage(texture, kBoneTextureDimension, kBoneTextureRow, 0, 0, 0, 0, 3, height, 1,
                                height * 3 * kBonesPerTexel * 4, m_Data.data());
}

void TextureTFMethod::Bind(int32_t)
{
    GLCallLayer& layer = CurrentLayer();
    // Unit 0 is the value the program's bones sampler was set to at creation.
    layer.ActiveTexture(0);
    layer.BindTexture(m_Textures[m_Current], kBoneTextureDimension);
}

void TextureTFMethod::AfterDraw()
{
    CurrentLayer().BindTextureOnUnit(0, 0, kBoneTextureDimension);
    // Moves on to the next texture, so the following pose is not uploaded into the one this draw
    // may still be reading.
    m_Current = (m_Current + 1) % kTextureCount;
}

bool TextureTFMethod::Supports(uint32_t boneCount) const
{
    // Each bone takes one texture row, so the height limit is the bone limit.
    return static_cast<int64_t>(GetGraphicsCaps().maxTextureSize) >= static_cast<int64_t>(boneCount);
}

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer()
{
    KS_DELETE(m_Method, MemoryLabel::GfxDevice);
}

// Converts the matrices and passes them to the method in one go. The method is kept from call to
// call while it can hold the bones, even if the count drops far enough for an earlier choice to
// fit, so its kind depends on past updates as well as on the present count.
void TransformFeedbackSkinPoseBuffer::Update(const float* boneMatrices, uint32_t boneCount)
{
    // Rounds up to a multiple of 8, so 5 becomes 8 and 9 becomes 16; poses of similar size then
    // share a count, which is part of the program key.
    const uint32_t rounded = (boneCount + 7) / 8 * 8;
    if (rounded != m_BoneCount && m_Method != nullptr && !m_Method->Supports(rounded))
    {
        KS_DELETE(m_Method, MemoryLabel::GfxDevice);
        m_Method = nullptr;
    }
    m_BoneCount = rounded;
    if (m_Method == nullptr)
    {
        // Tried in a fixed order: uniforms, then a uniform buffer, with the texture as the last
        // resort.
        if (UniformTFMethod::Fits(rounded))
            m_Method = KS_NEW(UniformTFMethod, MemoryLabel::GfxDevice)();
        else if (UniformBufferTFMethod::Fits(rounded))
            m_Method = KS_NEW(UniformBufferTFMethod, MemoryLabel::GfxDevice)();
        else
            m_Method = KS_NEW(TextureTFMethod, MemoryLabel::GfxDevice)();
    }
    float* data = m_Method->Reserve(TFMethod::kFloatsPerBone * rounded);
    if (data == nullptr)
        return;
    // Only the real bones are written. The padding up to the rounded count gets no matrix here, so
    // vertices must not index it.
    for (uint32_t bone = 0; bone < boneCount; ++bone)
    {
        const float* matrix = boneMatrices + bone * 16;
        float* rows = data + bone * TFMethod::kFloatsPerBone;
        for (int row = 0; row < 3; ++row)
        {
            // Transposes a column-major 4x4 matrix and leaves out its fourth row. The translation
            // in elements 12, 13 and 14 ends up in rows[3], rows[7] and rows[11].
            for (int column = 0; column < 4; ++column)
                rows[row * 4 + column] = matrix[column * 4 + row];
        }
    }
    m_Method->Commit();
}

// Packs the arguments into separate bit ranges: mask in bits 0 to 15, bones per vertex from 16,
// method from 19, bone count from 25. Bones per vertex must stay below 8 and the method below 64
// or they run into the next range. For 8 bones, method 1, 4 per vertex and mask 3 the key is
// 268435456 + 524288 + 262144 + 3 = 269221891.
uint64_t TFSkinProgramKey(uint32_t boneCount, uint32_t methodKind, uint32_t bonesPerVertex, uint32_t channelMask)
{
    return static_cast<uint64_t>(boneCount) << 25 | static_cast<uint64_t>(methodKind) << 19 |
           static_cast<uint64_t>(bonesPerVertex) << 16 | (channelMask & 0xFFFFu);
}

// Builds the shader for one combination of the key's values. Bone counts per vertex other than 2
// and 4 are treated as a single bone with no weights. The names out_pos, out_normal, out_tangent,
// bones and MtxBlock are looked up again when the program is linked, so they must change in both
// places.
std::string TFSkinVertexShaderText(uint32_t level, uint32_t boneCount, uint32_t methodKind, uint32_t bonesPerVertex,
                                   uint32_t channelMask)
{
    const bool es = IsESLevel(level);
    const bool normal = (channelMask & GPUSkinningSource::kNormal) != 0;
    const bool tangent = (channelMask & GPUSkinningSource::kTangent) != 0;
    const char* precision = es ? " highp " : " ";
    std::string text = "#version ";
    text += es ? "300 es\n" : "150\n";
    text += "\n";
    // Desktop GLSL 1.50 has no layout(location) on vertex inputs by itself; ES 3.00 does.
    if (!es)
        text += "#extension GL_ARB_explicit_attrib_location : enable\n";
    text += "const int max_bone_count = " + std::to_string(boneCount) + ";\nconst";
    text += precision;
    text += "float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst";
    text += precision;
    // Half a row, so that lookups hit texel centres: with max_bone_count 8, bone 2 samples at 2/8
    // + 0.5/8 = 0.3125.
    text += "float half_texel = 0.5 * max_bone_count_inv; \n" + Location(0) + " in vec3 in_vertex;\n";
    if (normal)
        text += Location(2) + " in vec3 in_normal;\n";
    if (tangent)
        text += Location(3) + " in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        text += Location(4) + " in ivec2 in_boneIndices;\n" + Location(5) + " in vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        text += Location(4) + " in ivec4 in_boneIndices;\n" + Location(5) + " in vec4  in_boneWeights;\n";
    else
        text += Location(4) + " in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    if (methodKind == TFMethod::kUniformBuffer)
        text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (methodKind == TFMethod::kTexture)
        // ES vertex shaders sample at low precision unless told otherwise, which would round the bones.
        text += es ? "uniform highp sampler2D bones;\n" : "uniform sampler2D bones;\n";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n";
    text += "#define GET_MATRIX(idx) ";
    if (methodKind == TFMethod::kUniformBuffer)
    {
        text += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    }
    else if (methodKind == TFMethod::kTexture)
    {
        text += "mat4(";
        // The x values 0.166, 0.5 and 0.833 are the centres of the three texels in a row. Level 0
        // is named outright because a vertex shader has no derivatives to choose one.
        text += "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        text += "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        text += "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    }
    else
    {
        text += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    }
    // The bone's rows become the columns of the GLSL matrix, which is why the code below
    // multiplies with the vector on the left: each result component is then the vector's dot
    // product with one row.
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The matrices are blended first and the vertex is transformed once. The first influence
        // is always applied; later ones are looked up only when their weight is above zero.
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        text += "\tif(in_boneWeights[1] > 0.0)\n";
        text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            text += "\tif(in_boneWeights[2] > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            text += "\tif(in_boneWeights[3] > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    else
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w at 0 the translation drops out, and w stays 0 through the product, so normalizing the
    // vec4 gives the same result as normalizing xyz.
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
    {
        // The tangent's w is passed on unchanged; only its direction is skinned.
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    }
    text += "}\n";
    return text;
}

// Returns the cached program for these values or builds it. A failure returns null and caches
// nothing, so the next call tries again. The level is not part of the key, and the fragment shader
// is shared by all programs, so one level must be used until DeleteAllTFSkinPrograms.
const TFSkinProgram* FindOrCreateTFSkinProgram(GLCallLayer& layer, uint32_t level, uint32_t boneCount,
                                               uint32_t methodKind, uint32_t bonesPerVertex, uint32_t channelMask)
{
    const uint64_t key = TFSkinProgramKey(boneCount, methodKind, bonesPerVertex, channelMask);
    const auto found = s_Programs.find(key);
    if (found != s_Programs.end())
        return &found->second;

    if (s_FragmentShader == 0)
    {
        const std::string text = FragmentShaderText(level);
        uint32_t shader = layer.CompileShader(kSkinFragmentStage, text.c_str());
        if (!layer.CheckShader(shader))
        {
            PrintConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
            return nullptr;
        }
        s_FragmentShader = shader;
    }
    const std::string text = TFSkinVertexShaderText(level, boneCount, methodKind, bonesPerVertex, channelMask);
    TFSkinProgram entry;
    entry.vertexShader = layer.CompileShader(kSkinVertexStage, text.c_str());
    if (!layer.CheckShader(entry.vertexShader))
    {
        PrintConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    entry.program = layer.CreateProgram(entry.vertexShader, 0, 0, 0, s_FragmentShader);
    const std::vector<const char*> varyings = Varyings(channelMask);
    // The captured outputs take effect only at link time, so they are set before LinkProgram.
    layer.gl.glTransformFeedbackVaryings(entry.program, static_cast<GLsizei>(varyings.size()), varyings.data(),
                                         GL_INTERLEAVED_ATTRIBS);
    layer.LinkProgram(entry.program);
    if (!layer.CheckProgram(entry.program))
    {
        PrintConsole("ERROR: Unable to link Transform Feedback shader!\n");
        layer.DeleteShader(entry.vertexShader);
        return nullptr;
    }
    if (methodKind == TFMethod::kUniformBuffer)
    {
        // For this method the field holds a block index, not a uniform location.
        entry.bonesLocation = static_cast<int32_t>(layer.gl.glGetUniformBlockIndex(entry.program, "MtxBlock"));
        layer.gl.glUniformBlockBinding(entry.program, static_cast<GLuint>(entry.bonesLocation), 0);
    }
    else
    {
        entry.bonesLocation = layer.gl.glGetUniformLocation(entry.program, "bones");
        if (methodKind == TFMethod::kTexture)
        {
            // glUniform1i acts on the program in use. The program is left in use afterwards.
            layer.UseProgram(entry.program, false);
            layer.gl.glUniform1i(entry.bonesLocation, 0);
        }
    }
    return &s_Programs.emplace(key, entry).first->second;
}

size_t GetTFSkinProgramCount()
{
    return s_Programs.size();
}

// With a null layer the names are only forgotten, not deleted. Pointers returned by
// FindOrCreateTFSkinProgram are dead after this.
void DeleteAllTFSkinPrograms(GLCallLayer* layer)
{
    if (layer != nullptr)
    {
        layer->DeleteShader(s_FragmentShader);
        for (auto& [key, entry] : s_Programs)
        {
            layer->DeleteProgram(entry.program);
            layer->DeleteShader(entry.vertexShader);
        }
    }
    // Back to 0 so that the next program compiles a new fragment shader instead of attaching the
    // old name.
    s_FragmentShader = 0;
    s_Programs.clear();
}

// Keeps jobs of one program side by side, so that running the queue in order needs fewer program
// changes. Jobs of the same program keep the order they came in.
void InsertTFSkinJob(std::vector<TFSkinJob>& queue, const TFSkinJob& job)
{
    const auto last = std::find_if(queue.rbegin(), queue.rend(), [&job](const TFSkinJob& queued) {
        return queued.program.program == job.program.program;
    });
    // The base of a reverse iterator points just behind the element found: into A, A, B a new A
    // goes at index 2, giving A, A, A, B. A program not yet queued goes to the end.
    queue.insert(last == queue.rend() ? queue.end() : last.base(), job);
}

// Bytes per captured vertex, tightly interleaved: three floats each for position and normal, four
// for the tangent, so all three channels take 12 + 12 + 16 = 40.
uint32_t TFSkinOutputStride(uint32_t channelMask)
{
    uint32_t stride = 0;
    if ((channelMask & GPUSkinningSource::kPosition) != 0)
        stride += 12;
    if ((channelMask & GPUSkinningSource::kNormal) != 0)
        stride += 12;
    if ((channelMask & GPUSkinningSource::kTangent) != 0)
        stride += 16;
    return stride;
}
