// The quads of billboard, stretched, horizontal and vertical particles, written by the geometry
// jobs straight into the dynamic vertex buffer.

#include "Runtime/Particles/ParticleGeometry.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pi / 4 radians, 45 degrees: the angle from a plane axis to a quad's corner, added to the
// particle's rotation in BuildPlaneAligned.
constexpr float kQuarterTurn = 0.7853981f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kBillboardCornerWeight = 0.70710677f;
// Compared with squared lengths in HasPivot and BuildStretched, where it cuts off at a length of
// about 0.0032, but with plain lengths in PrepareParticleRenderParams.
constexpr float kSmallLength = 1e-5f;

// A 3 x 3 matrix by its columns.
struct Basis
{
    Vector3f x, y, z;

    Vector3f operator*(const Vector3f& v) const { return x * v.x + y * v.y + z * v.z; }
    // The product is taken column by column, so (a * b) * v equals a * (b * v) and the right-hand
    // factor acts first.
    Basis operator*(const Basis& b) const { return Basis{*this * b.x, *this * b.y, *this * b.z}; }
};

Basis BasisOf(const Matrix4x4f& m)
{
    // Get takes the row, then the column. The translation is left out, so the result suits
    // directions and corner offsets, not points.
    return Basis{Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0)), Vector3f(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1)),
                 Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2))};
}

// An affine matrix taken apart once, for loops that transform every particle.
struct Affine
{
    explicit Affine(const Matrix4x4f& m) : basis(BasisOf(m)), translation(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3)) {}

    Vector3f operator*(const Vector3f& p) const { return basis * p + translation; }

    Basis basis;
    Vector3f translation;
};

// Ignores the bottom row, so it fits affine matrices and not projections. The matrix is taken
// apart on each call, which is why the loops keep simToWorld as an Affine.
Vector3f TransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Affine(m) * p;
}

// A zero vector comes back as zero instead of NaN, so a quad collapsed to a point gets baseNormal
// alone as its normals.
Vector3f UnitOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0, 0, 0);
}

// Right-handed rotations about one axis.
Basis RotationX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return Basis{Vector3f(1, 0, 0), Vector3f(0, c, s), Vector3f(0, -s, c)};
}
Basis RotationY(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return Basis{Vector3f(c, 0, -s), Vector3f(0, 1, 0), Vector3f(s, 0, c)};
}
// The columns are the images of the axes: at 90 degrees +x goes to +y, counter-clockwise as seen
// from +z.
Basis RotationZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return Basis{Vector3f(c, s, 0), Vector3f(-s, c, 0), Vector3f(0, 0, 1)};
}

// The turn of particle i as a billboard: clockwise as seen from +z for a positive angle.
Basis BillboardRotation(const ParticleBuffer& particles, size_t i)
{
    // The rightmost factor acts first: the quad turns about z in its own plane, then about x, then
    // about y. Changing the order changes the result as soon as two angles are nonzero.
    if (particles.has3DRotation)
        return RotationY(-particles.rotationY[i]) * RotationX(-particles.rotationX[i]) *
               RotationZ(-particles.rotation[i]);
    return RotationZ(-particles.rotation[i]);
}

struct SheetCoordinates
{
    float u0, uR, vB, vT;
};

// Tiles count from the left along the top row, while v grows upwards, hence the subtraction from
// 1. In a 4 x 2 sheet tile 5 is column 1 of row 1: u runs from 0.25 to 0.5 and v from 0 to 0.5.
// The tile counts must not be 0, which SetSheetTiles ensures.
SheetCoordinates TileCoordinates(const ParticleRenderParams& params, uint32_t tile)
{
    const float u0 = float(tile % params.sheetTilesX) * params.sheetTileWidth;
    const float vB = 1.0f - params.sheetTileHeight - float(tile / params.sheetTilesX) * params.sheetTileHeight;
    return SheetCoordinates{u0, u0 + params.sheetTileWidth, vB, vB + params.sheetTileHeight};
}

