// The four vertices of particle quads against their formulas: billboards turned, aligned, scaled
// and pivoted, the screen-size limits, stretched quads, the plane-aligned modes, normals and the
// texture sheet's tiles; and the sheet positions of the texture sheet module.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace particle_geometry_tests
{
// Builds particle quads from hand-set parameters and compares the vertices with values worked out
// from the formulas. A test changes the parameters, settings or particles, calls Build and reads
// m_Vertices, which holds four vertices per particle in particle order. Size limits and sheet
// tiles are worked out by their own setters and not by Build, so a test that changes those
// settings has to call the setter again first. The last two tests use the texture sheet module on
// its own, without the fixture.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// A camera at the origin looking down -z (world = camera space) and one particle of size 1 at
// (0, 0, -5), white, unturned and still.
class ParticleGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Params.worldToCamera.SetIdentity();
        m_Params.simToWorld.SetIdentity();
        m_Params.systemRotation.SetIdentity();
        // A viewport 10 units wide at the far distance 5: the default limits do not bind here.
        m_Params.SetSizeLimits(m_Settings, false, 10.0f, 5.0f);
        AddParticle(Vector3f(0, 0, -5));
    }

    // Appends one still particle. The count is read before Resize, because it is the index of the
    // new last element.
    void AddParticle(const Vector3f& position, float size = 1.0f)
    {
        const size_t i = m_Particles.GetParticleCount();
        m_Particles.Resize(i + 1);
        m_Particles.position[i] = position;
        m_Particles.velocity[i] = Vector3f(0, 0, 0);
        m_Particles.animatedVelocity[i] = Vector3f(0, 0, 0);
        m_Particles.rotation[i] = 0.0f;
        m_Particles.size[i] = size;
        m_Particles.color[i] = ColorRGBA32(255, 128, 0, 200);
        m_Particles.agePercent[i] = 0.0f;
        m_Particles.randomSeed[i] = 7;
    }

    // Prepares and builds; the vertices of particle 0 come first.
    const std::vector<ParticleVertex>& Build(bool withSheet = false)
    {
        ParticleRenderValues values;
        // The values own their arrays from here until Free, so every Build allocates and releases
        // its own set.
        values.Allocate(m_Particles.GetParticleCount(), withSheet);
        PrepareParticleRenderParams(m_Params, m_Settings, m_Particles, m_Modules, values);
        if (withSheet)
            for (size_t i = 0; i < values.count; ++i)
                values.sheetPositions[i] = m_SheetPosition;
        // Every vertex is reset, so a value that a second Build in the same test fails to write
        // cannot pass as the first one's.
        m_Vertices.assign(4 * m_Particles.GetParticleCount(), ParticleVertex{});
        BuildParticleQuads(m_Params, m_Settings, m_Particles, values, m_Vertices.data());
        values.Free();
        return m_Vertices;
    }

    // Checks the first particle's quad only. The offsets are listed in vertex order, V0 to V3,
    // relative to the given centre.
    void ExpectCorners(const std::vector<Vector3f>& offsets, const Vector3f& centre, const std::string& what)
    {
        for (int c = 0; c < 4; ++c)
            ExpectNear(m_Vertices[c].position, centre + offsets[c], what + " V" + std::to_string(c));
    }

    ParticleRenderParams m_Params;
    ParticleRenderSettings m_Settings;
    ParticleRenderData m_Modules;
    ParticleBuffer m_Particles;
    std::vector<ParticleVertex> m_Vertices;
    float m_SheetPosition = 0.0f;
};

