/*
 * Parses shader fixtures from four threads at once and checks that every parse returns the right
 * name without errors. Text, errors and record are local to a thread or to one parse, so a wrong
 * count points to state shared inside ParseShader.
 */
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTextFixtures.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ShaderParserConcurrencyTest : public kestrum::test::ShaderRegistriesTest
{
};

TEST_F(ShaderParserConcurrencyTest, ParsesFromSeveralThreadsTakeTurnsAndEachGetsItsOwnRecord)
{
    constexpr int kThreads = 4;
    constexpr int kParsesEach = 25;
    // The tag registry belongs to the loading thread: its built-in tags are registered up front.
    ShaderTagRegistry::Initialize();
    // Each thread writes only its own element, so the counters need no lock.
    std::vector<int> parsed(kThreads, 0);
    kestrum::test::RunThreads(kThreads, [&](int thread) {
        // Threads 0 to 3 take fixtures 0 to 3, so each one expects a different fixture.
        const auto& fixture = kestrum::test::kShaderTextFixtures[thread % 5];
        const std::string text = fixture.text;
        for (int i = 0; i < kParsesEach; ++i)
        {
            ShaderErrors errors;
            const auto shader = Vellumor::ParseShader(text.data(), text.size(), 11, errors);
            if (shader != nullptr && shader->name == fixture.name && !errors.HasErrors())
                ++parsed[thread];
        }
    });
    for (int thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(parsed[thread], kParsesEach);
}
}