// The quad's corners as the table of vertices lays them out, from the two corner offsets.
struct QuadCorners
{
    // An unturned billboard lists top left, top right, bottom right, bottom left.
    // QuadWriter::Write pairs the texture coordinates with the corners by this order, so both have
    // to change together.
    Vector3f position[4];
    Vector3f normal[4];
};

// The normals of a symmetric quad: baseNormal plus or minus w times the unit corner directions.
struct QuadNormals
{
    // A collapsed quad: every normal is baseNormal.
    explicit QuadNormals(const ParticleRenderParams& params)
        : normal{params.baseNormal, params.baseNormal, params.baseNormal, params.baseNormal}
    {
    }
    QuadNormals(const ParticleRenderParams& params, const Vector3f& o0, const Vector3f& o1)
    {
        const float w = params.cornerNormalWeight;
        // Corners 2 and 3 lie opposite corners 0 and 1, so two normalised directions and their
        // negatives serve all four.
        const Vector3f n0 = UnitOrZero(o0) * w, n1 = UnitOrZero(o1) * w;
        const Vector3f& base = params.baseNormal;
        normal[0] = base + n0;
        normal[1] = base + n1;
        normal[2] = base - n0;
        normal[3] = base - n1;
    }

    Vector3f normal[4];
};

// Puts particle i into vertices 4 * i to 4 * i + 3, so no quad depends on another having been
// written. It holds references to the parameters and values, which must outlive it.
class QuadWriter
{
public:
    QuadWriter(const ParticleRenderParams& params, const ParticleRenderValues& values, ParticleVertex* out)
        : m_Params(params),
          m_Values(values),
          m_Out(out)
    {
    }

    // Corners C + o0, C + o1, C - o0, C - o1.
    void WriteSymmetric(size_t i, const Vector3f& centre, const Vector3f& o0, const Vector3f& o1)
    {
        WriteSymmetric(i, centre, o0, o1, QuadNormals(m_Params, o0, o1));
    }
    // Takes finished normals, so that BuildBillboards can normalise once for a whole uniformly
    // turned system.
    [[gnu::always_inline]] void WriteSymmetric(size_t i, const Vector3f& centre, const Vector3f& o0, const Vector3f& o1,
                                               const QuadNormals& normals)
    {
        Write(i, QuadCorners{{centre + o0, centre + o1, centre - o0, centre - o1},
                             {normals.normal[0], normals.normal[1], normals.normal[2], normals.normal[3]}});
    }

    // Inlined into every loop: the corners stay in registers instead of going through memory.
    [[gnu::always_inline]] void Write(size_t i, const QuadCorners& corners)
    {
        // Without a sheet the quad shows the whole texture, and the next tile equals the current
        // one with a blend of 0.
        SheetCoordinates tile{0.0f, 1.0f, 0.0f, 1.0f};
        SheetCoordinates next = tile;
        float blend = 0.0f;
        if (m_Params.hasSheet)
        {
            const float frame = m_Values.sheetPositions[i] * m_Params.sheetFrameCount;
            // The whole part picks the tile and the fraction blends towards the next: position
            // 0.35 of 8 tiles gives frame 2.8, tile 2, blend 0.8 and next tile 3. The test sends
            // negative and NaN frames to tile 0, since converting them to unsigned is undefined.
            const uint32_t k = frame > 0.0f ? static_cast<uint32_t>(frame) : 0u;
            blend = frame - float(k);
            tile = TileCoordinates(m_Params, k);
            next = TileCoordinates(m_Params, k + 1);
        }
        const float u[4] = {tile.u0, tile.uR, tile.uR, tile.u0};
        const float v[4] = {tile.vT, tile.vT, tile.vB, tile.vB};
        const float nu[4] = {next.u0, next.uR, next.uR, next.u0};
        const float nv[4] = {next.vT, next.vT, next.vB, next.vB};
        ParticleVertex* quad = m_Out + 4 * i;
        for (int c = 0; c < 4; ++c)
            quad[c] = ParticleVertex{
                corners.position[c], corners.normal[c], m_Values.colors[i], {u[c], v[c]}, {nu[c], nv[c], blend, 0.0f}};
    }

private:
    const ParticleRenderParams& m_Params;
    const ParticleRenderValues& m_Values;
    ParticleVertex* m_Out;
};

