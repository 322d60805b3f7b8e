#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace kestrum::test;
namespace
{
using CreatedTexture = KestrumEngine::Texture2D;

struct CreateCall
{
    CreatedTexture* self;
    int32_t width, height, format;
    bool mipChain, linear;
    void* nativeTexture;
};

class Texture2DCreationTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        m_Fakes.Add<void(CreatedTexture*, int32_t, int32_t, int32_t, bool, bool, void*)>(
            "KestrumEngine.Texture2D::Internal_Create",
            [this](CreatedTexture* self, int32_t width, int32_t height, int32_t format, bool mipChain, bool linear,
                   void* nativeTexture) {
                m_CreateCalls.push_back({self, width, height, format, mipChain, linear, nativeTexture});
            });
    }

    std::vector<CreateCall> m_CreateCalls;
    FakeNatives m_Fakes;
};

TEST_F(Texture2DCreationTest, TheConstructorsHandTheNewTwinAndTheirParametersToTheEngine)
{
    CreatedTexture* plain = CreatedTexture::New(8, 4);
    CreatedTexture* formatted = CreatedTexture::New(16, 2, 4, false);
    // The short constructor fills in format 5 and a mip chain. The long one must pass its own
    // values, and both differ from those defaults.
    const struct
    {
        CreatedTexture* self;
        int32_t width, height, format;
        bool mipChain;
    } expected[] = {{plain, 8, 4, 5, true}, {formatted, 16, 2, 4, false}};
    // Ends the test on a wrong count, since the loop indexes the recorded calls.
    ASSERT_EQ(m_CreateCalls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        const CreateCall& call = m_CreateCalls[i];
        EXPECT_EQ(call.self, expected[i].self);
        EXPECT_EQ(call.width, expected[i].width);
        EXPECT_EQ(call.height, expected[i].height);
        EXPECT_EQ(call.format, expected[i].format);
        EXPECT_EQ(call.mipChain, expected[i].mipChain);
        // Neither constructor takes these two values, so both must send false and null.
        EXPECT_FALSE(call.linear);
        EXPECT_EQ(call.nativeTexture, nullptr);
    }
}
}
