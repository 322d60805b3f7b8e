/*
 * Checks how shader text is cut into stages, how array parameters are recognised, which program
 * types a renderer runs, and how a program is created. The extraction and naming tests call plain
 * functions, while the others run on a fixture that installs a fake GLES factory. A creation call
 * goes from a device through the type check to that factory, which returns a program holding its
 * arguments and fills in the caller's output record. Device, factory and graphics caps are global
 * state, so the fixture puts them back after each test.
 */
#include "Runtime/GraphicsDevice/GpuProgram.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class RendererDevice : public NullGfxDevice
{
public:
    explicit RendererDevice(int32_t renderer) { SetRenderer(renderer); }
};

// A program the factory made, remembering what it was made from.
class FactoryProgram : public GpuProgram
{
public:
    // The text is copied into a std::string, so the test can compare it after the call whatever
    // becomes of the pointer it came from.
    FactoryProgram(int32_t type, const char* source) : type(type), source(source) {}
    GpuProgram* GetImplementation() override { return this; }
    int32_t type;
    std::string source;
};

// Binding channel 0 leaves a mark in the caller's output: the creation test later finds sourceMask
// equal to 1, which shows that the same output object reached the factory. The caller owns the
// returned program and deletes it.
GpuProgram* MakeFactoryProgram(int32_t type, const char* source, GpuProgramCreationOutput& output)
{
    GetOrCreateChannelAssignments(output).Bind(kShaderChannelVertex, 0);
    return new FactoryProgram(type, source);
}

class GpuProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        SetGpuProgramFactoryGLES(&MakeFactoryProgram);
    }
    // The tests register devices that live on their own stack and write to the global caps, so
    // both are reset here, even when an ASSERT leaves a test early.
    void TearDown() override
    {
        SetGpuProgramFactoryGLES(nullptr);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = GraphicsCapabilities();
    }
};
}

