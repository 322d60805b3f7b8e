// Where the shape module places new particles, which way it sends them, and the box they reach.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleMeshShape.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <cmath>

namespace
{
constexpr float kTwoPi = 6.28318530718f;

float AngleDraw(ParticleRandom& random)
{
    return (1.0f - random.Float01()) * kTwoPi;
}

// The square root spreads points evenly over the disc's area: a draw of 0.75 gives 0.5, and a
// quarter of the area does lie within half the radius.
float DiscDraw(ParticleRandom& random)
{
    return std::sqrt(1.0f - random.Float01());
}

// z uniform in [-1, 1] and an angle: uniform on the sphere. Two draws.
Vector3f SphereDirection(ParticleRandom& random)
{
    const float z = 1.0f - 2.0f * random.Float01();
    const float theta = AngleDraw(random);
    const float k = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(k * std::cos(theta), k * std::sin(theta), z);
}

// A direction inside the cone of half angle A from a disc point (rho, theta).
Vector3f ConeDirection(float sinA, float cosA, float rho, float theta)
{
    // The length is 1 at rho 1 and shrinks towards the axis, down to cosA at the centre, so
    // callers normalise the result before using it as a direction.
    return Vector3f(sinA * rho * std::cos(theta), sinA * rho * std::sin(theta), cosA);
}

Vector3f DrawnConeDirection(ParticleRandom& random, float sinA, float cosA)
{
    const float theta = AngleDraw(random);
    const float rho = DiscDraw(random);
    return ConeDirection(sinA, cosA, rho, theta);
}

// A unit point on the circle from one angle draw.
Vector3f RimPoint(ParticleRandom& random)
{
    const float theta = AngleDraw(random);
    Vector3f c(std::cos(theta), std::sin(theta), 0.0f);
    const float length = Magnitude(c);
    return length > 1e-5f ? c / length : c;
}

bool IsMeshType(int32_t type)
{
    return type == ShapeModule::kMesh || type == ShapeModule::kMeshRenderer ||
           type == ShapeModule::kSkinnedMeshRenderer;
}
}

// Gives one particle's start point and direction in the shape's own space, before the scale and
// the emission matrix. d need not be unit length; Start normalises it. The draws advance the
// module's random state, so their number and order decide where this and later particles land for
// a given seed.
void ShapeModule::DrawPlacement(Vector3f& p, Vector3f& d)
{
    const float R = radius;
    const float A = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(A), cosA = std::cos(A);
    switch (type)
    {
    case kSphere:
    case kSphereShell:
    case kHemisphere:
    case kHemisphereShell:
    {
        const bool shell = type == kSphereShell || type == kHemisphereShell;
        const Vector3f onSphere = SphereDirection(random);
        // The volume within a fraction s of the radius grows as s cubed, so the cube root spreads
        // points evenly: a draw of 0.125 gives s = 0.5. A shell skips this draw.
        const float s = shell ? 1.0f : std::pow(random.Float01(), 0.33333334f);
        p = onSphere * (R * s);
        if (type == kHemisphere || type == kHemisphereShell)
            p.z = std::fabs(p.z);
        d = p;
        break;
    }
    case kCone:
    {
        const float theta = AngleDraw(random);
        const float rho = DiscDraw(random);
        p = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * (R * rho);
        // Without random directions the point's own rho and theta are reused, so a particle at the
        // centre goes straight along z and one on the rim leans by the full angle. Otherwise two
        // fresh draws make the direction independent of the point.
        d = randomDirection ? DrawnConeDirection(random, sinA, cosA) : ConeDirection(sinA, cosA, rho, theta);
        break;
    }
    case kBox:
    {
        const float u1 = random.Float01(), u2 = random.Float01(), u3 = random.Float01();
        p = Vector3f(boxX * 0.5f * (1.0f - 2.0f * u1), boxY * 0.5f * (1.0f - 2.0f * u2),
                     boxZ * 0.5f * (1.0f - 2.0f * u3));
        d = Vector3f(0.0f, 0.0f, 1.0f);
        break;
    }
    case kConeShell:
    {
        const Vector3f c = RimPoint(random);
        p = c * R;
        d = randomDirection ? DrawnConeDirection(random, sinA, cosA) : Vector3f(sinA * c.x, sinA * c.y, cosA);
        break;
    }
    case kConeVolume:
    case kConeVolumeShell:
    {
        Vector3f base;
        if (type == kConeVolume)
        {
            const float theta = AngleDraw(random);
            const float rho = DiscDraw(random);
            base = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * (R * rho);
            d = ConeDirection(sinA, cosA, rho, theta);
        }
        else
        {
            const Vector3f c = RimPoint(random);
            base = c * R;
            d = Vector3f(sinA * c.x, sinA * c.y, cosA);
        }
        // Normalising matters inside the volume: at the centre with a 60 degree angle d is (0, 0,
        // 0.5), and unnormalised it would cover half the length.
        p = base + NormalizeOrZero(d) * (length * random.Float01());
        break;
    }
    case kCircle:
    case kCircleEdge:
    {
        const float theta = (1.0f - random.Float01()) * arc / 360.0f * kTwoPi;
        float r = R;
        if (type == kCircle)
        {
            const float u = random.Float01();
            // Runs linearly from R at a draw of 0 to 0.00001 at a draw of 1, so with a positive R
            // the point, which is also the direction, keeps a little length at the centre.
            r = 0.00001f * u + R * (1.0f - u);
        }
        p = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * r;
        d = p;
        break;
    }
    case kSingleSidedEdge:
        p = Vector3f(R * (1.0f - 2.0f * random.Float01()), 0.0f, 0.0f);
        d = Vector3f(0.0f, 1.0f, 0.0f);
        break;
    default: break;
    }
}