TEST_F(ParticleGeometryTest, BillboardCornersFollowRotationAlignmentAndTheSwappedEmitterScale)
{
    const Vector3f c(0, 0, -5);
    const float h = 0.5f;
    Build();
    ExpectCorners({{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}}, c, "unturned: upper left first");
    EXPECT_EQ(m_Vertices[0].color.r, 255);
    EXPECT_EQ(m_Vertices[3].color.a, 200);
    EXPECT_EQ(m_Vertices[0].uv[0], 0.0f);
    EXPECT_EQ(m_Vertices[0].uv[1], 1.0f);
    EXPECT_EQ(m_Vertices[2].uv[0], 1.0f);
    EXPECT_EQ(m_Vertices[2].uv[1], 0.0f);

    // The quad turns clockwise as the camera sees it: V0 goes from (-h, h) to (h, h), and each
    // other corner moves on by one place.
    m_Particles.rotation[0] = 1.5707964f;
    Build();
    ExpectCorners({{h, h, 0}, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}}, c, "a quarter turn: V0 upper right");

    m_Particles.rotation[0] = 0.0f;
    // The half width is 0.5 x 2 = 1 and the half height 0.5 x 4 = 2; the scale's y of 3 plays no
    // part.
    m_Params.emitterScale = Vector3f(2, 3, 4);
    Build();
    ExpectCorners({{-1, 2, 0}, {1, 2, 0}, {1, -2, 0}, {-1, -2, 0}}, c, "x by x, y by the emitter's z");

    // World alignment ignores a turned camera; facing the view follows it.
    m_Params.emitterScale = Vector3f(1, 1, 1);
    // Half a turn about the y axis makes the camera's right the world's -x. A quad that follows
    // the view therefore has its left and right corners swapped in world space, while a
    // world-aligned one keeps them.
    Quaternionf halfTurn(0.0f, 1.0f, 0.0f, 0.0f);
    m_Params.worldToCamera.SetTR(Vector3f(0, 0, 0), halfTurn);
    m_Settings.renderAlignment = kParticleAlignWorld;
    Build();
    ExpectCorners({{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}}, c, "world aligned");
    m_Settings.renderAlignment = 9;
    Build();
    ExpectCorners({{h, h, 0}, {-h, h, 0}, {-h, -h, 0}, {h, -h, 0}}, c, "an unknown alignment faces the view");
}

TEST_F(ParticleGeometryTest, APivotMovesTheQuadInUnitsOfTheParticleSize)
{
    // Size 2 puts the corners at -1 and 1, so V0 goes from (-1, 1, 0) to (0, -1, 0.5) once the
    // pivot is added.
    m_Particles.size[0] = 2.0f;
    m_Settings.pivot = Vector3f(0.5f, -1.0f, 0.25f);
    Build();
    // P = s x pivot = (1, -2, 0.5), added to each corner before the frame.
    ExpectCorners({{0, -1, 0.5f}, {2, -1, 0.5f}, {2, -3, 0.5f}, {0, -3, 0.5f}}, Vector3f(0, 0, -5), "pivoted");
}

// The limits are fractions of the viewport's width at the particle's depth. The width is 10 at
// distance 5, so sizes there stay between 0.1 x 10 = 1 and 0.5 x 10 = 5. At distance 50 it is 100
// and the lower bound rises to 10, which enlarges the second particle. The third is behind the
// camera, where all four corners fall on its position.
TEST_F(ParticleGeometryTest, TheScreenSizeLimitsKeepHalfSizesBetweenTheirBoundsAndBehindTheCameraCollapses)
{
    m_Settings.minParticleSize = 0.1f;
    m_Settings.maxParticleSize = 0.5f;
    m_Params.SetSizeLimits(m_Settings, false, 10.0f, 5.0f);
    m_Particles.position[0] = Vector3f(0, 0, -5);
    AddParticle(Vector3f(0, 0, -50));
    AddParticle(Vector3f(3, 1, 5));
    Build();
    EXPECT_NEAR(m_Vertices[1].position.x - m_Vertices[0].position.x, 1.0f, kTolerance) << "lo = 1 keeps size 1";
    EXPECT_NEAR(m_Vertices[5].position.x - m_Vertices[4].position.x, 10.0f, kTolerance) << "lo = 10 wins at -50";
    for (int c = 8; c < 12; ++c)
        ExpectNear(m_Vertices[c].position, Vector3f(3, 1, 5), "behind the camera");

    m_Settings.maxParticleSize = 0.1f;
    m_Settings.minParticleSize = 0.0f;
    // The limits have to be computed again, since Build does not pick up the changed settings for
    // them.
    m_Params.SetSizeLimits(m_Settings, false, 10.0f, 5.0f);
    Build();
    EXPECT_NEAR(m_Vertices[1].position.x - m_Vertices[0].position.x, 1.0f, kTolerance) << "hi = 1 at -5";
    // An orthographic view has one width at every depth, so the distance of 5 does not enter: the
    // upper bound is 0.1 x 4 and cuts size 1 down to 0.4.
    m_Params.SetSizeLimits(m_Settings, true, 4.0f, 5.0f);
    Build();
    EXPECT_NEAR(m_Vertices[1].position.x - m_Vertices[0].position.x, 0.4f, kTolerance) << "orthographic: 0.1 x 4";
}

