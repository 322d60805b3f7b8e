// A particle system's stored settings from any bytes: whatever the counts and enumerations hold,
// every read leaves the settings within their ranges, and the system then steps without fault.
//
// Input: a reader byte (bit 0: byte-swapping reader), then the streamed data.

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/TransferTestSupport.h"

#include <algorithm>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;

namespace
{
// Both ends are included. A NaN fails either comparison, so it is reported as out of range.
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}

// The one-sided checks refuse NaN as well, since it compares false with everything, but they let
// positive infinity through; only the checks with an upper bound refuse that.
void RequireConsistent(ParticleSystem& system)
{
    const ParticleSystemReadOnlyState& main = system.GetReadOnlyState();
    Require(Within(main.lengthInSec, 0.1f, 100000.0f));
    Require(main.speed >= 0.0f);
    Require(main.startDelay.GetScalar() >= 0.0f);
    Require(Within(system.GetInitialModule().startLifetime.GetScalar(), 0.05f, 100000.0f));
    Require(system.GetInitialModule().startSize.GetScalar() >= 0.0f);
    Require(system.GetMaxParticles() >= 0);
    const EmissionModule& emission = system.GetEmissionModule();
    Require(emission.burstCount >= 0 && emission.burstCount <= EmissionModule::kMaxBursts);
    Require(emission.rate.GetScalar() >= 0.0f);
    const ShapeModule& shape = system.GetShapeModule();
    // The two named types are the ends of the accepted range, so a type numbered outside them
    // needs this line changed too.
    Require(shape.type >= ShapeModule::kSphere && shape.type <= ShapeModule::kSkinnedMeshRenderer);
    Require(Within(shape.angle, 0.0f, 90.0f) && Within(shape.arc, 0.0f, 360.0f) && shape.radius >= 0.01f);
    Require(system.GetUVModule().tilesX >= 1 && system.GetUVModule().tilesY >= 1);
    Require(system.GetCollisionModule().radiusScale >= 0.01f);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    // Only the reader byte is required: an input of one byte gives empty data, and the settings
    // must hold after that read too.
    if (size < 1)
        return 0;
    const Bytes data(input + 1, input + size);
    ScopedObject object(ParticleSystem::kClassID);
    auto& system = *static_cast<ParticleSystem*>(object.Get());
    if ((input[0] & 1) != 0)
        kestrum::test::ReadStreamed<SwappedStreamedReader>(system, data);
    else
        kestrum::test::ReadStreamed<StreamedReader>(system, data);
    // Checked before anything below changes the system, so the values tested are the ones the read
    // left.
    RequireConsistent(system);
    // A capped particle count keeps one input's steps short.
    system.GetInitialModule().SetMaxNumParticles(std::min(system.GetMaxParticles(), 2000));
    // Set by hand so that the steps run on a playing, emitting system whatever state it was in
    // after the read.
    system.GetState().playing = 1;
    system.GetState().stopEmitting = 0;
    for (int step = 0; step < 4; ++step)
        system.UpdateStep(system.GetMainBuffer(), false, false, 0, 0.25f);
    // This is the ceiling of the cap and not the cap itself: a system read with a maximum of 5 is
    // still only held to 2000 here.
    Require(system.GetParticleCount() <= 2000);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    ScopedObject object(ParticleSystem::kClassID);
    auto& system = *static_cast<ParticleSystem*>(object.Get());
    Bytes input{0};
    // Taken before the changes below, because both seeds come from the same object. The leading 0
    // selects the plain reader, which matches how the data is written.
    const Bytes defaults = kestrum::test::WriteStreamed(system);
    input.insert(input.end(), defaults.begin(), defaults.end());
    seeds.Add("defaults", input);
    // A count of 3 makes index 2 the last burst in use; the two before it keep the values they
    // had.
    system.GetEmissionModule().burstCount = 3;
    system.GetEmissionModule().bursts[2] = {0.5f, 2, 9};
    system.GetShapeModule().type = ShapeModule::kBox;
    system.GetReadOnlyState().lengthInSec = 0.25f;
    system.GetCollisionModule().SetEnabled(true);
    Bytes changed{0};
    const Bytes written = kestrum::test::WriteStreamed(system);
    changed.insert(changed.end(), written.begin(), written.end());
    seeds.Add("bursts-box-short-loop", changed);
}
