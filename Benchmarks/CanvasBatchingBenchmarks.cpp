// Ordering a screen of UI elements for batching: the depth grid tests each element only against
// those sharing its cells. Baseline: testing each element against every earlier one, which the
// grid saves.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/UICanvas/CanvasDepthSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
// A grid of 40 x 40 icons, each with a label over it in another material, over a 1136 x 640 screen.
std::vector<BatchInput> ScreenOfIcons(int count)
{
    std::vector<BatchInput> inputs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        BatchInput& input = inputs[size_t(i)];
        input = BatchInput{};
        const int icon = i / 2;
        const float x = float((icon * 48) % 1136);
        const float y = float((icon * 48 / 1136 * 48) % 640);
        const float inset = (i % 2) * 8.0f;
        input.index = i;
        input.material = 1 + i % 2;
        input.canvasBounds =
            CanvasBounds{Vector3f(x + inset, y + inset, 0), Vector3f(x + 40 - inset, y + 40 - inset, 0)};
        input.rectMin = MakeRectMinForm(input.canvasBounds);
        input.rectMax = MakeRectMaxForm(input.canvasBounds);
        input.flat = 1;
        input.drawable = 1;
    }
    return inputs;
}

void GridDepthsOfAScreen(benchmark::State& state)
{
    const std::vector<BatchInput> inputs = ScreenOfIcons(int(state.range(0)));
    std::vector<BatchSortKey> keys(inputs.size());
    CanvasBatchSettings settings;
    settings.sortingBucket = 0.1f;
    settings.minimumCellSize = 113;
    for (auto _ : state)
    {
        ComputeBatchDepths(inputs.data(), int32_t(inputs.size()), settings, keys.data());
        SortBatchKeys(keys.data(), int32_t(keys.size()));
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Depths from every earlier overlapping input, without a grid.
void PairwiseDepthsOfAScreen(benchmark::State& state)
{
    const std::vector<BatchInput> inputs = ScreenOfIcons(int(state.range(0)));
    std::vector<BatchSortKey> keys(inputs.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            int32_t depth = 0;
            for (size_t j = 0; j < i; ++j)
                if (CanvasRectsOverlap(inputs[j].rectMin, inputs[i].rectMax))
                    depth =
                        std::max(depth, AreBatchCompatible(inputs[j], inputs[i]) ? keys[j].depth : keys[j].depth + 1);
            keys[i] = BatchSortKey{inputs[i].index, depth, inputs[i].material, 0, {}};
        }
        SortBatchKeys(keys.data(), int32_t(keys.size()));
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}

BENCHMARK(GridDepthsOfAScreen)->Arg(256)->Arg(4096);
BENCHMARK(PairwiseDepthsOfAScreen)->Arg(256)->Arg(4096);
KS_BENCHMARK_RATIO(GridDepthsOfAScreen, PairwiseDepthsOfAScreen);
KS_BENCHMARK_SCALING(GridDepthsOfAScreen, 256, 4096);