// Half the drawn size: the particle's size kept between the screen-size limits at its depth; zero
// behind a perspective camera.
float ClampedHalfSize(const ParticleRenderParams& params, float size, float depth)
{
    // Depth is negative ahead of the camera and so are the perspective slopes, which makes the
    // limits positive there. With slopes -0.01 and -0.5 at depth -10 the limits are 0.1 and 5:
    // size 8 gives a half size of 4, cut to 2.5. A negative lower limit collapses the quad.
    const float lo = params.minSizeSlope * depth + params.minSizeOffset;
    float half = lo >= 0.0f ? std::max(size, lo) * 0.5f : 0.0f;
    const float hi = params.maxSizeSlope * depth + params.maxSizeOffset;
    // The upper limit comes last, so it wins where the two limits cross. A negative one is not
    // applied.
    if (hi >= 0.0f && hi * 0.5f < half)
        half = hi * 0.5f;
    return half;
}

// The camera-space depth of a simulation-space point: the third row of simToCamera.
struct DepthRow
{
    explicit DepthRow(const ParticleRenderParams& params)
        : row(params.simToCamera.Get(2, 0), params.simToCamera.Get(2, 1), params.simToCamera.Get(2, 2)),
          offset(params.simToCamera.Get(2, 3))
    {
    }

    // One dot product gives the depth without transforming the whole point, as the size limits
    // need nothing else.
    float operator()(const Vector3f& p) const { return Dot(row, p) + offset; }

    Vector3f row;
    float offset;
};

bool HasPivot(const ParticleRenderSettings& settings)
{
    // The squared length is tested, so pivots shorter than about 0.0032 take the cheaper centred
    // path.
    return SqrMagnitude(settings.pivot) > kSmallLength;
}

Basis EmitterScaleSwapped(const ParticleRenderParams& params)
{
    // A diagonal scale with y and z exchanged: (2, 3, 4) becomes (2, 4, 3). Its users multiply it
    // on the left of a rotation, so it acts along the axes that the rotation leads to.
    const Vector3f& s = params.emitterScale;
    return Basis{Vector3f(s.x, 0, 0), Vector3f(0, s.z, 0), Vector3f(0, 0, s.y)};
}

void BuildBillboards(const ParticleRenderParams& params, const ParticleRenderSettings& settings,
                     const ParticleBuffer& particles, const ParticleRenderValues& values, QuadWriter& writer)
{
    // The default faces the camera: the quad's x and y follow the camera's axes in world space.
    // World and local alignment replace this basis.
    Basis alignment = BasisOf(params.cameraToWorld);
    if (settings.renderAlignment == kParticleAlignWorld)
        alignment = Basis{Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    else if (settings.renderAlignment == kParticleAlignLocal)
        alignment = BasisOf(params.systemRotation);
    const Basis frame = EmitterScaleSwapped(params) * alignment;
    const bool pivoted = HasPivot(settings);
    const size_t count = particles.GetParticleCount();
    const Affine simToWorld(params.simToWorld);
    const DepthRow depth(params);
    // Under uniformRotation particle 0 stands for them all. The count is tested first because an
    // empty buffer also counts as uniform and has no particle 0 to read.
    Basis turned = count != 0 && params.uniformRotation ? frame * BillboardRotation(particles, 0) : frame;
    // Turned alike, every quad has the same corner directions: only their lengths differ.
    const Vector3f corner0 = turned * Vector3f(-1, 1, 0), corner1 = turned * Vector3f(1, 1, 0);
    const QuadNormals sharedNormals(params, corner0, corner1);
    // A quad of zero size has no corner directions, so it takes these normals. The per-particle
    // path gets the same result through UnitOrZero.
    const QuadNormals collapsedNormals(params);
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = particles.position[i];
        const float s = values.sizes[i];
        const float h = ClampedHalfSize(params, s, depth(p));
        const Vector3f centre = simToWorld * p;
        if (params.uniformRotation && !pivoted)
        {
            writer.WriteSymmetric(i, centre, corner0 * h, corner1 * h, h > 0.0f ? sharedNormals : collapsedNormals);
            continue;
        }
        // In the uniform case turned keeps the value from before the loop, which the pivoted path
        // below still uses.
        if (!params.uniformRotation)
            turned = frame * BillboardRotation(particles, i);
        if (!pivoted)
        {
            writer.WriteSymmetric(i, centre, turned * Vector3f(-h, h, 0), turned * Vector3f(h, h, 0));
            continue;
        }
        // The pivot is a fraction of the particle's size, added before the turn, so the quad
        // swings about the particle's position instead of its own middle.
        const Vector3f P = settings.pivot * s;
        const Vector3f q0 = turned * (Vector3f(-h, h, 0) + P), q1 = turned * (Vector3f(h, h, 0) + P);
        // A pivoted quad is no longer symmetric about centre, so its four corners are worked out
        // one by one instead of by negating two.
        const Vector3f q2 = turned * (Vector3f(h, -h, 0) + P), q3 = turned * (Vector3f(-h, -h, 0) + P);
        const float w = params.cornerNormalWeight;
        const Vector3f n0 = UnitOrZero(q0) * w, n1 = UnitOrZero(q1) * w;
        const Vector3f& base = params.baseNormal;
        writer.Write(i, QuadCorners{{centre + q0, centre + q1, centre + q2, centre + q3},
                                    {base + n0, base + n1, base - n0, base - n1}});
    }
}

