// Parsing the JSON text of a script object with many fields, as the JSON utility does on every
// from-JSON call: the engine's reader (a private copy of the text, the depth-limited iterative
// in-place parse into temporary memory). Baseline: RapidJSON's own in-place parse of a copy with
// its default allocators.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/JsonSerialization/JsonReader.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

namespace
{
// About 20 kB: scalars, strings, vectors and arrays of numbers, like a saved game's record.
const std::string& ObjectText()
{
    static const std::string text = [] {
        std::string built = "{";
        for (int i = 0; i < 200; ++i)
        {
            const std::string index = std::to_string(i);
            built += "\"count" + index + "\":" + index + ",\"name" + index + "\":\"item " + index + "\",\"position" +
                     index + "\":{\"x\":1.5,\"y\":-2.25,\"z\":" + index + ".0},\"values" + index + "\":[1,2,3,4.5],";
        }
        built += "\"last\":true}";
        return built;
    }();
    return text;
}

void EngineJsonReaderParse(benchmark::State& state)
{
    const std::string& text = ObjectText();
    std::string error;
    for (auto _ : state)
    {
        JsonReaderPtr reader = ParseJsonText(text.data(), text.size(), error);
        benchmark::DoNotOptimize(reader.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void RapidJsonInSituParse(benchmark::State& state)
{
    const std::string& text = ObjectText();
    for (auto _ : state)
    {
        std::string copy = text;
        rapidjson::Document document;
        document.ParseInsitu(copy.data());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
}

BENCHMARK(EngineJsonReaderParse);
BENCHMARK(RapidJsonInSituParse);
KS_BENCHMARK_RATIO(EngineJsonReaderParse, RapidJsonInSituParse);