// With a direction of 1 all four normals are the quad's own: towards the camera for a billboard,
// up for a horizontal quad. With 0 each normal points from the centre to its corner, and a
// billboard's is not of unit length: V0 at (-0.5, 0.5, 0) gets exactly (-0.5, 0.5, 0), whose
// length is 0.7071. A horizontal quad's has length 1.
TEST_F(ParticleGeometryTest, NormalsAreFlatAtDirectionOneAndCornerDirectionsAtZero)
{
    const struct
    {
        uint16_t mode;
        float weight;
    } modes[] = {{kParticleRenderBillboard, 0.70710677f}, {kParticleRenderHorizontalBillboard, 1.0f}};
    for (const auto& m : modes)
    {
        m_Settings.renderMode = m.mode;
        m_Settings.normalDirection = 1.0f;
        Build();
        const Vector3f flat = m.mode == kParticleRenderBillboard ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0);
        for (int c = 0; c < 4; ++c)
            ExpectNear(m_Vertices[c].normal, flat, "flat, mode " + std::to_string(m.mode));
        m_Settings.normalDirection = 0.0f;
        Build();
        for (int c = 0; c < 4; ++c)
        {
            const Vector3f corner = m_Vertices[c].position - Vector3f(0, 0, -5);
            ExpectNear(m_Vertices[c].normal, corner / Magnitude(corner) * m.weight,
                       "out of the centre, mode " + std::to_string(m.mode));
        }
    }
}

// In both modes the corners, not the edges, lie half a size from the centre, so a particle of size
// 1 has edges of about 0.7071. Vertical quads also start at the upper right, unlike billboards.
TEST_F(ParticleGeometryTest, HorizontalAndVerticalQuadsLieInTheirPlanesWithCornersAtHalfSize)
{
    m_Settings.renderMode = kParticleRenderHorizontalBillboard;
    Build();
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(m_Vertices[c].position.y, 0.0f, kTolerance) << "in the ground plane";
        EXPECT_NEAR(Magnitude(m_Vertices[c].position - Vector3f(0, 0, -5)), 0.5f, kTolerance);
    }
    // Standing on world up, across the view: unturned, the corners lie on the diagonals.
    m_Settings.renderMode = kParticleRenderVerticalBillboard;
    Build();
    const float d = 0.5f * 0.70710677f;
    ExpectCorners({{d, d, 0}, {-d, d, 0}, {-d, -d, 0}, {d, -d, 0}}, Vector3f(0, 0, -5), "vertical");
}

