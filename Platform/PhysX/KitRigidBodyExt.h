#pragma once

#include "Platform/PhysX/KitMath.h"

// Mass properties of a dynamic actor computed from its shapes.
namespace kit3d
{
class RigidDynamic;

namespace RigidBodyExt
{
// Gives the body the mass, with its centre of mass and principal inertia taken from its shapes at
// uniform density. With a mass-local position the centre of mass is held there. Shapes that do not
// simulate count only when includeNonSimulationShapes is set. Without any counted shape the centre
// of mass is the given position (else the origin) and the inertia (1, 1, 1).
bool setMassAndUpdateInertia(RigidDynamic& body, float mass, const Vec3* massLocalPosition = nullptr,
                             bool includeNonSimulationShapes = false);
}

// The eigenvalues (diagonal) and eigenvector rotation of a symmetric 3x3 matrix.
Vec3 DiagonalizeSymmetric(const Mat33& matrix, Quat& rotation);
}