// Horizontal and vertical quads turn by the z rotation in the plane of the mode's two axes; their
// corners lie h from the centre. A pivot moves the quad in that plane before the turn (its x to
// the viewer's right, its y along the up axis) and along the plane's normal by its z.
void BuildPlaneAligned(const ParticleRenderParams& params, const ParticleRenderSettings& settings,
                       const ParticleBuffer& particles, const ParticleRenderValues& values, QuadWriter& writer)
{
    // The axes from PrepareParticleRenderParams are in camera space, and this basis takes them
    // back to world space with the emitter's scale.
    const Basis toWorld = EmitterScaleSwapped(params) * BasisOf(params.cameraToWorld);
    const Vector3f a = params.axisRight, b = params.axisUp;
    const Vector3f planeNormal = toWorld * UnitOrZero(Cross(a, b));
    const bool pivoted = HasPivot(settings);
    const Affine simToWorld(params.simToWorld);
    const DepthRow depth(params);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const Vector3f& p = particles.position[i];
        const float s = values.sizes[i];
        const float h = ClampedHalfSize(params, s, depth(p));
        // At rotation 0 and h = 1 the first corner is 0.707 a + 0.707 b and the second, a quarter
        // circle further, 0.707 b - 0.707 a. The other two are their negatives.
        const float phi = particles.rotation[i] + kQuarterTurn;
        const float c = std::cos(phi), sn = std::sin(phi);
        Vector3f centre = simToWorld * p;
        if (!pivoted)
        {
            writer.WriteSymmetric(i, centre, toWorld * ((a * c + b * sn) * h), toWorld * ((b * c - a * sn) * h));
            continue;
        }
        // The axes turned by the particle's rotation, so that the pivot turns with the quad.
        const float r = particles.rotation[i];
        const Vector3f turnedA = a * std::cos(r) + b * std::sin(r), turnedB = b * std::cos(r) - a * std::sin(r);
        const Vector3f P = settings.pivot * s;
        // P.x is negated because axisRight starts out as -x in PrepareParticleRenderParams and
        // points to the viewer's left.
        centre = centre + toWorld * (turnedA * -P.x + turnedB * P.y) + planeNormal * P.z;
        writer.WriteSymmetric(i, centre, toWorld * ((a * c + b * sn) * h), toWorld * ((b * c - a * sn) * h));
    }
}

// The camera-space half-width vector across the plane through the eye, the head and the tail.
Vector3f StretchWidth(const Vector3f& head, const Vector3f& tail, float h)
{
    // These are the x and y of tail cross head; leaving out z keeps the width parallel to the view
    // plane. Head (0, 0, -10) and tail (-1, 0, -10) give a = 0 and b = -10, so the width is (0,
    // -h, 0).
    float a = head.z * tail.y - head.y * tail.z;
    float b = head.x * tail.z - head.z * tail.x;
    const float length = std::sqrt(a * a + b * b);
    // Both are zero when head and tail coincide or lie on one line of sight. The quad then has no
    // width, where a division would give NaN.
    if (length > 0.0f)
        a /= length, b /= length;
    else
        a = 0.0f, b = 0.0f;
    return Vector3f(a * h, b * h, 0.0f);
}