// Handles the particles from fromIndex to the end of the buffer. Their positions and velocities
// must be filled in first: the position is added to, and the velocity supplies the speed.
void ShapeModule::Start(const ParticleSystemRuntimeState& state, ParticleBuffer& particles, const Matrix4x4f& emission,
                        size_t fromIndex, bool computeAxis)
{
    // Mesh shapes place nothing while no mesh with triangles is resolved and acquired.
    const bool onMesh = IsMeshType(type);
    if (onMesh && (meshSource == nullptr || !meshSource->CanPlace()))
        return;
    // DrawPlacement has already applied randomDirection to these two by drawing inside the cone.
    // The cone volumes are not among them and get a direction from the whole sphere.
    const bool directionChosenInCone = type == kCone || type == kConeShell;
    for (size_t i = fromIndex; i < particles.GetParticleCount(); ++i)
    {
        Vector3f p(0.0f, 0.0f, 0.0f), d(0.0f, 0.0f, 0.0f);
        if (onMesh)
        {
            ColorRGBA32 tint;
            meshSource->Place(placementMode, useMeshColors, random, p, d, tint);
            // Must come before the random direction below, since it moves the point along the d
            // that Place returned.
            p = p + d * meshNormalOffset;
            particles.color[i] = TintByMeshColor(particles.color[i], tint);
        }
        else
            DrawPlacement(p, d);
        if (randomDirection && !directionChosenInCone)
            d = SphereDirection(random);
        d = NormalizeOrZero(d);
        const Vector3f offset = MultiplyVector3x3(emission, ScaleEach(p, state.shapeScale));
        particles.position[i] = particles.position[i] + offset;
        // The old direction is dropped and the speed kept: a velocity of (0, 3, 4) becomes 5 along
        // d, before the matrix is applied.
        particles.velocity[i] = MultiplyVector3x3(emission, d * Magnitude(particles.velocity[i]));
        if (!particles.hasAxisOfRotation || !computeAxis)
            continue;
        const Vector3f forward(0.0f, 0.0f, 1.0f);
        // Perpendicular to both z and d. For a unit d the squared length is the squared sine of
        // the angle between them, so the 0.01 limit turns down directions within about 5.7 degrees
        // of the z axis, either way.
        Vector3f axis = Cross(forward, d);
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Cross(forward, offset);
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Vector3f(0.0f, 1.0f, 0.0f);
        particles.axisOfRotation[i] = Normalize(axis);
    }
}

