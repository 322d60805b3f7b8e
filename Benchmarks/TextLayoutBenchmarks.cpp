// Labels drawn every frame: the text mesh cache finds the mesh of an unchanged label among the
// others on screen. Baseline: laying the label out anew each time, as the cache saves doing.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{
constexpr int kLabelsOnScreen = 64;

std::vector<uint16_t> Label(int i)
{
    return kestrum::test::Utf16("Score " + std::to_string(1000 + i) + " of the leaderboard");
}

TextRenderingPrivate::TextMeshCacheEntry& Request(TextRenderingPrivate::Font* font, const std::vector<uint16_t>& text)
{
    return TextRenderingPrivate::GetGenerator(text.data(), int32_t(text.size()), font, 0, 0, true, false,
                                              ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
}

void CachedLabelAmongOthers(benchmark::State& state)
{
    TextRenderingPrivate::Font* font = kestrum::test::NewSyntheticFont();
    for (int i = 0; i < kLabelsOnScreen; ++i)
        Request(font, Label(i));
    const std::vector<uint16_t> last = Label(kLabelsOnScreen - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(&Request(font, last));
    TextRenderingPrivate::FlushGenerators();
    kestrum::test::DestroyFont(font);
}

void LayoutOfTheLabel(benchmark::State& state)
{
    TextRenderingPrivate::Font* font = kestrum::test::NewSyntheticFont();
    const std::vector<uint16_t> text = Label(kLabelsOnScreen - 1);
    dynamic_array<UIVertex> vertices(MemoryLabel::TempAlloc);
    vertices.resize_uninitialized(text.size() * 4 + 4);
    TextLayoutSettings settings;
    settings.text = text.data();
    settings.length = int32_t(text.size());
    settings.font = font;
    settings.extents = Vector2f(0.0f, FLT_MAX);
    settings.richText = true;
    for (auto _ : state)
    {
        TextMeshGenerator generator(settings, vertices);
        generator.Setup();
        benchmark::DoNotOptimize(generator.Generate());
    }
    kestrum::test::DestroyFont(font);
}
}

BENCHMARK(CachedLabelAmongOthers);
BENCHMARK(LayoutOfTheLabel);
KS_BENCHMARK_RATIO(CachedLabelAmongOthers, LayoutOfTheLabel);
