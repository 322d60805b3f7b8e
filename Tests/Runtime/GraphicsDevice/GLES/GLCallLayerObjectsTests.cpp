#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
std::vector<GLCall> CallsNamed(const ScriptedGL& driver, const std::string& name)
{
    std::vector<GLCall> calls;
    for (const GLCall& call : driver.Calls())
    {
        if (call.name == name)
            calls.push_back(call);
    }
    return calls;
}

TEST(GLCallLayerObjectsTest, BlockFormatsAllocateNoLevelSmallerThanABlock)
{
    struct Case
    {
        const char* name;
        ScriptedGLProfile profile;
        uint32_t level;
        int row;
        int mips;
        int size;
        int allocated;
    };
    const Case cases[] = {
        {"PVRTC 4 bpp", PowerVRES2Profile(), kGfxLevelES2, 41, 7, 64, 4},
        {"PVRTC 2 bpp", PowerVRES2Profile(), kGfxLevelES2, 39, 7, 64, 3},
        {"ETC2", MaliES3Profile(), kGfxLevelES3, 51, 5, 16, 3},
        {"RGBA", MaliES3Profile(), kGfxLevelES3, 3, 5, 16, 5},
        {"one level asked", MaliES3Profile(), kGfxLevelES3, 51, 1, 16, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedLayer scripted(c.profile, c.level);
        GLContextDefaults context;
        scripted.Layer().ResetState(context);
        const uint32_t texture = scripted.Layer().GenTexture();
        scripted.Driver().ClearCalls();
        EXPECT_EQ(scripted.Layer().AllocateTexture(texture, 2, c.row, c.mips, c.size, c.size, 1), c.allocated);
        const std::vector<GLCall> maxLevel = CallsNamed(scripted.Driver(), "glTexParameteri");
        bool found = false;
        for (const GLCall& call : maxLevel)
            found |= call.arguments[1] == GL_TEXTURE_MAX_LEVEL && call.arguments[2] == c.allocated - 1;
        EXPECT_TRUE(found) << "the last level is the last allocated one";
        EXPECT_EQ(scripted.Layer().GetBoundTexture(0), 0u) << "the unit's binding is restored";
    }
}

TEST(GLCallLayerObjectsTest, OnES2TheImageFormatArgumentIsTheUnsizedFormat)
{
    ScriptedLayer scripted(AdrenoES2Profile(), kGfxLevelES2);
    GLContextDefaults context;
    scripted.Layer().ResetState(context);
    scripted.Driver().ClearCalls();
    scripted.Layer().CreateTexture(2, 3, 1, 32, 16, 1);
    const std::vector<GLCall> images = CallsNamed(scripted.Driver(), "glTexImage2D");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].arguments[2], double(GL_RGBA));
    EXPECT_EQ(images[0].arguments[6], double(GL_RGBA));
    EXPECT_EQ(scripted.Driver().Count("glTexStorage2D"), 0u);

    ScriptedLayer es3(MaliES3Profile(), kGfxLevelES3);
    es3.Layer().ResetState(context);
    es3.Driver().ClearCalls();
    es3.Layer().CreateTexture(4, 3, 3, 32, 32, 1);
    const std::vector<GLCall> storage = CallsNamed(es3.Driver(), "glTexStorage2D");
    ASSERT_EQ(storage.size(), 1u);
    EXPECT_EQ(storage[0].arguments, (std::vector<double>{GL_TEXTURE_CUBE_MAP, 3, GL_RGBA8, 32, 32}));
}

TEST(GLCallLayerObjectsTest, DeletingATextureUnbindsItEverywhereAndKeepsTheActiveUnit)
{
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    GLCallLayer& layer = scripted.Layer();
    GLContextDefaults context;
    layer.ResetState(context);
    uint32_t texture = layer.GenTexture();
    const uint32_t other = layer.GenTexture();
    layer.BindTextureOnUnit(0, texture, 2);
    layer.BindTextureOnUnit(3, texture, 4);
    layer.BindTextureOnUnit(5, other, 2);
    scripted.Driver().ClearCalls();
    layer.DeleteTexture(texture);
    const std::vector<GLCall> expected = {
        Call("glActiveTexture", {GL_TEXTURE0}), Call("glBindTexture", {GL_TEXTURE_2D, 0}),
        Call("glActiveTexture", {GL_TEXTURE3}), Call("glBindTexture", {GL_TEXTURE_CUBE_MAP, 0}),
        Call("glActiveTexture", {GL_TEXTURE5}), Call("glDeleteTextures", {1})};
    ASSERT_EQ(scripted.Driver().Calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(scripted.Driver().Calls()[i].name, expected[i].name);
        for (size_t k = 0; k < expected[i].arguments.size(); ++k)
            EXPECT_EQ(scripted.Driver().Calls()[i].arguments[k], expected[i].arguments[k]) << i;
    }
    EXPECT_EQ(texture, GLCallLayer::kInvalid);
    EXPECT_EQ(layer.GetActiveTextureUnit(), 5);
    EXPECT_EQ(layer.GetBoundTexture(5), other);
    uint32_t none = 0;
    layer.DeleteTexture(none);
    layer.DeleteTexture(texture);
    EXPECT_EQ(scripted.Driver().Count("glDeleteTextures"), 1u) << "names 0 and -1 are never deleted";
}

