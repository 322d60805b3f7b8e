/*
 * Computes a dynamic body's centre of mass and principal inertia from its shapes.
 * setMassAndUpdateInertia walks the shapes twice, taking each one's mass and inertia at density 1
 * from LocalMassProperties: the first walk finds the total mass and centre, the second sums the
 * tensors about that centre with ParallelAxis. The sum is scaled to the requested mass and split
 * by DiagonalizeSymmetric into three moments and a rotation, which go to the body as its inertia
 * and mass frame. The walks must run in this order, since the second needs the centre from the
 * first.
 */
#include "Platform/PhysX/KitRigidBodyExt.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitShape.h"

#include <cmath>
#include <numbers>

namespace kit3d
{
namespace
{
// Sums over the counted shapes at density 1; they are scaled to the requested mass only when the
// tensor is diagonalised.
struct MassProperties
{
    float mass = 0.0f;
    // The inertia tensor about the centre of mass, in the actor's frame.
    Mat33 inertia = Mat33::Diagonal(Vec3::Zero());
    Vec3 centre;
};

// A hull's volume (as tetrahedra from the origin to its faces) and the inertia of its bounding box:
// close for the hulls meshes are usually cooked into, centred on their origin.
bool ConvexMassProperties(const ConvexMeshGeometry& geometry, float& mass, Vec3& inertia)
{
    const ConvexMesh& hull = *geometry.convexMesh;
    const Vec3& scale = geometry.scale.scale;
    float volume = 0.0f;
    Bounds3 bounds = Bounds3::Empty();
    for (uint32_t f = 0; f < hull.getNbPolygons(); ++f)
    {
        // The index buffer is read as three vertex indices per polygon, so polygon f starts at 3 *
        // f.
        const uint16_t* face = hull.getIndexBuffer() + 3 * f;
        const Vec3 a = hull.getVertices()[face[0]].multiply(scale);
        const Vec3 b = hull.getVertices()[face[1]].multiply(scale);
        const Vec3 c = hull.getVertices()[face[2]].multiply(scale);
        // The volumes are signed, so parts outside the hull cancel when the faces wind the same
        // way. The corners (1,0,0), (0,1,0) and (0,0,1) add 1/6; a face whose plane contains the
        // origin adds 0.
        volume += a.dot(b.cross(c)) / 6.0f;
        bounds.include(a);
        bounds.include(b);
        bounds.include(c);
    }
    // Faces wound inwards, or a mirroring scale, make the sum negative, so only its size counts.
    mass = std::fabs(volume);
    // Written as a negated comparison so that a NaN volume is refused together with a zero one, as
    // a flat hull gives.
    if (!(mass > 0.0f) || bounds.isEmpty())
        return false;
    const Vec3 h = bounds.getExtents();
    // The box formula in half extents, but with the hull's own mass. Half extents (1, 1, 1) and
    // mass 6 give 2 * 6 / 3 = 4 on each axis.
    inertia = Vec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * (mass / 3.0f);
    return true;
}

// Mass (at density 1) and principal inertia of a geometry in its own frame.
bool LocalMassProperties(const GeometryHolder& geometry, float& mass, Vec3& inertia)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (geometry.getType())
    {
    case GeometryType::eSPHERE:
    {
        const float r = geometry.sphere().radius;
        mass = 4.0f / 3.0f * kPi * r * r * r;
        const float moment = 0.4f * mass * r * r;
        inertia = Vec3(moment, moment, moment);
        return true;
    }
    case GeometryType::eBOX:
    {
        const Vec3& h = geometry.box().halfExtents;
        mass = 8.0f * h.x * h.y * h.z;
        inertia = Vec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * (mass / 3.0f);
        return true;
    }
    case GeometryType::eCAPSULE:
    {
        // The capsule lies along its local x axis, and length is that of the cylinder without the
        // caps.
        const float r = geometry.capsule().radius, length = 2.0f * geometry.capsule().halfHeight;
        const float cylinder = kPi * r * r * length;
        const float sphere = 4.0f / 3.0f * kPi * r * r * r;
        mass = cylinder + sphere;
        const float axial = cylinder * r * r * 0.5f + sphere * 0.4f * r * r;
        // The two caps together weigh one sphere. Each cap's centre of mass lies 3/8 r beyond the
        // cylinder's end, which yields the 0.375 * length * r term. At length 0 the whole
        // expression falls back to the sphere's 0.4 m r^2.
        const float transverse = cylinder * (length * length / 12.0f + r * r * 0.25f) +
                                 sphere * (0.4f * r * r + length * length * 0.25f + 0.375f * length * r);
        inertia = Vec3(axial, transverse, transverse);
        return true;
    }
    case GeometryType::eCONVEXMESH: return ConvexMassProperties(geometry.convexMesh(), mass, inertia);
    // Any other geometry type yields no mass, so the caller leaves the shape out even when it
    // simulates.
    default: return false;
    }
}

// The tensor of a point mass at offset d about the origin: m (|d|^2 E - d d^T).
Mat33 ParallelAxis(float mass, const Vec3& d)
{
    // For mass 2 at d = (3, 0, 0) the result is diag(0, 18, 18): an offset along x adds nothing
    // about x.
    const float lengthSquared = d.magnitudeSquared();
    Mat33 result = Mat33::Diagonal(Vec3(lengthSquared, lengthSquared, lengthSquared));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.at(row, column) -= d[row] * d[column];
    return result * mass;
}
}

