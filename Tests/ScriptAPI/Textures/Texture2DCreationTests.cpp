#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;
using KestrumEngine::Texture2D;

namespace
{
struct CreateCall
{
    Texture2D* self;
    int32_t width, height, format;
    bool mipChain, linear;
    void* nativeTexture;
};
std::vector<CreateCall> s_CreateCalls;

void RecordCreate(Texture2D* self, int32_t width, int32_t height, int32_t format, bool mipChain, bool linear,
                  void* nativeTexture)
{
    s_CreateCalls.push_back({self, width, height, format, mipChain, linear, nativeTexture});
}

class Texture2DCreationTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        RegisterTestNatives({{"KestrumEngine.Texture2D::Internal_Create", &RecordCreate}});
        s_CreateCalls.clear();
    }
};

TEST_F(Texture2DCreationTest, TheConstructorsHandTheNewTwinAndTheirParametersToTheEngine)
{
    Texture2D* plain = Texture2D::New(8, 4);
    Texture2D* formatted = Texture2D::New(16, 2, 4, false);
    ASSERT_EQ(s_CreateCalls.size(), 2u);
    const CreateCall& first = s_CreateCalls[0];
    EXPECT_EQ(first.self, plain);
    EXPECT_EQ(first.width, 8);
    EXPECT_EQ(first.height, 4);
    EXPECT_EQ(first.format, 5);
    EXPECT_TRUE(first.mipChain);
    EXPECT_FALSE(first.linear);
    EXPECT_EQ(first.nativeTexture, nullptr);
    const CreateCall& second = s_CreateCalls[1];
    EXPECT_EQ(second.self, formatted);
    EXPECT_EQ(second.width, 16);
    EXPECT_EQ(second.height, 2);
    EXPECT_EQ(second.format, 4);
    EXPECT_FALSE(second.mipChain);
    EXPECT_FALSE(second.linear);
    EXPECT_EQ(second.nativeTexture, nullptr);
}
}
