// The pixels a frame of the tapped battle: every fragment the driver shades, counted exactly, to be
// read beside the floor's "pixels a frame" (Benchmarks/GLESFloorBenchmarks.cpp).
// The player runs the battle three times on llvmpipe, as a new player with the taps of the frame
// benchmark: once to collect the fragment programs it compiles (Mesa writes them out under
// MESA_SHADER_DUMP_PATH), then with every fragment program replaced (MESA_SHADER_READ_PATH) by one
// that adds 1/255 to the red it finds in the framebuffer, and once by one that keeps it; the last
// two write a screenshot every 10 frames of frames 301 to 600 (the frame benchmark's measured ones).
// A counting picture's red summed, less the keeping picture's of the same frame (the clears alone),
// is the frame's shaded fragments: every fragment of every draw, transparent ones included,
// overlaps counted as often as drawn; not counted are fragments the depth test rejects and draws
// that write no colour (stencil masks). With full alpha out of the replacement, the battle's blend
// modes (none, alpha, premultiplied alpha) all write the counted value; an additive one (halos,
// flares) would count its pixels twice over.
// The counters: "pixels a frame", the mean of the sampled frames, with the least and the most; the
// run fails when a replacement did not take, a pixel was drawn too often for its red to count it,
// or no tap hit the enemy. The benchmark's time is that of the measuring runs and means nothing.