void BuildStretched(const ParticleRenderParams& params, const ParticleRenderSettings& settings,
                    const ParticleBuffer& particles, const ParticleRenderValues& values, QuadWriter& writer)
{
    const Basis toWorld = EmitterScaleSwapped(params) * BasisOf(params.cameraToWorld);
    const Basis simToCamera = BasisOf(params.simToCamera);
    const bool pivoted = HasPivot(settings);
    const Affine simToWorld(params.simToWorld);
    const DepthRow depth(params);
    const float w = params.cornerNormalWeight;
    const Vector3f& base = params.baseNormal;
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const Vector3f& p = particles.position[i];
        const float s = values.sizes[i];
        const float h = ClampedHalfSize(params, s, depth(p));
        const Vector3f world = simToWorld * p;
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        // The velocity relative to the camera. Both terms are in camera space, as
        // PrepareParticleRenderParams has already turned cameraVelocity.
        const Vector3f vc = simToCamera * v - params.cameraVelocity * settings.cameraVelocityScale;
        const float lengthSquared = SqrMagnitude(vc);
        // Near standstill the direction is undefined, so g = 0 drops the length term and the
        // pivot's shift along the motion.
        const float g = lengthSquared <= kSmallLength ? 0.0f : 1.0f / std::sqrt(lengthSquared);
        // Multiplied by vc this gives a length of speed * velocityScale + size * lengthScale. At
        // speed 4, size 0.5 and scales 0.1 and 2, g is 0.25 and f is 0.35, so the tail trails by
        // 1.4 = 0.4 + 1.
        const float f = settings.velocityScale + settings.lengthScale * s * g;
        Vector3f head = TransformPoint(params.worldToCamera, world);
        if (pivoted)
            head = head + vc * (g * s * settings.pivot.y);
        Vector3f tail = head - vc * f;
        const Vector3f e = StretchWidth(head, tail, h);
        if (pivoted)
        {
            head = head + e * (s * settings.pivot.x);
            tail = tail + e * (s * settings.pivot.x);
        }
        // Without a pivot the head is still the particle's own position, so the trip back from
        // camera space is spared.
        const Vector3f H = pivoted ? TransformPoint(params.cameraToWorld, head) : world;
        const Vector3f T = TransformPoint(params.cameraToWorld, tail);
        const Vector3f side = toWorld * e;
        const Vector3f n = UnitOrZero(side) * w;
        // In this corner order u runs from head to tail and v across the width.
        writer.Write(i,
                     QuadCorners{{H + side, T + side, T - side, H - side}, {base + n, base + n, base - n, base - n}});
    }
}

// Compares exactly with particle 0, so the slightest difference gives false. None or one particle
// gives true.
bool AllRotationsEqual(const ParticleBuffer& particles)
{
    const size_t count = particles.GetParticleCount();
    for (size_t i = 1; i < count; ++i)
    {
        if (particles.rotation[i] != particles.rotation[0])
            return false;
        if (particles.has3DRotation &&
            (particles.rotationX[i] != particles.rotationX[0] || particles.rotationY[i] != particles.rotationY[0]))
            return false;
    }
    return true;
}
}

// The block holds colours, then sizes, then sheet positions: 100 particles with a sheet take 1200
// bytes, with sizes at 400 and sheet positions at 800. The old pointers are overwritten, so an
// earlier block must be freed first. The contents start uninitialised.
void ParticleRenderValues::Allocate(size_t particleCount, bool withSheet)
{
    count = particleCount;
    const size_t perParticle = withSheet ? 12 : 8;
    auto* block = static_cast<uint8_t*>(
        KS_MALLOC_ALIGNED(std::max<size_t>(particleCount, 1) * perParticle, 16, MemoryLabel::TempJobAlloc));
    colors = reinterpret_cast<ColorRGBA32*>(block);
    sizes = reinterpret_cast<float*>(block + particleCount * sizeof(ColorRGBA32));
    sheetPositions = withSheet ? sizes + particleCount : nullptr;
}