Vec3 DiagonalizeSymmetric(const Mat33& matrix, Quat& rotation)
{
    // Cyclic Jacobi rotations: a = V diag V^T.
    Mat33 a = matrix;
    Mat33 v = Mat33::Diagonal(Vec3(1.0f, 1.0f, 1.0f));
    for (int sweep = 0; sweep < 24; ++sweep)
    {
        // The matrix is symmetric, so the three entries above the diagonal are enough to measure
        // what is left to remove.
        const float offDiagonal = std::fabs(a.at(0, 1)) + std::fabs(a.at(0, 2)) + std::fabs(a.at(1, 2));
        if (offDiagonal < 1e-12f)
            break;
        for (int p = 0; p < 2; ++p)
        {
            for (int q = p + 1; q < 3; ++q)
            {
                // Skips an entry that is practically zero already, which also keeps the division
                // for theta away from zero.
                if (std::fabs(a.at(p, q)) < 1e-15f)
                    continue;
                const float theta = (a.at(q, q) - a.at(p, p)) / (2.0f * a.at(p, q));
                // The smaller of the two possible tangents, so a rotation never exceeds 45
                // degrees. Equal diagonals of 2 with an off-diagonal 1 give theta 0, t 1 and the
                // moments 1 and 3; theta 0 must count as positive, or t would be 0 and nothing
                // would turn.
                const float t = (theta >= 0.0f ? 1.0f : -1.0f) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0f));
                const float c = 1.0f / std::sqrt(t * t + 1.0f), s = t * c;
                for (int k = 0; k < 3; ++k)
                {
                    // Columns first, then rows on the result, which together form J^T a J. Both
                    // old values are read before either is overwritten.
                    const float akp = a.at(k, p), akq = a.at(k, q);
                    a.at(k, p) = c * akp - s * akq;
                    a.at(k, q) = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k)
                {
                    const float apk = a.at(p, k), aqk = a.at(q, k);
                    a.at(p, k) = c * apk - s * aqk;
                    a.at(q, k) = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k)
                {
                    // The same column rotation collected in v, so that its columns end up as the
                    // eigenvectors.
                    const float vkp = v.at(k, p), vkq = v.at(k, q);
                    v.at(k, p) = c * vkp - s * vkq;
                    v.at(k, q) = s * vkp + c * vkq;
                }
            }
        }
    }
    // A proper rotation: flip one axis of a reflection.
    if (v.column0.cross(v.column1).dot(v.column2) < 0.0f)
        v.column2 = -v.column2;
    rotation = QuatFromMatrix(v);
    // The moments are not sorted; each belongs to the column of v with the same index.
    return Vec3(a.at(0, 0), a.at(1, 1), a.at(2, 2));
}

bool RigidBodyExt::setMassAndUpdateInertia(RigidDynamic& body, float mass, const Vec3* massLocalPosition,
                                           bool includeNonSimulationShapes)
{
    // Checked before the body is touched, so a refused call leaves it as it was.
    if (!IsFinite(mass) || mass <= 0.0f || (massLocalPosition != nullptr && !massLocalPosition->isFinite()))
    {
        KIT_REPORT(eINVALID_PARAMETER, "RigidBodyExt::setMassAndUpdateInertia: invalid mass or position");
        return false;
    }
    // Each counted shape with its mass and principal inertia at density 1.
    const auto forEachCountedShape = [&](const auto& visit) {
        for (uint32_t index = 0; index < body.getNbShapes(); ++index)
        {
            Shape* shape = nullptr;
            body.getShapes(&shape, 1, index);
            float shapeMass;
            Vec3 shapeInertia;
            // shapeMass and shapeInertia hold values only once LocalMassProperties answers true,
            // so visit is called in that case alone.
            const bool counted = includeNonSimulationShapes || (shape->getFlags() & eSIMULATION_SHAPE) != 0;
            if (counted && LocalMassProperties(shape->getGeometry(), shapeMass, shapeInertia))
                visit(shape->getLocalPose(), shapeMass, shapeInertia);
        }
    };
    // First pass: total mass and centre; second: the tensor about that centre.
    MassProperties total;
    Vec3 weightedCentre;
    forEachCountedShape([&](const Transform& local, float shapeMass, const Vec3&) {
        total.mass += shapeMass;
        weightedCentre += local.p * shapeMass;
    });
    body.setMass(mass);
    // Without a counted shape there is nothing to divide by; the mass set above stays, and the
    // call still succeeds.
    if (total.mass <= 0.0f)
    {
        body.setCMassLocalPose(Transform(massLocalPosition != nullptr ? *massLocalPosition : Vec3::Zero()));
        body.setMassSpaceInertiaTensor(Vec3(1.0f, 1.0f, 1.0f));
        return true;
    }
    // Masses 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
    total.centre = massLocalPosition != nullptr ? *massLocalPosition : weightedCentre / total.mass;
    forEachCountedShape([&](const Transform& local, float shapeMass, const Vec3& shapeInertia) {
        const Mat33 rotation = Mat33::FromQuat(local.q);
        // R I R^T turns the shape's principal inertia into the actor's frame, where the tensors
        // can be added.
        const Mat33 rotated = rotation * Mat33::Diagonal(shapeInertia) * rotation.getTranspose();
        total.inertia = total.inertia + rotated + ParallelAxis(shapeMass, local.p - total.centre);
    });
    Quat principalRotation;
    // Inertia grows linearly with mass: shapes totalling 4 at density 1 and a requested mass of 10
    // scale the tensor by 2.5.
    const Vec3 principal = DiagonalizeSymmetric(total.inertia * (mass / total.mass), principalRotation);
    body.setCMassLocalPose(Transform(total.centre, principalRotation));
    // Rounding can push a tiny moment below zero, hence the clamp.
    body.setMassSpaceInertiaTensor(Max(principal, Vec3::Zero()));
    return true;
}
}