TEST(GLCallLayerObjectsTest, DeletingABufferUnbindsItFromEveryBindingFirst)
{
    ScriptedLayer scripted(TegraES31Profile(), kGfxLevelES31AEP);
    GLCallLayer& layer = scripted.Layer();
    GLContextDefaults context;
    layer.ResetState(context);
    uint32_t buffer = layer.CreateBuffer(kGLBufferUniform, 64, nullptr, GL_DYNAMIC_DRAW);
    layer.BindUniformBuffer(7, buffer);
    layer.BindShaderStorageBuffer(2, buffer);
    scripted.Driver().ClearCalls();
    layer.DeleteBuffer(buffer);
    const std::vector<GLCall>& calls = scripted.Driver().Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3], Call("glBindBufferBase", {GL_UNIFORM_BUFFER, 7, 0}));
    EXPECT_EQ(calls[calls.size() - 2], Call("glBindBufferBase", {GL_SHADER_STORAGE_BUFFER, 2, 0}));
    EXPECT_EQ(calls.back().name, "glDeleteBuffers");
    EXPECT_EQ(buffer, GLCallLayer::kInvalid);
}

TEST(GLCallLayerObjectsTest, SparseTexturesMustBeTileMultiples)
{
    ScriptedGLProfile profile = NvidiaGL43Profile();
    profile.virtualPageSize[0] = 256;
    profile.virtualPageSize[1] = 256;
    profile.sparseLevels = 3;
    profile.extensions.push_back("GL_ARB_sparse_texture");
    profile.exported.insert("glTexPageCommitmentARB");
    ScriptedLayer scripted(profile, kGfxLevelCore45);
    EXPECT_TRUE(scripted.Caps().hasSparseTextures);
    GLContextDefaults context;
    scripted.Layer().ResetState(context);
    scripted.Driver().ClearCalls();
    int tileWidth = 0;
    int tileHeight = 0;
    int sparseLevels = 0;
    {
        LogEntryRecorder log;
        EXPECT_FALSE(scripted.Layer().CreateSparseTexture(2, 3, 1, 1000, 1024, &tileWidth, &tileHeight, &sparseLevels));
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message,
                  "Sparse textures on OpenGL must be multiple of tile size. Tile size for this "
                  "format is 256x256; trying to create texture of size 1000x1024");
        EXPECT_EQ(scripted.Driver().Count("glTexStorage2D"), 0u);
    }
    EXPECT_TRUE(scripted.Layer().CreateSparseTexture(2, 3, 5, 1024, 512, &tileWidth, &tileHeight, &sparseLevels));
    EXPECT_EQ(tileWidth, 256);
    EXPECT_EQ(sparseLevels, 3);
    const std::vector<GLCall> commits = CallsNamed(scripted.Driver(), "glTexPageCommitment");
    ASSERT_EQ(commits.size(), 1u) << "the mip tail is committed whole";
    EXPECT_EQ(commits[0].arguments, (std::vector<double>{GL_TEXTURE_2D, 3, 0, 0, 0, 128, 64, 1, GL_TRUE}));
}

TEST(GLCallLayerObjectsTest, RenderbuffersSamplersAndBufferClears)
{
    ScriptedLayer scripted(MaliES3Profile(), kGfxLevelES3);
    GLCallLayer& layer = scripted.Layer();
    GLContextDefaults context;
    layer.ResetState(context);
    scripted.Driver().ClearCalls();
    uint32_t renderbuffer = layer.CreateRenderbuffer(4, 30, 64, 32);
    EXPECT_EQ(CallsNamed(scripted.Driver(), "glRenderbufferStorageMultisample")[0].arguments,
              (std::vector<double>{GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, 64, 32}));
    layer.DeleteRenderbuffer(renderbuffer);
    EXPECT_EQ(renderbuffer, GLCallLayer::kInvalid);

    uint32_t sampler = layer.CreateSampler(2, 1, 8);
    const std::vector<GLCall> parameters = CallsNamed(scripted.Driver(), "glSamplerParameteri");
    EXPECT_EQ(parameters.back().arguments, (std::vector<double>{double(sampler), GL_TEXTURE_MAX_ANISOTROPY_EXT, 8}));
    layer.DeleteSampler(sampler);

    scripted.Driver().ClearCalls();
    const uint32_t buffer = layer.CreateBuffer(kGLBufferArray, 64, nullptr, GL_STATIC_DRAW);
    layer.ClearBufferRange(buffer, kGLBufferArray, 0, 64);
    EXPECT_EQ(scripted.Driver().Count("glMapBufferRange"), 1u) << "no clear call on this level: mapped and zeroed";
    EXPECT_EQ(scripted.Driver().Count("glUnmapBuffer"), 1u);
}
}