void ParticleRenderValues::Free()
{
    // colors is the start of the shared block, so this one call releases all the arrays. The reset
    // below makes a second Free do nothing.
    if (colors != nullptr)
        KS_FREE(colors, MemoryLabel::TempJobAlloc);
    *this = ParticleRenderValues();
}

void ParticleRenderParams::SetSizeLimits(const ParticleRenderSettings& settings, bool orthographic, float viewportWidth,
                                         float farDistance)
{
    // Cleared first, so that limits from the other kind of projection do not linger. A perspective
    // camera with far distance 0 keeps them all at 0, and ClampedHalfSize then cuts the quads to
    // nothing.
    minSizeSlope = maxSizeSlope = minSizeOffset = maxSizeOffset = 0.0f;
    if (orthographic)
    {
        minSizeOffset = settings.minParticleSize * viewportWidth;
        maxSizeOffset = settings.maxParticleSize * viewportWidth;
    }
    else if (farDistance != 0.0f)
    {
        minSizeSlope = settings.minParticleSize * -viewportWidth / farDistance;
        maxSizeSlope = settings.maxParticleSize * -viewportWidth / farDistance;
    }
}

void ParticleRenderParams::SetSheetTiles(int32_t tilesX, int32_t tilesY)
{
    // At least 1 tile each way keeps the divisions in TileCoordinates and the tile sizes valid.
    // The mask below fits the count into the 15 bits beside hasSheet.
    sheetTilesX = static_cast<uint16_t>(std::clamp(tilesX, 1, UVModule::kMaxTiles));
    sheetTilesY = static_cast<uint16_t>(std::clamp(tilesY, 1, UVModule::kMaxTiles)) & 0x7FFF;
}

void EvaluateParticleRenderModules(const ParticleRenderData& modules, const ParticleBuffer& particles,
                                   ParticleRenderValues& values)
{
    // The modules work on copies, so the start colours and sizes in the buffer stay as they are
    // for the next evaluation.
    const size_t count = std::min(values.count, particles.GetParticleCount());
    std::copy(particles.color.begin(), particles.color.begin() + count, values.colors);
    std::copy(particles.size.begin(), particles.size.begin() + count, values.sizes);
    // Over lifetime first, then by speed.
    if (modules.color != nullptr && modules.color->GetEnabled())
        modules.color->Process(particles, values.colors, 0, count);
    if (modules.colorBySpeed != nullptr && modules.colorBySpeed->GetEnabled())
        modules.colorBySpeed->Process(particles, values.colors, 0, count);
    if (modules.size != nullptr && modules.size->GetEnabled())
        modules.size->Update(particles, values.sizes, 0, count);
    if (modules.sizeBySpeed != nullptr && modules.sizeBySpeed->GetEnabled())
        modules.sizeBySpeed->Update(particles, values.sizes, 0, count);
    // Allocate leaves this array uninitialised, so it is filled even without an enabled module:
    // zeros show tile 0.
    if (values.sheetPositions != nullptr)
    {
        if (modules.uv != nullptr && modules.uv->GetEnabled())
            modules.uv->Update(particles, values.sheetPositions, 0, count);
        else
            std::fill(values.sheetPositions, values.sheetPositions + count, 0.0f);
    }
}