// Builds the box in two stages: where DrawPlacement can put a point, scaled by shapeScale, then
// how far particles travel from there, with shortest and longest as signed distances along the
// direction.
void ShapeModule::GetBounds(Vector3f& low, Vector3f& high, const Vector3f& shapeScale, float shortest,
                            float longest) const
{
    const float R = radius;
    const float A = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(A), cosA = std::cos(A);
    const Vector3f half(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
    switch (type)
    {
    case kSphere:
    case kSphereShell: low = Vector3f(-R, -R, -R), high = Vector3f(R, R, R); break;
    case kHemisphere:
    case kHemisphereShell: low = Vector3f(-R, -R, 0.0f), high = Vector3f(R, R, R); break;
    case kCone:
    case kConeShell: low = Vector3f(-R, -R, 0.0f), high = Vector3f(R, R, 0.0f); break;
    case kBox: low = -half, high = half; break;
    case kConeVolume:
    case kConeVolumeShell:
    {
        // Inside the volume, points near the axis travel straight out to the full length.
        const float reach = R + length * sinA;
        // Every shell point leans by the full angle, so length 2 at 60 degrees reaches a depth of
        // 1, against 2 for the volume.
        const float depth = type == kConeVolume ? length : length * cosA;
        low = Vector3f(-reach, -reach, 0.0f), high = Vector3f(reach, reach, depth);
        break;
    }
    case kCircle:
    case kCircleEdge: low = Vector3f(-R, -R, -0.1f), high = Vector3f(R, R, 0.1f); break;
    case kSingleSidedEdge: low = Vector3f(-R, -0.1f, -0.1f), high = Vector3f(R, 0.1f, 0.1f); break;
    default:
        // The mesh shapes' box is their resolved mesh's (or renderer's), empty without one.
        low = high = Vector3f(0.0f, 0.0f, 0.0f);
        if (meshSource != nullptr)
        {
            const AABB& box = meshSource->GetBounds();
            low = box.m_Center - box.m_Extent, high = box.m_Center + box.m_Extent;
        }
        break;
    }
    low = ScaleEach(low, shapeScale);
    high = ScaleEach(high, shapeScale);

    const bool coneLike = type == kCone || type == kConeShell || type == kConeVolume || type == kConeVolumeShell;
    // Component limits of a unit direction. The full range stays for random directions and for
    // spheres, circles and meshes; kCone and kConeShell narrow it even when random, because their
    // draw stays in the cone.
    Vector3f dmin(-1.0f, -1.0f, -1.0f), dmax(1.0f, 1.0f, 1.0f);
    if (!randomDirection || type == kCone || type == kConeShell)
    {
        if (type == kHemisphere || type == kHemisphereShell)
            dmin.z = 0.0f;
        else if (coneLike)
            dmin = Vector3f(-sinA, -sinA, 0.0f), dmax = Vector3f(sinA, sinA, 1.0f);
        else if (type == kBox)
            dmin = Vector3f(0.0f, 0.0f, 0.0f), dmax = Vector3f(0.0f, 0.0f, 1.0f);
        else if (type == kSingleSidedEdge)
            dmin = Vector3f(0.0f, 0.0f, 0.0f), dmax = Vector3f(0.0f, 1.0f, 0.0f);
    }
    // With directions all round, a negative distance reaches as far as a positive one: a longest
    // of -5 must widen the box as 5 does, and the next min and max would otherwise ignore it.
    if (randomDirection && type != kCone && type != kConeShell)
        shortest = std::fabs(shortest), longest = std::fabs(longest);
    for (int axis = 0; axis < 3; ++axis)
    {
        float& lo = (&low.x)[axis];
        float& hi = (&high.x)[axis];
        const float dl = (&dmin.x)[axis], dh = (&dmax.x)[axis];
        // Widens a side or leaves it alone: with a high z of 2, a direction range of 0 to 1 and
        // longest 5, high becomes 7 and low stays.
        lo = std::min(lo, lo + dl * longest);
        hi = std::max(hi, hi + dh * longest);
        lo = std::min({lo, dl * shortest, dh * shortest});
        hi = std::max({hi, dl * shortest, dh * shortest});
    }
}