// V0 and V3 form the head, V1 and V2 the tail. The length is speed x velocityScale + size x
// lengthScale: 1 x 0 + 1 x 2 = 2, then 3 x 1 + 1 x 2 = 5. A still particle has no direction to
// stretch along, so its length is 0 and not the 2 that the length scale alone would give.
TEST_F(ParticleGeometryTest, StretchedQuadsRunBackAlongTheMotionByVelocityAndLengthScales)
{
    m_Settings.renderMode = kParticleRenderStretched;
    const struct
    {
        Vector3f velocity;
        float velocityScale;
        float lengthScale;
        float length;
    } cases[] = {{{1, 0, 0}, 0.0f, 2.0f, 2.0f}, {{3, 0, 0}, 1.0f, 2.0f, 5.0f}, {{0, 0, 0}, 1.0f, 2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        m_Particles.velocity[0] = c.velocity;
        m_Settings.velocityScale = c.velocityScale;
        m_Settings.lengthScale = c.lengthScale;
        Build();
        const Vector3f head = (m_Vertices[0].position + m_Vertices[3].position) * 0.5f;
        const Vector3f tail = (m_Vertices[1].position + m_Vertices[2].position) * 0.5f;
        ExpectNear(head, Vector3f(0, 0, -5), "the head is the particle");
        EXPECT_NEAR(Magnitude(head - tail), c.length, kTolerance);
        if (c.length > 0.0f)
        {
            EXPECT_LT(tail.x, head.x) << "the tail trails the motion";
            EXPECT_NEAR(Magnitude(m_Vertices[0].position - m_Vertices[3].position), 1.0f, kTolerance)
                << "as wide as the particle";
        }
        else
            ExpectNear(m_Vertices[0].position, m_Vertices[2].position, "a still particle is a point");
    }
}

TEST_F(ParticleGeometryTest, AStretchedPivotMovesTheHeadAlongTheMotionAndBothEndsSideways)
{
    m_Settings.renderMode = kParticleRenderStretched;
    // The pivot's y acts along the motion and its x across it. One size ahead puts the head at x =
    // 1, and half of (0, -0.5) gives the -0.25 in y. The tail follows at 1 - 2 = -1, as the length
    // is not changed by the pivot.
    m_Settings.pivot = Vector3f(0.5f, 1.0f, 3.0f);
    m_Particles.velocity[0] = Vector3f(1, 0, 0);
    Build();
    // Head one size ahead, tail two sizes behind it; the width vector (0, -0.5) shifts both by a
    // half of it. The pivot's z does nothing here.
    ExpectNear((m_Vertices[0].position + m_Vertices[3].position) * 0.5f, Vector3f(1, -0.25f, -5), "head");
    ExpectNear((m_Vertices[1].position + m_Vertices[2].position) * 0.5f, Vector3f(-1, -0.25f, -5), "tail");
    ExpectNear(m_Vertices[0].position - m_Vertices[3].position, Vector3f(0, -1, 0), "width");
}

TEST_F(ParticleGeometryTest, SheetTilesRunFromTheTopLeftWithTheNextTileAndTheBlend)
{
    m_Params.SetSheetTiles(4, 2);
    // The sheet has 4 x 2 = 8 tiles and 0.8 x 8 = 6.4. Tile 6 is the third of the second row, so u
    // runs from 0.5 to 0.75 and v from 0.5 down to 0.
    m_SheetPosition = 0.8f;
    Build(true);
    // f = 6.4: tile 6 (u from 0.5, bottom row), blend 0.4, next tile 7.
    EXPECT_NEAR(m_Vertices[0].uv[0], 0.5f, kTolerance);
    EXPECT_NEAR(m_Vertices[0].uv[1], 0.5f, kTolerance);
    EXPECT_NEAR(m_Vertices[2].uv[0], 0.75f, kTolerance);
    EXPECT_NEAR(m_Vertices[2].uv[1], 0.0f, kTolerance);
    EXPECT_NEAR(m_Vertices[0].sheetBlend[0], 0.75f, kTolerance);
    EXPECT_NEAR(m_Vertices[2].sheetBlend[1], 0.0f, kTolerance);
    EXPECT_NEAR(m_Vertices[1].sheetBlend[2], 0.4f, 1e-4f);

    // Counts out of range are clamped, not refused: too many become the module's maximum, and a
    // negative count becomes 1.
    m_Params.SetSheetTiles(100000, -3);
    EXPECT_EQ(m_Params.sheetTilesX, UVModule::kMaxTiles);
    EXPECT_EQ(m_Params.sheetTilesY, 1);
}

// Cycles lose their fraction and are at least 1, so 2.7 gives 2 and 0.5 gives 1, as does a value
// that is not a number. 3e9 becomes 2147483520, the largest float that still fits a signed 32-bit
// integer. The row is kept between 0 and tilesY - 1, so 7 of 3 rows gives 2, and the animation
// type is kept between 0 and 1.
TEST(UVModuleSheet, ConsistencyClampsTheStoredValues)
{
    const struct
    {
        float cycles;
        int32_t tilesY;
        int32_t rowIndex;
        int32_t animationType;
        float expectedCycles;
        int32_t expectedRow;
        int32_t expectedType;
    } cases[] = {{2.7f, 3, 7, 1, 2.0f, 2, 1},
                 {0.5f, 3, -1, -4, 1.0f, 0, 0},
                 {-8.0f, 1, 5, 9, 1.0f, 0, 1},
                 {3e9f, 40000, 1, 0, 2147483520.0f, 1, 0},
                 {NAN, 2, 1, 0, 1.0f, 1, 0}};
    for (const auto& c : cases)
    {
        UVModule module;
        module.cycles = c.cycles;
        module.tilesY = c.tilesY;
        module.rowIndex = c.rowIndex;
        module.animationType = c.animationType;
        module.CheckConsistency();
        EXPECT_EQ(module.cycles, c.expectedCycles) << c.cycles;
        EXPECT_EQ(module.rowIndex, c.expectedRow) << c.rowIndex;
        EXPECT_EQ(module.animationType, c.expectedType);
        EXPECT_LE(module.tilesY, UVModule::kMaxTiles);
    }
}

TEST(UVModuleSheet, PositionsRunOverTheSheetOrAlongOneRow)
{
    ParticleBuffer particles;
    particles.Resize(3);
    const float ages[] = {0.0f, 25.0f, 99.0f};
    for (size_t i = 0; i < 3; ++i)
        particles.agePercent[i] = ages[i], particles.randomSeed[i] = 42;
    UVModule module;
    // Filled with -1, which is no sheet position, so an element that Update skips would fail the
    // check.
    std::vector<float> positions(3, -1.0f);
    module.Update(particles, positions.data(), 0, 3);
    for (float p : positions)
        EXPECT_EQ(p, 0.0f) << "the default curve shows the first tile all life";

    // A curve rising from 0 to 1 over the life: a 4 x 4 sheet's third row runs from 0.5 to 0.75.
    module.frameOverTime.SetState(kMinMaxCurve);
    AnimationCurve& curve = module.frameOverTime.GetMaxCurve();
    curve = AnimationCurve();
    for (const float t : {0.0f, 1.0f})
    {
        Keyframe key(t, t);
        // Slopes of 1 at both keys make the cubic a straight line, so the curve's value equals the
        // age as a fraction and the results can be worked out by hand.
        key.inSlope = key.outSlope = 1.0f;
        curve.AddKey(key);
    }
    // The split form is built again from the keys just added, before Update evaluates the curve.
    module.frameOverTime.BuildSplitCubics();
    module.tilesX = module.tilesY = 4;
    module.animationType = 1;
    module.randomRow = false;
    // A position is (row + curve) / rows: age 25 gives (2 + 0.25) / 4 = 0.5625, and age 99 gives
    // (2 + 0.99) / 4 = 0.7475.
    module.rowIndex = 2;
    module.Update(particles, positions.data(), 0, 3);
    EXPECT_NEAR(positions[0], 0.5f, 1e-5f);
    EXPECT_NEAR(positions[1], 0.5625f, 1e-4f);
    EXPECT_NEAR(positions[2], 0.7475f, 1e-3f);

    // A random row depends on the seed alone: equal seeds, equal rows.
    module.randomRow = true;
    module.Update(particles, positions.data(), 0, 3);
    // The first particle has age 0, where the curve is 0, so its position is the start of the
    // chosen row. The second, with the same seed, must be a quarter of a row further on: 0.25 / 4
    // = 0.0625.
    const float rowStart = positions[0];
    EXPECT_EQ(std::fmod(rowStart * 4.0f, 1.0f), 0.0f) << "a row starts at a multiple of a quarter";
    EXPECT_NEAR(positions[1] - rowStart, 0.0625f, 1e-4f);
}
}
