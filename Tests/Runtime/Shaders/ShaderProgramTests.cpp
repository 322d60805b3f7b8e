/*
 * Tests how a program picks one of its sub-programs for a set of requested keywords, and how
 * sub-programs are built and destroyed through the current graphics device. A lookup scores the
 * variants, creates the GPU program of the chosen one and caches the choice under the requested
 * mask. A variant whose creation fails has its mask put on a broken list, which later searches
 * leave out. The device is global state: it has to be set before a lookup and still be there when
 * the program is released.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace kestrum::test;
using namespace Vellumor;

namespace
{
ShaderKeywordMask Mask(std::initializer_list<int> keywords)
{
    ShaderKeywordMask mask;
    for (int keyword : keywords)
        mask.Enable(keyword);
    return mask;
}

// Builds a sub-program with the shader memory label, which is then handed to a program or to
// DestroySubProgram. The length passed leaves out the terminating zero. The source "broken" is the
// one the tests use to make creation of the GPU program fail.
SubProgram* MakeSubProgram(const ShaderKeywordMask& mask, const char* source = "void main() {}")
{
    SubProgram* subProgram =
        KS_NEW(SubProgram, MemoryLabel::Shader)(0, source, std::char_traits<char>::length(source), nullptr);
    subProgram->SetKeywordMask(mask);
    return subProgram;
}

class ShaderProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The thread and the device are set up before the program exists, as its lookups work
        // through the current device.
        SetCurrentThreadAsMainThread();
        SetGfxDevice(&m_Device);
        m_Program = KS_NEW(Program, MemoryLabel::Shader)(3, 1);
    }
    void TearDown() override
    {
        // Releasing comes first because sub-programs are destroyed through the current device;
        // m_Device is a member and outlives this call.
        m_Program->Release();
        SetGfxDevice(nullptr);
    }

    ShaderTestDevice m_Device;
    Program* m_Program = nullptr;
};

// Three different keywords for the variants. They must stay clear of the shadow keywords, since
// the shadow flag test relies on A not setting the flag.
constexpr int A = 20;
constexpr int B = 21;
constexpr int C = 22;

TEST_F(ShaderProgramTest, TheBestVariantHasTheRequestedKeywordsAndFewExtraOnes)
{
    // The variants get the indices 0, 1 and 2 in the order they are added, which are the numbers
    // expected as the best match below.
    for (const ShaderKeywordMask& mask : {Mask({}), Mask({A}), Mask({A, B})})
        m_Program->AddSubProgram(MakeSubProgram(mask));

    const struct
    {
        // A variant gains 1 for a keyword it shares with the request and loses 16 for one that was
        // not requested. A requested keyword that the variant lacks costs nothing, so {A, B, C}
        // still settles on {A, B} with 2 points.
        ShaderKeywordMask request;
        int32_t best;
    } cases[] = {
        {Mask({A}), 1},                       // scores 0, 1, 1 - 16
        {Mask({A, B, C}), 2},                 // scores 0, 1, 2
        {Mask({}), 0},        {Mask({B}), 0}, // {A, B} scores 1 - 16, {A} -16
        {Mask({C}), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.best);
        EXPECT_EQ(m_Program->FindBestMatch(c.request), c.best);
    }
}

TEST_F(ShaderProgramTest, AmongEqualScoresTheFirstAddedWins)
{
    m_Program->AddSubProgram(MakeSubProgram(Mask({A})));
    m_Program->AddSubProgram(MakeSubProgram(Mask({B})));
    // Both variants score 1 here. For the empty request below both score -16, and the first is
    // still returned: a negative score does not rule a variant out.
    EXPECT_EQ(m_Program->FindBestMatch(Mask({A, B})), 0);
    EXPECT_EQ(m_Program->FindBestMatch(Mask({})), 0);
}

TEST_F(ShaderProgramTest, ALookupCreatesTheGpuProgramOnceAndCachesTheChoice)
{
    m_Program->AddSubProgram(MakeSubProgram(Mask({})));
    m_Program->AddSubProgram(MakeSubProgram(Mask({A})));

    ShaderKeywordMask chosen;
    VariantStatus status;
    // No variant has C, so the choice falls on {A}. The chosen mask reports what was found, not
    // what was asked for.
    SubProgram* found = m_Program->FindVariant(Mask({A, C}), chosen, status);
    ASSERT_EQ(found, m_Program->GetSubProgram(1));
    EXPECT_EQ(status, VariantStatus::kFound);
    EXPECT_EQ(chosen, Mask({A}));
    ASSERT_NE(found->GetGpuProgram(), nullptr);
    EXPECT_EQ(found->GetSourceSize(), 0u) << "the source is freed once the GPU program exists";
    EXPECT_EQ(m_Program->GetVariantCache().size(), 1u);

    // The same request again is answered from the cache, and the device's count shows that just
    // one program was created: the variant without keywords was never built.
    EXPECT_EQ(m_Program->FindVariant(Mask({A, C}), chosen, status), found);
    EXPECT_EQ(chosen, Mask({A}));
    EXPECT_EQ(m_Device.programsCreated, 1);
}

TEST_F(ShaderProgramTest, ABrokenVariantIsReportedAndNeverChosenAgain)
{
    m_Program->AddSubProgram(MakeSubProgram(Mask({})));
    m_Program->AddSubProgram(MakeSubProgram(Mask({A}), "broken"));

    ShaderKeywordMask chosen;
    VariantStatus status;
    // The first lookup discovers the failure. It returns the failed sub-program, not null, so a
    // caller has to look at the status before using it.
    SubProgram* found = m_Program->FindVariant(Mask({A}), chosen, status);
    EXPECT_EQ(found, m_Program->GetSubProgram(1));
    EXPECT_EQ(status, VariantStatus::kBroken);
    EXPECT_EQ(m_Program->GetVariantCache().size(), 0u) << "a broken choice is not cached";
    ASSERT_EQ(m_Program->GetBrokenMasks().size(), 1u) << "request and choice are the same mask";
    EXPECT_EQ(m_Program->GetBrokenMasks()[0], Mask({A}));

    // With {A} on the broken list, the variant without keywords is the best one left, scoring 0.
    EXPECT_EQ(m_Program->FindVariant(Mask({A}), chosen, status), m_Program->GetSubProgram(0));
    EXPECT_EQ(status, VariantStatus::kFound);
}

TEST_F(ShaderProgramTest, WhenEveryVariantIsBrokenNullIsAnsweredAndCached)
{
    m_Program->AddSubProgram(MakeSubProgram(Mask({A})));
    // Adding the same mask twice must leave one entry, as the size check shows.
    m_Program->AddBrokenMask(Mask({A}));
    m_Program->AddBrokenMask(Mask({A}));
    EXPECT_EQ(m_Program->GetBrokenMasks().size(), 1u);

    ShaderKeywordMask chosen;
    VariantStatus status;
    // The status is kFound although the pointer is null, so the status alone does not prove that
    // there is a variant to draw with.
    EXPECT_EQ(m_Program->FindVariant(Mask({A}), chosen, status), nullptr);
    EXPECT_EQ(status, VariantStatus::kFound);
    // The null answer is stored too, so it stands in the cache like any other choice.
    ASSERT_EQ(m_Program->GetVariantCache().size(), 1u);
    EXPECT_EQ(m_Program->GetVariantCache().begin()->second, nullptr);
}

TEST_F(ShaderProgramTest, ADeviceWithoutRendererNeverMarksVariantsBroken)
{
    // The failing source is used on purpose: with this kind of renderer the lookup still reports
    // kFound and leaves the broken list empty.
    ShaderTestDevice none(kGfxRendererNone);
    SetGfxDevice(&none);
    m_Program->AddSubProgram(MakeSubProgram(Mask({A}), "broken"));
    ShaderKeywordMask chosen;
    VariantStatus status;
    EXPECT_EQ(m_Program->FindVariant(Mask({A}), chosen, status), m_Program->GetSubProgram(0));
    EXPECT_EQ(status, VariantStatus::kFound);
    EXPECT_TRUE(m_Program->GetBrokenMasks().empty());
    // The program is destroyed through the device that is current at tear-down.
    SetGfxDevice(&m_Device);
}

TEST_F(ShaderProgramTest, AVariantWhoseProgramAlreadyFailedIsRefusedWhenAdded)
{
    SubProgram* failed = MakeSubProgram(Mask({A}), "broken");
    // Forces the creation, and so the failure, before the program sees the sub-program. Adding it
    // then records its mask as broken and leaves the variant count at 0.
    failed->EnsureGpuProgram();
    m_Program->AddSubProgram(failed);
    EXPECT_EQ(m_Program->GetSubProgramCount(), 0);
    EXPECT_FALSE(m_Program->IsUsable());
    ASSERT_EQ(m_Program->GetBrokenMasks().size(), 1u);
    EXPECT_EQ(m_Program->GetBrokenMasks()[0], Mask({A}));
}

TEST_F(ShaderProgramTest, RemovingMasksFillsTheGapsWithTheLastVariantAndEmptiesTheCache)
{
    for (const ShaderKeywordMask& mask : {Mask({}), Mask({A}), Mask({B}), Mask({C})})
        m_Program->AddSubProgram(MakeSubProgram(mask));
    ShaderKeywordMask chosen;
    VariantStatus status;
    // Puts an entry into the cache, so that the check for an empty cache at the end proves that
    // the removal cleared it.
    m_Program->FindVariant(Mask({}), chosen, status);

    dynamic_array<ShaderKeywordMask> removed;
    removed.push_back(Mask({A}));
    // Removing index 1 of {}, {A}, {B}, {C} moves the last variant into the gap, giving {}, {C},
    // {B}. Indices taken before a removal may therefore name another variant afterwards.
    m_Program->RemoveSubPrograms(removed);
    ASSERT_EQ(m_Program->GetSubProgramCount(), 3);
    EXPECT_EQ(m_Program->GetVariantMask(0), Mask({}));
    EXPECT_EQ(m_Program->GetVariantMask(1), Mask({C}));
    EXPECT_EQ(m_Program->GetVariantMask(2), Mask({B}));
    EXPECT_EQ(m_Program->GetSubProgram(1)->GetKeywordMask(), Mask({C}));
    EXPECT_TRUE(m_Program->GetVariantCache().empty());
}

TEST_F(ShaderProgramTest, TheShadowFlagFollowsTheShadowKeywords)
{
    m_Program->AddSubProgram(MakeSubProgram(Mask({A})));
    m_Program->UpdateShadowFlag();
    EXPECT_FALSE(m_Program->UsesShadowKeywords());
    // Keyword 7 is one of the shadow keywords. The flag is updated after each addition, before it
    // is read.
    m_Program->AddSubProgram(MakeSubProgram(Mask({7})));
    m_Program->UpdateShadowFlag();
    EXPECT_TRUE(m_Program->UsesShadowKeywords());
}

TEST_F(ShaderProgramTest, AProgramWithoutVariantsOrGpuProgramIdAnswersNothing)
{
    // Starts with a mask that is neither the request nor empty, so the check below shows that the
    // lookup overwrites it with the request. Unlike the case where all variants are broken, the
    // null answer is not cached.
    ShaderKeywordMask chosen = Mask({B});
    VariantStatus status;
    EXPECT_EQ(m_Program->FindVariant(Mask({A}), chosen, status), nullptr);
    EXPECT_EQ(chosen, Mask({A}));
    EXPECT_TRUE(m_Program->GetVariantCache().empty());
}

TEST(ShaderKeywordMaskHashTest, OnlyTheFirstWordIsMixed)
{
    ShaderKeywordMask low;
    low.words[0] = 5;
    ShaderKeywordMask high = low;
    // Sets keywords 64 and 67, which the hash ignores. Masks that differ only in the second word
    // collide, so a container using this hash must tell them apart by comparing the whole masks.
    high.words[1] = 9;
    const ShaderKeywordMaskHash hash;
    EXPECT_EQ(hash(low), hash(high));
}

// A device that keeps the programs it is told to stop drawing with.
class ForgettingDevice : public ShaderTestDevice
{
public:
    void ForgetGpuProgram(GpuProgram* program) override { forgotten.push_back(program); }
    // Addresses in the order of the calls. They are kept for comparison and must not be followed,
    // as the programs may be gone.
    std::vector<GpuProgram*> forgotten;
};

TEST(SubProgramDestructionTest, TheDeviceForgetsTheGpuProgramBeforeTheSubProgramGoes)
{
    ForgettingDevice device;
    SetGfxDevice(&device);
    SubProgram* built = MakeSubProgram(Mask({}));
    built->EnsureGpuProgram();
    // Read before the destruction, because the sub-program cannot be asked for it afterwards.
    GpuProgram* program = built->GetGpuProgram();
    ASSERT_NE(program, nullptr);
    DestroySubProgram(built);
    DestroySubProgram(MakeSubProgram(Mask({})));
    EXPECT_EQ(device.forgotten, (std::vector<GpuProgram*>{program, nullptr}))
        << "a sub-program that never made its program hands the device none";

    // Takes the local device out of use; the count staying at 2 shows that the last destruction
    // did not reach it.
    SetGfxDevice(nullptr);
    DestroySubProgram(MakeSubProgram(Mask({})));
    EXPECT_EQ(device.forgotten.size(), 2u) << "without a device the sub-program is freed directly";
}
}
