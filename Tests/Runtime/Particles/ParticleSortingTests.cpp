// The draw order of particles: keys by distance and by age, the in-place permutation that moves
// every channel, and the modes and counts that leave the buffer alone.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

namespace particle_sorting_tests
{
// Particles on the camera's axis at the depths, with ages; each particle's seed is its first index.
void FillSortBuffer(ParticleBuffer& buffer, const std::vector<float>& depths, const std::vector<float>& ages)
{
    // The channels are sized before they are written. Ages may be left empty, which makes every
    // particle age 0; otherwise there must be one per depth.
    buffer.Resize(depths.size());
    for (size_t i = 0; i < depths.size(); ++i)
    {
        buffer.position[i] = Vector3f(0.0f, 0.0f, depths[i]);
        buffer.agePercent[i] = ages.empty() ? 0.0f : ages[i];
        buffer.randomSeed[i] = static_cast<uint32_t>(i);
        // A second tag beside the seed: if a permutation moved one channel but not the other, the
        // two would disagree.
        buffer.size[i] = float(i);
    }
}

Matrix4x4f Identity()
{
    // Used for both matrices it puts the camera at the origin looking down -z, so a particle's z
    // is its depth and negative values are in view.
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

TEST(ParticleSorting, ModesOrderTheBufferAndMoveEveryChannelWithTheParticle)
{
    const struct
    {
        const char* name;
        uint16_t mode;
        std::vector<float> depths;
        std::vector<float> ages;
        // The entry at k is the original index of the particle expected at place k. In the second
        // row depths 2 and 0 share the behind-camera key, so their buffer order decides: 0 before
        // 2. In the age rows the particle drawn last ends up on top.
        std::vector<uint32_t> order;
    } cases[] = {
        {"farthest first", 1, {-1.0f, -10.0f, -5.0f}, {}, {1, 2, 0}},
        {"behind the camera last", 1, {2.0f, -1.0f, 0.0f, -3.0f}, {}, {3, 1, 0, 2}},
        {"youngest on top", 3, {0, 0, 0}, {10.0f, 90.0f, 50.0f}, {1, 2, 0}},
        {"oldest on top", 2, {0, 0, 0}, {10.0f, 90.0f, 50.0f}, {0, 2, 1}},
        {"no sort", 0, {-1.0f, -10.0f, -5.0f}, {}, {0, 1, 2}},
        {"no key rule", 4, {-1.0f, -10.0f, -5.0f}, {}, {0, 1, 2}},
        {"no key rule either", 65535, {-1.0f, -10.0f, -5.0f}, {}, {0, 1, 2}},
        {"one particle", 1, {-4.0f}, {}, {0}},
        {"none", 1, {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        ParticleBuffer buffer;
        FillSortBuffer(buffer, c.depths, c.ages);
        SortParticles(Identity(), Identity(), buffer, c.mode);
        ASSERT_EQ(buffer.GetParticleCount(), c.order.size()) << c.name;
        for (size_t k = 0; k < c.order.size(); ++k)
        {
            EXPECT_EQ(buffer.randomSeed[k], c.order[k]) << c.name << " at " << k;
            EXPECT_EQ(buffer.size[k], float(c.order[k])) << c.name << ": the size moved with its particle";
            EXPECT_EQ(buffer.position[k].z, c.depths[c.order[k]]) << c.name;
        }
    }
}

TEST(ParticleSorting, KeysFollowTheCameraAndParticlesAtOrBehindTheEyeShareOneKey)
{
    ParticleBuffer buffer;
    FillSortBuffer(buffer, {-2.0f, 1.0f, 5.0f, -1e-9f}, {});
    // A camera at z = 3 looking down -z: depth = z - 3.
    Matrix4x4f simToCamera = Identity();
    // The two matrices must be inverses of each other, hence -3 one way and +3 the other.
    simToCamera.Get(2, 3) = -3.0f;
    Matrix4x4f cameraToSim = Identity();
    cameraToSim.Get(2, 3) = 3.0f;
    std::vector<ParticleSortEntry> entries(4);
    // The key is the z component plus the offset: -2 - 3 = -5 and 1 - 3 = -2, while 5 - 3 = 2 lies
    // behind the eye.
    BuildSortKeys(entries.data(), Vector3f(0, 0, 1), -3.0f, buffer, 1);
    // Keys are stored as the bits of a float in an integer, so they are cast back before
    // comparing.
    EXPECT_EQ(std::bit_cast<float>(entries[0].key), -5.0f);
    EXPECT_EQ(std::bit_cast<float>(entries[1].key), -2.0f);
    EXPECT_EQ(std::bit_cast<float>(entries[2].key), kBehindCameraSortKey) << "behind the eye";
    EXPECT_TRUE(CompareSortKeys(entries[0], entries[1])) << "the farther draws first";
    EXPECT_TRUE(CompareSortKeys(entries[1], entries[2])) << "visible before behind";
    SortParticles(simToCamera, cameraToSim, buffer, 1);
    // Depths -5, -3 and -2 come first; the -1e-9 particle is well in view once the camera stands
    // at 3.
    const float order[] = {-2.0f, -1e-9f, 1.0f, 5.0f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(buffer.position[k].z, order[k]) << k;
}

TEST(ParticleSorting, ASortedBufferDoesNotMoveAndARandomOneNeedsAtMostNMinusOneExchanges)
{
    for (const size_t count : {size_t(2), size_t(7), size_t(1000)})
    {
        // Seeded with the count, so each size gets the same depths on every run.
        std::mt19937 random(static_cast<uint32_t>(count));
        // All depths are in front of the camera, so no particles tie on the behind-camera key.
        std::uniform_real_distribution<float> depth(-100.0f, -0.5f);
        std::vector<float> depths(count);
        for (float& d : depths)
            d = depth(random);
        ParticleBuffer buffer;
        FillSortBuffer(buffer, depths, {});
        std::vector<ParticleSortEntry> entries(count);
        BuildSortKeys(entries.data(), Vector3f(0, 0, 1), 0.0f, buffer, 1);
        std::sort(entries.begin(), entries.end(), CompareSortKeys);
        // Turns the sorted list into destinations by reusing the key field: sorted indices 1, 2, 0
        // give particle 1 place 0, particle 2 place 1 and particle 0 place 2. Only keys are
        // overwritten and only indices read, so it works in place, but the sort must be finished
        // with the keys.
        for (size_t k = 0; k < count; ++k)
            entries[entries[k].index].key = static_cast<uint32_t>(k);
        // This call does the moving, so it must precede the order check below. Each exchange
        // settles at least one particle, and the last one falls into place by itself.
        EXPECT_LE(ApplySortPermutation(entries.data(), buffer), count - 1) << count;
        for (size_t k = 1; k < count; ++k)
        {
            EXPECT_LE(buffer.position[k - 1].z, buffer.position[k].z) << count << " at " << k;
        }

        // Sorted again: every particle is in its place already, so nothing moves.
        const std::vector<uint32_t> seeds(buffer.randomSeed.begin(), buffer.randomSeed.end());
        SortParticles(Identity(), Identity(), buffer, 1);
        EXPECT_EQ(std::vector<uint32_t>(buffer.randomSeed.begin(), buffer.randomSeed.end()), seeds) << count;
    }
}
}