TEST(ExtractIfdefBlockTest, BlocksAreCutOutWithTheirNestedDirectives)
{
    struct Case
    {
        const char* name;
        const char* keyword;
        std::string source;
        std::string block;
        std::string remainder;
    };
    // A block's body starts right after the keyword, so it keeps the line break or tab found
    // there, and the line break after #endif goes away with the directive. In the joined case the
    // bodies "\none\n" and "\ntwo\n" give "\none\n\ntwo\n", and "mid\nend" is left. In the nested
    // case the first #endif closes #if FOO, and only the second one ends the block.
    const Case cases[] = {
        {"a longer keyword does not open the block", "VERTEX", "#ifdef VERTEXLIT\nx\n#endif\n", "",
         "#ifdef VERTEXLIT\nx\n#endif\n"},
        {"nested directives stay in the body", "VERTEX",
         "pre\n#ifdef VERTEX\na\n#if FOO\nb\n#else\nc\n#endif\nd\n#endif\npost\n",
         "\na\n#if FOO\nb\n#else\nc\n#endif\nd\n", "pre\npost\n"},
        {"two blocks are joined", "FRAGMENT", "#ifdef FRAGMENT\none\n#endif\nmid\n#ifdef FRAGMENT\ntwo\n#endif\nend",
         "\none\n\ntwo\n", "mid\nend"},
        {"a tab after the keyword opens the block", "GEOMETRY", "#ifdef GEOMETRY\tg\n#endif\n", "\tg\n", ""},
        {"no block gives the whole text", "HULL", "#version 300 es\nvoid main(){}\n", "",
         "#version 300 es\nvoid main(){}\n"},
        {"an unclosed block is not taken", "VERTEX", "#ifdef VERTEX\na\n", "", "#ifdef VERTEX\na\n"},
        {"the keyword at the very end", "VERTEX", "x #ifdef VERTEX", "", "x #ifdef VERTEX"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting with text in the remainder proves that it is replaced, not appended to, and
        // that it is also written when no block is found.
        std::string remainder = "stale";
        EXPECT_EQ(ExtractIfdefBlock(c.keyword, c.source, &remainder), c.block);
        EXPECT_EQ(remainder, c.remainder);
        // The remainder is optional: passing null must give the same block.
        EXPECT_EQ(ExtractIfdefBlock(c.keyword, c.source, nullptr), c.block);
    }
}

// Each cut takes the previous remainder as its source, so after the last stage only the text
// common to all of them is left.
TEST(ExtractIfdefBlockTest, StagesAreCutInTurnFromTheRemainder)
{
    const std::string source = "shared\n#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n";
    std::string afterVertex;
    EXPECT_EQ(ExtractIfdefBlock("VERTEX", source, &afterVertex), "\nv\n");
    std::string afterFragment;
    EXPECT_EQ(ExtractIfdefBlock("FRAGMENT", afterVertex, &afterFragment), "\nf\n");
    EXPECT_EQ(afterFragment, "shared\n");
}

TEST(IsArrayParamNameTest, AnIndexSuffixOrASizeAboveOneMakesAnArray)
{
    // Either a "[0]" suffix with a name before it or a size above one is enough. A bare "[0]" has
    // no name and "m[1]" has another index, so with size 1 neither is an array; "m" with size 2 is
    // one, yet the suffix flag stays false.
    const struct
    {
        const char* name;
        int32_t size;
        bool array;
        bool endsWithIndex;
    } cases[] = {{"m[0]", 1, true, true},
                 {"[0]", 1, false, false},
                 {"m", 2, true, false},
                 {"m[1]", 1, false, false},
                 {"_Colors[0]", 4, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so a call that leaves the output untouched
        // fails.
        bool endsWithIndex = !c.endsWithIndex;
        EXPECT_EQ(IsArrayParamName(c.name, strlen(c.name), c.size, &endsWithIndex), c.array);
        EXPECT_EQ(endsWithIndex, c.endsWithIndex);
    }
}

// The same type can change its answer with the level alone: type 4 is skipped at ES2 and usable at
// ES3, and type 8 is skipped at core 3.3 and usable at core 4.5.
TEST_F(GpuProgramTest, TypeSupportFollowsTheRendererAndTheAPILevel)
{
    const struct
    {
        int32_t renderer;
        uint32_t level;
        int32_t type;
        ProgramTypeSupport support;
    } cases[] = {
        {kGfxRendererNone, 1, 9, ProgramTypeSupport::kUsable},
        {kGfxRendererOpenGLES20, kGfxLevelES2, 5, ProgramTypeSupport::kUsable},
        {kGfxRendererOpenGLES20, kGfxLevelES2, 4, ProgramTypeSupport::kSkip},
        {kGfxRendererOpenGLES3x, kGfxLevelES3, 4, ProgramTypeSupport::kUsable},
        {kGfxRendererOpenGLES3x, kGfxLevelES31AEP, 2, ProgramTypeSupport::kUsable},
        {kGfxRendererOpenGLESHigh, kGfxLevelCore45, 8, ProgramTypeSupport::kUsable},
        {kGfxRendererOpenGLESHigh, kGfxLevelCore33, 8, ProgramTypeSupport::kSkip},
        {kGfxRendererOpenGLES3x, kGfxLevelES3, 1, ProgramTypeSupport::kSkip},
        {kGfxRendererOpenGLES3x, kGfxLevelES3, 23, ProgramTypeSupport::kSkip},
        {kGfxRendererMetal, 0, 24, ProgramTypeSupport::kUsable},
        {kGfxRendererOpenGLES3x, kGfxLevelES3, 40, ProgramTypeSupport::kUsable},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.renderer << " level " << c.level << " type " << c.type);
        RendererDevice device(c.renderer);
        SetGfxDevice(&device);
        GetGraphicsCaps().gles.level = c.level;
        EXPECT_EQ(GetProgramTypeSupport(c.type), c.support);
        // The device is local to this loop body, so it is unregistered before it is destroyed.
        SetGfxDevice(nullptr);
    }
}

// Three outcomes are told apart: a type that runs gives a program, a known type that does not run
// gives null in silence, and an unrecognised type gives null with a warning.
TEST_F(GpuProgramTest, CreationGoesToTheBackEndOnlyForTypesItRuns)
{
    RendererDevice device(kGfxRendererOpenGLES3x);
    GetGraphicsCaps().gles.level = kGfxLevelES3;
    GpuProgramCreationOutput output;
    InitProgramCreationOutput(output);

    LogEntryRecorder log;
    GpuProgram* program = device.CreateGpuProgram(4, "source text", output);
    ASSERT_NE(program, nullptr);
    // The cast holds because the fixture's factory makes nothing but FactoryProgram objects.
    EXPECT_EQ(static_cast<FactoryProgram*>(program)->type, 4);
    EXPECT_EQ(static_cast<FactoryProgram*>(program)->source, "source text");
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(program->GetImplementationKind(), -1);
    delete program;
    ASSERT_NE(output.channelAssignments, nullptr);
    EXPECT_EQ(output.channelAssignments->sourceMask, 1u);

    EXPECT_EQ(device.CreateGpuProgram(2, "x", output), nullptr) << "level 2 does not run type 2";
    // Only this flag changes between the two type 2 requests; the level stays at ES3, so the flag
    // alone turns the refusal into a program.
    GetGraphicsCaps().programKindFlags[0] = true;
    program = device.CreateGpuProgram(2, "x", output);
    EXPECT_NE(program, nullptr) << "the caps' first program-kind flag adds type 2";
    delete program;
    EXPECT_EQ(device.CreateGpuProgram(9, "x", output), nullptr);
    EXPECT_EQ(device.CreateGpuProgram(23, "x", output), nullptr);
    EXPECT_EQ(log.Count(), 0) << "unsupported combinations are silent";

    EXPECT_EQ(device.CreateGpuProgram(25, "x", output), nullptr);
    // The recorder has been running since before the first creation, so a count of one also proves
    // that the earlier refusals logged nothing.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "GpuProgram creation error: shader program type is unrecognised. You might have "
              "a precompiled shader asset from an old Kestrum version.");
    // Masked because the mode is a set of bits and may hold others besides the warning.
    EXPECT_EQ(log.Entries()[0].mode & kLogModeWarning, kLogModeWarning);
    // One output served all the creations above, so it is released once, after the last of them,
    // and its pointer goes back to null.
    DestroyProgramCreationOutput(output);
    EXPECT_EQ(output.channelAssignments, nullptr);
}

TEST_F(GpuProgramTest, TheCreationOutputMakesItsRecordsOnDemand)
{
    GpuProgramCreationOutput output;
    InitProgramCreationOutput(output);
    EXPECT_EQ(output.parameters, nullptr);
    GpuProgramParameters& parameters = GetOrCreateProgramParameters(output);
    // A second request must return the same object, or bindings and parameters added through an
    // earlier reference would be lost.
    EXPECT_EQ(&GetOrCreateProgramParameters(output), &parameters);
    ShaderChannelAssignments& assignments = GetOrCreateChannelAssignments(output);
    EXPECT_EQ(assignments.targetMask, 0u);
    // -1 marks a target with no source channel. Zero could not serve, since it is a valid channel
    // number.
    for (int8_t channel : assignments.channels)
        EXPECT_EQ(channel, -1);
    DestroyProgramCreationOutput(output);
    EXPECT_EQ(output.parameters, nullptr);
    EXPECT_EQ(output.channelAssignments, nullptr);
}
