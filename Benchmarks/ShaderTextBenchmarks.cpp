// Shader loading reads every shader's text: the lexer over the fixture shaders against a plain
// split into blank-separated words (the least any tokenizer does), and the whole parse into
// records against the lexer alone.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Runtime/Shaders/TextParsing/ShaderLexer.h"
#include "Tests/Runtime/Shaders/ShaderTextFixtures.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace
{
void ShaderLexerTokens(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (const kestrum::test::ShaderTextFixture& fixture : kestrum::test::kShaderTextFixtures)
        {
            const std::string_view text = fixture.text;
            ShaderLexer lexer(text.data(), text.size(), nullptr);
            int32_t tokens = 0;
            while (lexer.NextToken() != kTokenEnd)
                ++tokens;
            benchmark::DoNotOptimize(tokens);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void WordSplitBaseline(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (const kestrum::test::ShaderTextFixture& fixture : kestrum::test::kShaderTextFixtures)
        {
            const std::string_view text = fixture.text;
            int32_t words = 0;
            for (size_t at = text.find_first_not_of(" \t\r\n"); at != std::string_view::npos;
                 at = text.find_first_not_of(" \t\r\n", at))
            {
                at = text.find_first_of(" \t\r\n", at);
                ++words;
            }
            benchmark::DoNotOptimize(words);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void ParseShaderText(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (const kestrum::test::ShaderTextFixture& fixture : kestrum::test::kShaderTextFixtures)
        {
            const std::string_view text = fixture.text;
            ShaderErrors errors;
            benchmark::DoNotOptimize(Vellumor::ParseShader(text.data(), text.size(), 11, errors));
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
}

BENCHMARK(ShaderLexerTokens);
BENCHMARK(WordSplitBaseline);
BENCHMARK(ParseShaderText);
KS_BENCHMARK_RATIO(ShaderLexerTokens, WordSplitBaseline);
KS_BENCHMARK_RATIO(ParseShaderText, ShaderLexerTokens);