#include "Benchmarks/GameDataFolder.h"
#include "Benchmarks/TappedBattleEvents.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace battle_pixels_benchmarks
{
// Frames 310, 320 ... 600: within the frame benchmark's measured frames 301 to 600.
constexpr long kFirstSampledFrame = 310;
constexpr long kLastSampledFrame = 600;
constexpr long kFramesBetweenSamples = 10;
// The events count display refreshes, two to a frame at the game's 30 frames a second.
constexpr long kRefreshesAFrame = 2;
constexpr char kTapHit[] = "Stage run: a tap hit for ";

// The fragment programs' replacements: the red channel counts the fragments drawn over a pixel.
constexpr char kCountingProgram[] =
    "#extension GL_EXT_shader_framebuffer_fetch : require\n"
    "precision highp float;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(gl_LastFragData[0].r + 1.0 / 255.0, gl_LastFragData[0].gb, 1.0);\n"
    "}\n";
constexpr char kKeepingProgram[] = "#extension GL_EXT_shader_framebuffer_fetch : require\n"
                                   "precision highp float;\n"
                                   "void main() {\n"
                                   "    gl_FragColor = vec4(gl_LastFragData[0].rgb, 1.0);\n"
                                   "}\n";

// The events, with a screenshot line after the refreshes of every sampled frame when a folder is
// given: the shot of frame F is <folder>/F.png.
std::string BattleEvents(const std::string& shots)
{
    std::istringstream lines(TappedBattleEvents());
    std::string events;
    long refreshes = 0;
    long frame = kFirstSampledFrame;
    for (std::string line; std::getline(lines, line);)
    {
        long count = 0;
        if (shots.empty() || std::sscanf(line.c_str(), "refresh %ld", &count) != 1)
        {
            events += line + "\n";
            continue;
        }
        // A refresh line is cut where a sampled frame ends inside it.
        for (; frame <= kLastSampledFrame && frame * kRefreshesAFrame <= refreshes + count;
             frame += kFramesBetweenSamples)
        {
            const long before = frame * kRefreshesAFrame - refreshes;
            if (before > 0)
                events += "refresh " + std::to_string(before) + "\n";
            events += "screenshot " + shots + "/" + std::to_string(frame) + ".png\n";
            refreshes += before;
            count -= before;
        }
        if (count > 0)
            events += "refresh " + std::to_string(count) + "\n";
        refreshes += count;
    }
    return events;
}

struct Measurement
{
    bool ok = false;
    std::string error;
    // A frame's shaded fragments, by frame.
    std::vector<std::pair<long, int64_t>> pixels;
    size_t tapHits = 0;
};

// The fragments counted into the red channel: the counting picture's red less the keeping
// picture's, pixel by pixel. False when the pictures differ in size, a counted red is below the
// kept one (the replacement did not take) or at 255 (it may have stopped counting).
bool ShadedFragments(const kestrum::test::RGBA8Image& counted, const kestrum::test::RGBA8Image& kept,
                     int64_t& fragments, std::string& fault)
{
    fragments = 0;
    if (counted.width != kept.width || counted.height != kept.height || counted.pixels.size() != kept.pixels.size())
    {
        fault = "the counting and keeping pictures differ in size";
        return false;
    }
    for (size_t red = 0; red < counted.pixels.size(); red += 4)
    {
        if (counted.pixels[red] == 255)
        {
            fault = "a pixel was drawn too often for its red to count it";
            return false;
        }
        if (counted.pixels[red] < kept.pixels[red])
        {
            fault = "a counted pixel is below its clear: the programs were not replaced";
            return false;
        }
        fragments += counted.pixels[red] - kept.pixels[red];
    }
    if (fragments == 0)
    {
        fault = "no fragment was counted: the programs were not replaced";
        return false;
    }
    return true;
}

class PixelCounting
{
public:
    explicit PixelCounting(const std::string& data) : m_Data(data), m_Root(m_Folder.Path()) {}

    Measurement Measure()
    {
        Measurement result;
        std::string output;
        if (!RunPlayer("MESA_SHADER_DUMP_PATH='" + Folder("dumped") + "'", "", output))
            return Failed(result, "the player failed while its programs were collected:\n" + output);
        if (!WriteReplacements(Folder("counting"), kCountingProgram) ||
            !WriteReplacements(Folder("keeping"), kKeepingProgram))
            return Failed(result, "the driver wrote out no fragment program (is this Mesa?)");
        if (!RunPlayer("MESA_SHADER_READ_PATH='" + m_Root + "/counting'", Folder("counted"), output))
            return Failed(result, "the counting run failed:\n" + output);
        result.tapHits = CountHits(output);
        if (!RunPlayer("MESA_SHADER_READ_PATH='" + m_Root + "/keeping'", Folder("kept"), output))
            return Failed(result, "the keeping run failed:\n" + output);
        for (long frame = kFirstSampledFrame; frame <= kLastSampledFrame; frame += kFramesBetweenSamples)
        {
            const std::string name = "/" + std::to_string(frame) + ".png";
            kestrum::test::RGBA8Image counted, kept;
            if (!kestrum::test::ReadPNGImage(m_Root + "/counted" + name, counted) ||
                !kestrum::test::ReadPNGImage(m_Root + "/kept" + name, kept))
                return Failed(result, "the screenshot of frame " + std::to_string(frame) + " is missing");
            int64_t fragments = 0;
            std::string fault;
            if (!ShadedFragments(counted, kept, fragments, fault))
                return Failed(result, "frame " + std::to_string(frame) + ": " + fault);
            result.pixels.emplace_back(frame, fragments);
        }
        if (result.tapHits == 0)
            return Failed(result, "no tap hit the enemy");
        result.ok = true;
        return result;
    }

private:
    static Measurement& Failed(Measurement& result, const std::string& error)
    {
        result.error = error;
        return result;
    }

    std::string Folder(const std::string& name) const
    {
        const std::string path = m_Root + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    // A new player (no saved preferences) on the battle's events, run a little past the last
    // sampled frame so that its screenshot line is read, with the environment given and a
    // screenshot of every sampled frame in the folder when one is given; true when it exited
    // normally.
    bool RunPlayer(const std::string& environment, const std::string& shots, std::string& output)
    {
        std::filesystem::remove_all(m_Root + "/config");
        std::ofstream(m_Root + "/events.txt") << BattleEvents(shots);
        const std::string log = m_Root + "/player.log";
        const std::string command = "env LP_NUM_THREADS=2 XDG_CONFIG_HOME='" + m_Root + "/config' " + environment +
                                    " " + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + m_Data + "' -headless -frames " +
                                    std::to_string(kLastSampledFrame + kFramesBetweenSamples) + " -events '" + m_Root +
                                    "/events.txt' -verbose >'" + log + "' 2>&1";
        const bool ran = std::system(command.c_str()) == 0;
        std::ostringstream text;
        text << std::ifstream(log).rdbuf();
        output = text.str();
        return ran;
    }

    // One replacement for each fragment program the driver wrote out, under the same name.
    bool WriteReplacements(const std::string& folder, const char* program)
    {
        size_t written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_Root + "/dumped"))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("FS_", 0) != 0)
                continue;
            std::ofstream(folder + "/" + name) << program;
            ++written;
        }
        return written != 0;
    }

    static size_t CountHits(const std::string& output)
    {
        size_t hits = 0;
        for (size_t at = output.find(kTapHit); at != std::string::npos; at = output.find(kTapHit, at + 1))
            ++hits;
        return hits;
    }

    const std::string m_Data;
    kestrum::test::TemporaryFolder m_Folder;
    const std::string m_Root;
};

void BM_BattlePixelsAFrame(benchmark::State& state)
{
    const std::string& data = GameDataFolder();
    if (data.empty())
    {
        state.SkipWithError("the data folder could not be built");
        return;
    }
    for (auto _ : state)
    {
        PixelCounting counting(data);
        const Measurement measured = counting.Measure();
        if (!measured.ok)
        {
            state.SkipWithError(measured.error.c_str());
            return;
        }
        int64_t total = 0;
        int64_t least = measured.pixels.front().second;
        int64_t most = least;
        for (const auto& [frame, fragments] : measured.pixels)
        {
            total += fragments;
            least = std::min(least, fragments);
            most = std::max(most, fragments);
        }
        state.counters["pixels a frame"] = static_cast<double>(total) / static_cast<double>(measured.pixels.size());
        state.counters["least"] = static_cast<double>(least);
        state.counters["most"] = static_cast<double>(most);
        state.counters["tap hits"] = static_cast<double>(measured.tapHits);
    }
}
BENCHMARK(BM_BattlePixelsAFrame)->Iterations(1)->Unit(benchmark::kSecond);
}