void PrepareParticleRenderParams(ParticleRenderParams& params, const ParticleRenderSettings& settings,
                                 ParticleBuffer& particles, const ParticleRenderData& modules,
                                 ParticleRenderValues& values)
{
    // simToCamera comes first: the sort below and the depth test of the builders read it.
    MultiplyMatrices3x4(params.worldToCamera, params.simToWorld, params.simToCamera);
    Matrix4x4f::InvertAffine(params.worldToCamera, params.cameraToWorld);
    const Basis worldToCamera = BasisOf(params.worldToCamera);
    const Vector3f velocity = params.cameraVelocity;
    // Replaced in place by its camera-space value, so this function may run once per filled
    // params; a second run would turn the velocity again.
    params.cameraVelocity = worldToCamera * velocity;
    // Sorting reorders the buffer, so it must precede the evaluation below, whose arrays are
    // matched to particles by index.
    if (settings.sortMode != kParticleSortNone)
    {
        Matrix4x4f cameraToSim;
        Matrix4x4f::InvertAffine(params.simToCamera, cameraToSim);
        SortParticles(params.simToCamera, cameraToSim, particles, settings.sortMode);
    }
    EvaluateParticleRenderModules(modules, particles, values);

    params.sheetFrameCount = float(params.sheetTilesX) * float(params.sheetTilesY);
    params.sheetTileWidth = 1.0f / float(params.sheetTilesX);
    params.sheetTileHeight = 1.0f / float(params.sheetTilesY);

    Vector3f right(-1, 0, 0), up(0, 0, 1);
    if (settings.renderMode == kParticleRenderVerticalBillboard)
    {
        // Where the camera sees the world's z axis, less its camera-y part; right is this vector
        // turned by 90 degrees. A worldToCamera that merely negates z gives q = (0, 0, -1) and
        // right = (-1, 0, 0), as in the horizontal mode.
        const Vector3f q(params.worldToCamera.Get(0, 2), 0.0f, params.worldToCamera.Get(2, 2));
        const float length = Magnitude(q);
        // With q near zero there is no direction to take, and a zero axis collapses the quads to
        // lines.
        right = length > kSmallLength ? Vector3f(q.z, 0.0f, -q.x) / length : Vector3f(0, 0, 0);
        up = Vector3f(0, 1, 0);
    }
    params.axisRight = worldToCamera * right;
    params.axisUp = worldToCamera * up;
    params.hasSheet = values.sheetPositions != nullptr ? 1 : 0;

    // normalDirection shares the normal between facing and spreading: 1 gives 90 degrees, so sine
    // 1 and flat normals; 0 leaves just the outward corner directions.
    const float theta = settings.normalDirection * 90.0f * kDegreesToRadians;
    if (settings.renderMode == kParticleRenderHorizontalBillboard ||
        settings.renderMode == kParticleRenderVerticalBillboard)
    {
        const Vector3f k = Cross(params.axisRight, params.axisUp);
        // The guard covers the zero axis above, whose cross product cannot be normalised.
        const float length = Magnitude(k);
        params.baseNormal = (length > kSmallLength ? k / length : Vector3f(0, 0, 0)) * std::sin(theta);
    }
    else
        params.baseNormal = BasisOf(params.cameraToWorld) * Vector3f(0.0f, 0.0f, std::sin(theta));
    params.cornerNormalWeight =
        (settings.renderMode == kParticleRenderBillboard ? kBillboardCornerWeight : 1.0f) * std::cos(theta);

    // The start rotation is a constant until the initial module's rotation settings exist.
    const bool rotationModulesOff = (modules.rotation == nullptr || !modules.rotation->GetEnabled()) &&
                                    (modules.rotationBySpeed == nullptr || !modules.rotationBySpeed->GetEnabled());
    // Must follow the sort only in buffer order, not in result; an enabled rotation module spares
    // the scan. Just BuildBillboards reads the flag.
    params.uniformRotation = rotationModulesOff && AllRotationsEqual(particles);
}

void BuildParticleQuads(const ParticleRenderParams& params, const ParticleRenderSettings& settings,
                        const ParticleBuffer& particles, const ParticleRenderValues& values, ParticleVertex* out)
{
    // out must have room for four vertices per particle, and params and values must already have
    // been through PrepareParticleRenderParams.
    QuadWriter writer(params, values, out);
    switch (settings.renderMode)
    {
    case kParticleRenderBillboard: BuildBillboards(params, settings, particles, values, writer); break;
    case kParticleRenderStretched: BuildStretched(params, settings, particles, values, writer); break;
    case kParticleRenderHorizontalBillboard:
    case kParticleRenderVerticalBillboard: BuildPlaneAligned(params, settings, particles, values, writer); break;
    default: break;
    }
}
