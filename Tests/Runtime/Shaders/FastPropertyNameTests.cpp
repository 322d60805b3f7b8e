/*
 * Checks how FastPropertyName turns texts into indices and back, across start-up, normal use and
 * cleanup of the name registry. Names initialised by static objects before the registry exists are
 * resolved when it starts, in declaration order, so they hold the lowest indices in each test.
 * Built-in names have fixed indices with a kind in the top bits and use up no registered number.
 */
#include "Runtime/Shaders/FastPropertyName.h"

#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace kestrum::test;

namespace
{
// Declared by static initialisers, before the registry exists: resolved when it starts.
FastPropertyName s_EarlyFirst;
FastPropertyName s_EarlySecond;
FastPropertyName s_EarlyRepeat;
FastPropertyName s_EarlySH;
FastPropertyName s_EarlyShadowMatrix;
FastPropertyName s_EarlyTexture;
// Runs during static initialisation, after the objects above, since objects of one source file are
// initialised in order. The built-in names are mixed in on purpose, to show that they leave no
// gaps between 0 and 1.
const bool s_EarlyDeclared = [] {
    s_EarlyFirst.Init("_EarlyDeclaredFirst");
    s_EarlySH.Init("kestrum_SHAr");
    s_EarlySecond.Init("_EarlyDeclaredSecond");
    s_EarlyRepeat.Init("_EarlyDeclaredFirst");
    s_EarlyShadowMatrix.Init("kestrum_World2Shadow");
    s_EarlyTexture.Init("grey");
    return true;
}();

constexpr int32_t kVectorBits = 0x40000000;

class FastPropertyNameTest : public ShaderRegistriesTest
{
};

TEST_F(FastPropertyNameTest, EarlyDeclarationsAreResolvedAtStartUpInDeclarationOrder)
{
    ASSERT_TRUE(s_EarlyDeclared);
    EXPECT_EQ(s_EarlyFirst.index, 0);
    EXPECT_EQ(s_EarlySecond.index, 1);
    EXPECT_EQ(s_EarlyRepeat.index, 0) << "an equal text gets the index of the first declaration";
    EXPECT_EQ(s_EarlySH.index, kVectorBits + 63);
    // The top bit makes the index negative as a signed number, so a negative index is not by
    // itself an unset one.
    EXPECT_EQ(s_EarlyShadowMatrix.index, static_cast<int32_t>(0x80000000u + 5));
    EXPECT_EQ(s_EarlyTexture.index, static_cast<int32_t>(0xC0000000u + 4));
    EXPECT_STREQ(FastPropertyName(2).GetName(), "<noninit>") << "built-in names take no registered index";

    FastPropertyName next;
    next.Init("_RegisteredAfterStartUp");
    // Six early declarations took only 0 and 1: three were built-in and one was a repeat.
    EXPECT_EQ(next.index, 2);
}

TEST_F(FastPropertyNameTest, NamesOfEveryKindAndOfIndicesThatNameNothing)
{
    FastPropertyName alias;
    alias.Init("glstate_light0_diffuse");
    // An alias shares the index of the built-in it stands for; the table below reads the same
    // index back as kestrum_LightColor0.
    EXPECT_EQ(alias.index, kVectorBits + 0);
    FastPropertyName again;
    again.Init("glstate_light0_diffuse");
    EXPECT_EQ(again, alias);
    FastPropertyName registered;
    registered.Init("_Color");
    FastPropertyName caseDiffers;
    caseDiffers.Init("_color");
    EXPECT_NE(caseDiffers, registered);

    struct Row
    {
        int32_t index;
        const char* name;
    };
    // Each kind is tried with indices that have a name and with one that has none, which answers
    // "<noninit>" instead of failing.
    const Row rows[] = {
        {-1, "<noninit>"},
        {0, "_EarlyDeclaredFirst"},
        {registered.index, "_Color"},
        {1000, "<noninit>"},
        {kVectorBits + 0, "kestrum_LightColor0"},
        {kVectorBits + 69, "kestrum_SHC"},
        {kVectorBits + 118, "<noninit>"},
        {static_cast<int32_t>(0x80000000u + 5), "_World2Shadow"},
        {static_cast<int32_t>(0x80000000u + 17), "<noninit>"},
        {static_cast<int32_t>(0xC0000000u + 23), "_PlanarReflectionTex2"},
        {static_cast<int32_t>(0xC0000000u + 24), "<noninit>"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(FastPropertyName(row.index).GetName(), row.name) << row.index;
    // -1 has both top bits set, as built-in textures do, and still must not count as built-in.
    EXPECT_FALSE(FastPropertyName(-1).IsBuiltin());
    EXPECT_TRUE(alias.IsBuiltin());
    EXPECT_FALSE(registered.IsBuiltin());
}

TEST_F(FastPropertyNameTest, AfterTheCleanupNamesAreNeitherResolvedNorRemembered)
{
    FastPropertyName registered;
    registered.Init("_MainTex");
    CleanupShaderPropertyNames();
    // The object keeps its index, but there is no registry left to give the text.
    EXPECT_STREQ(registered.GetName(), "<noninit>");

    FastPropertyName late;
    late.Init("_AskedDuringShutdown");
    EXPECT_EQ(late.index, -1);
    // Starts a new registry, which resolves the early declarations again to 0 and 1.
    InitializeShaderPropertyNames();
    EXPECT_EQ(late.index, -1) << "only declarations made before start-up are replayed";
    EXPECT_EQ(s_EarlySecond.index, 1);
    FastPropertyName fresh;
    fresh.Init("_MainTex");
    // The earlier registration of the same text is gone with the old registry, so this is simply
    // the next free number.
    EXPECT_EQ(fresh.index, 2) << "a new registry numbers from the early declarations on";
}
}
