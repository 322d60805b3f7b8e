/*
 * Turns one step's contact manifolds into impulses and moves the bodies. SolveAndIntegrate copies
 * each actor into a SolverBody with this step's forces applied, builds one constraint per contact
 * point, sweeps over the constraints several times, and writes poses and velocities back. The
 * bodies array follows the order of the actors, with one immovable body at the end that stands in
 * for everything without a body of its own. PairState carries points, impulses and held-back
 * bounces from step to step, so a resting contact starts near last step's answer. The step time
 * must be above zero, since several speeds are found by dividing by it.
 */
#include "Platform/PhysX/KitSolver.h"

#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitShape.h"

#include <algorithm>
#include <cmath>

namespace kit3d
{
namespace
{
// Position correction: a fraction of the overlap beyond the slop is removed per step.
constexpr float kBaumgarte = 0.2f;
// Overlap up to this depth is left alone, so resting contacts persist instead of flickering; gaps
// up to this size are treated as touching when bounces are decided.
constexpr float kPenetrationSlop = 0.005f;
// A kept point matches a new one within this distance (in the first body's frame).
constexpr float kWarmStartDistance = 0.05f;
// A floor for the number of sweeps: actors asking for 1 + 1 still get 4.
constexpr uint32_t kMinimumIterations = 4;

// A working copy of an actor, kept at its centre of mass in world axes. The default inverse mass
// and inertia of zero make a body that impulses cannot move, which is how kinematic actors and the
// shared world body are represented.
struct SolverBody
{
    RigidDynamic* actor = nullptr;
    Vec3 v, w;
    Vec3 centre;
    Quat massFrame;
    float invMass = 0.0f;
    Mat33 invInertia = Mat33::Diagonal(Vec3::Zero());
    // The acceleration of this step's free flight (gravity, when it applies).
    Vec3 acceleration;

    // The offset r runs from the centre of mass to the point, in world axes.
    Vec3 velocityAt(const Vec3& r) const { return v + w.cross(r); }
    void applyImpulse(const Vec3& impulse, const Vec3& r)
    {
        v += impulse * invMass;
        w += invInertia * r.cross(impulse);
    }
};

// One contact point between two bodies, given by index into the bodies array. The impulses are
// running totals over the sweeps, not the last change. The state and point fields say where the
// totals are stored after solving, so the PairState must outlive the solve.
struct ContactConstraint
{
    int32_t body0, body1;
    Vec3 normal, tangent0, tangent1;
    Vec3 r0, r1;
    float normalMass, tangentMass0, tangentMass1;
    float target;
    float friction;
    float normalImpulse;
    float tangentImpulse0, tangentImpulse1;
    PairState* state;
    uint32_t point;
};

// Inverts the principal moments and turns them into world axes as R * D * R^T. A moment of zero
// gives an inverse of zero, so that axis cannot be turned by impulses or torque.
Mat33 InverseInertia(const Quat& frame, const Vec3& inertia)
{
    const Vec3 inverse(inertia.x > 0.0f ? 1.0f / inertia.x : 0.0f, inertia.y > 0.0f ? 1.0f / inertia.y : 0.0f,
                       inertia.z > 0.0f ? 1.0f / inertia.z : 0.0f);
    const Mat33 rotation = Mat33::FromQuat(frame);
    return rotation * Mat33::Diagonal(inverse) * rotation.getTranspose();
}

// The angular velocity that turns from to to in time dt.
Vec3 AngularVelocityBetween(const Quat& from, const Quat& to, float dt)
{
    Quat delta = to * from.getConjugate();
    // A quaternion and its negative are the same rotation; the one with w >= 0 gives the shorter
    // way round.
    if (delta.w < 0.0f)
        delta = Quat(-delta.x, -delta.y, -delta.z, -delta.w);
    const Vec3 axis(delta.x, delta.y, delta.z);
    const float sine = axis.magnitude();
    if (sine < 1e-9f)
        return Vec3::Zero();
    // The vector part has length sin(angle / 2), so atan2 yields half the angle and dividing by
    // sine makes the axis unit length. A quarter turn has sine and w of 0.7071, hence an angle of
    // 1.571; over dt = 0.02 that is 78.5 radians per second.
    return axis * (2.0f * std::atan2(sine, delta.w) / (sine * dt));
}

// Builds two unit vectors perpendicular to the unit normal n and to each other. The branch picks
// the pair of components that cannot both be near zero, so the normalisation is well defined. For
// n = (0, 1, 0) the result is t0 = (0, 0, -1) and t1 = (-1, 0, 0).
void Tangents(const Vec3& n, Vec3& t0, Vec3& t1)
{
    t0 = std::fabs(n.x) > 0.57735f ? Vec3(n.y, -n.x, 0.0f) : Vec3(0.0f, n.z, -n.y);
    t0 = t0.getNormalized();
    t1 = n.cross(t0);
}

SolverBody MakeSolverBody(RigidDynamic& actor, const SolverSettings& settings)
{
    SolverBody body;
    body.actor = &actor;
    const Transform& pose = actor.getGlobalPose();
    const Transform centreOfMass = pose * actor.getCMassLocalPose();
    body.centre = centreOfMass.p;
    body.massFrame = centreOfMass.q;
    const float dt = settings.elapsedTime;
    BodySimulationState& state = actor.simulationState();
    // A kinematic body keeps zero inverse mass: contacts see the speed it needs to reach its
    // target but cannot push it back.
    if ((actor.getRigidBodyFlags() & eKINEMATIC) != 0)
    {
        if (state.hasKinematicTarget)
        {
            // The target is an actor pose, so it is moved to the centre of mass before the two are
            // compared.
            const Transform targetCentre = state.kinematicTarget * actor.getCMassLocalPose();
            body.v = (targetCentre.p - centreOfMass.p) / dt;
            body.w = AngularVelocityBetween(centreOfMass.q, targetCentre.q, dt);
        }
        return body;
    }
    body.invMass = actor.getInvMass();
    body.invInertia = InverseInertia(body.massFrame, actor.getMassSpaceInertiaTensor());
    body.v = actor.getLinearVelocity();
    body.w = actor.getAngularVelocity();
    // Kept apart from the velocity because BuildConstraints needs it to work out impact speeds.
    if ((actor.getActorFlags() & eDISABLE_GRAVITY) == 0 && body.invMass > 0.0f)
        body.acceleration = settings.gravity;
    body.v += body.acceleration * dt;
    body.v += state.force * (body.invMass * dt);
    body.w += body.invInertia * state.torque * dt;
    // Dividing by 1 + dt * damping never reverses the velocity, however large the damping. With dt
    // = 0.02 and damping 0.5 the factor is 1 / 1.01, about 0.990.
    body.v *= 1.0f / (1.0f + dt * actor.getLinearDamping());
    body.w *= 1.0f / (1.0f + dt * actor.getAngularDamping());
    return body;
}

// Finds the impulse a point had last step, by its place in the first body's frame.
void WarmStart(const PairState& state, const Vec3& localPoint, float& normal, Vec3& friction)
{
    for (uint32_t index = 0; index < state.pointCount; ++index)
    {
        // The first kept point in range wins, not the nearest. A point without a match starts from
        // zero impulse.
        if ((state.localPoints[index] - localPoint).magnitudeSquared() < kWarmStartDistance * kWarmStartDistance)
        {
            normal = state.normalImpulses[index];
            friction = state.frictionImpulses[index];
            return;
        }
    }
    normal = 0.0f;
    friction = Vec3::Zero();
}

// Kept points are stored and looked up in this actor frame, so they still match after the pair has
// moved as a whole.
Transform FrameOf(const StepShape& shape)
{
    return shape.actor->getGlobalPose();
}

// The impulse along axis that changes the relative speed at the contact by one. Two bodies of
// inverse mass 1, hit through their centres, give k = 2 and a result of 0.5. When nothing can
// move, k is 0 and so is the result, which switches that direction off.
float EffectiveMass(const SolverBody& a, const SolverBody& b, const Vec3& ra, const Vec3& rb, const Vec3& axis)
{
    const Vec3 ca = ra.cross(axis), cb = rb.cross(axis);
    const float k = a.invMass + b.invMass + ca.dot(a.invInertia * ca) + cb.dot(b.invInertia * cb);
    return k > 0.0f ? 1.0f / k : 0.0f;
}

// Prepares the constraints and applies last step's impulses to the bodies at once. The last entry
// of bodies must already be the immovable one, and bodies must not grow here, since a and b are
// references into it.
void BuildConstraints(KitArray<SolverBody>& bodies, const KitArray<StepShape>& shapes,
                      const KitArray<int32_t>& shapeBodies, KitArray<StepPair>& pairs, const SolverSettings& settings,
                      KitArray<ContactConstraint>& constraints)
{
    const float dt = settings.elapsedTime;
    for (StepPair& pair : pairs)
    {
        if (pair.manifold.pointCount == 0 || (pair.state->pairFlags & eSOLVE_CONTACT) == 0 ||
            shapes[pair.shape0].trigger || shapes[pair.shape1].trigger)
            continue;
        // Static and resting shapes share the immovable last body.
        const int32_t world = static_cast<int32_t>(bodies.size()) - 1;
        const int32_t index0 = shapeBodies[pair.shape0] >= 0 ? shapeBodies[pair.shape0] : world;
        const int32_t index1 = shapeBodies[pair.shape1] >= 0 ? shapeBodies[pair.shape1] : world;
        SolverBody& a = bodies[index0];
        SolverBody& b = bodies[index1];
        // No impulse could move either side, so there is nothing to solve.
        if (a.invMass == 0.0f && b.invMass == 0.0f)
            continue;
        const Material* m0 = shapes[pair.shape0].shape->getMaterial();
        const Material* m1 = shapes[pair.shape1].shape->getMaterial();
        const float friction = CombineMaterialValues(m0->getDynamicFriction(), m1->getDynamicFriction(),
                                                     m0->getFrictionCombineMode(), m1->getFrictionCombineMode());
        const float restitution =
            CombineMaterialValues(m0->getRestitution(), m1->getRestitution(), m0->getRestitutionCombineMode(),
                                  m1->getRestitutionCombineMode());
        const Transform frame0 = FrameOf(shapes[pair.shape0]);
        // The normal points from the first shape towards the second: a negative relative speed
        // along it means closing, and a positive impulse pushes the second body along n.
        const Vec3 n = pair.manifold.normal;
        // A bounce held back last step happens now; a new one may be held back for the next.
        const float heldBounce = pair.state->pendingBounceSpeed;
        // Cleared before the points are visited, because any of them may hold back a new bounce
        // and the largest speed is kept.
        pair.state->pendingBounceSpeed = 0.0f;
        const float normalAcceleration = (b.acceleration - a.acceleration).dot(n);
        for (uint32_t point = 0; point < pair.manifold.pointCount; ++point)
        {
            const ManifoldPoint& contact = pair.manifold.points[point];
            ContactConstraint c;
            c.body0 = index0;
            c.body1 = index1;
            c.normal = n;
            Tangents(n, c.tangent0, c.tangent1);
            c.r0 = contact.position - a.centre;
            c.r1 = contact.position - b.centre;
            c.normalMass = EffectiveMass(a, b, c.r0, c.r1, n);
            c.tangentMass0 = EffectiveMass(a, b, c.r0, c.r1, c.tangent0);
            c.tangentMass1 = EffectiveMass(a, b, c.r0, c.r1, c.tangent1);
            c.friction = friction;
            const float approach = (b.velocityAt(c.r1) - a.velocityAt(c.r0)).dot(n);
            // With dt = 0.02, a gap of 0.01 gives a target of -0.5, the speed that just closes it.
            // An overlap of 0.015 gives 0.2 * (0.015 - 0.005) / 0.02 = 0.1, a slow push apart.
            const float separation = contact.separation;
            // A gap may close this step; an overlap is pushed out gradually.
            c.target =
                separation > 0.0f ? -separation / dt : kBaumgarte * std::max(-separation - kPenetrationSlop, 0.0f) / dt;
            if (separation > kPenetrationSlop)
            {
                // A fast approach that would close the gap stops at the surface; it bounces next
                // step with the speed it would have had at impact, so no height is gained or lost.
                const float before = approach - normalAcceleration * dt;
                // The speed at impact follows from v^2 = u^2 + 2as, where u is the speed before
                // this step's gravity. With before = -3, an acceleration of -10 and a gap of 0.1
                // this is 9 + 2 = 11, a speed of about 3.32. That speed is kept without
                // restitution, which is applied when the bounce takes place.
                const float impactSquared = before * before - 2.0f * normalAcceleration * separation;
                if (separation + approach * dt < 0.0f &&
                    impactSquared > settings.bounceThreshold * settings.bounceThreshold)
                    pair.state->pendingBounceSpeed = std::max(pair.state->pendingBounceSpeed, std::sqrt(impactSquared));
            }
            else if (heldBounce > 0.0f)
                c.target = std::max(c.target, restitution * heldBounce);
            else if (approach < -settings.bounceThreshold)
                c.target = std::max(c.target, -restitution * approach);
            // Last step's friction is kept as a world vector and projected onto the new tangents,
            // because the tangents change with the normal.
            Vec3 frictionImpulse;
            WarmStart(*pair.state, frame0.transformInv(contact.position), c.normalImpulse, frictionImpulse);
            c.tangentImpulse0 = frictionImpulse.dot(c.tangent0);
            c.tangentImpulse1 = frictionImpulse.dot(c.tangent1);
            c.state = pair.state;
            c.point = point;
            // The starting impulse has to reach the velocities now: SolveConstraint applies only
            // changes to the totals, so the totals and the velocities must agree from the
            // beginning.
            const Vec3 impulse = n * c.normalImpulse + c.tangent0 * c.tangentImpulse0 + c.tangent1 * c.tangentImpulse1;
            a.applyImpulse(-impulse, c.r0);
            b.applyImpulse(impulse, c.r1);
            constraints.push_back(c);
        }
        // Replaced by this step's points once solved.
        pair.state->pointCount = pair.manifold.pointCount;
        // Done after the loop above, because WarmStart still searches the old points there. The
        // order matches the constraints' point index, under which the impulses are stored later.
        for (uint32_t point = 0; point < pair.manifold.pointCount; ++point)
            pair.state->localPoints[point] = frame0.transformInv(pair.manifold.points[point].position);
    }
}

// One sweep over a contact: friction along both tangents, then the normal, so that non-penetration
// has the last word. The running totals are limited rather than the single changes, which lets a
// later sweep take back what an earlier one gave too much of.
void SolveConstraint(KitArray<SolverBody>& bodies, ContactConstraint& c)
{
    SolverBody& a = bodies[c.body0];
    SolverBody& b = bodies[c.body1];
    // Friction, bounded by the current normal impulse.
    const float limit = c.friction * c.normalImpulse;
    // Each tangent is bounded by itself and the speed is read anew, since the first tangent's
    // impulse may change the second's. With a limit of 2, a total of 1.5 and a wanted change of
    // +1, the total stops at 2 and only 0.5 is applied.
    for (int axis = 0; axis < 2; ++axis)
    {
        const Vec3& tangent = axis == 0 ? c.tangent0 : c.tangent1;
        float& accumulated = axis == 0 ? c.tangentImpulse0 : c.tangentImpulse1;
        const float mass = axis == 0 ? c.tangentMass0 : c.tangentMass1;
        const float speed = (b.velocityAt(c.r1) - a.velocityAt(c.r0)).dot(tangent);
        const float updated = std::clamp(accumulated - speed * mass, -limit, limit);
        const Vec3 impulse = tangent * (updated - accumulated);
        accumulated = updated;
        a.applyImpulse(-impulse, c.r0);
        b.applyImpulse(impulse, c.r1);
    }
    const float speed = (b.velocityAt(c.r1) - a.velocityAt(c.r0)).dot(c.normal);
    // Contacts push and never pull, so the total stays at or above zero. With a total of 3 and a
    // correction of -5, it becomes 0 and an impulse of -3 is applied.
    const float updated = std::max(c.normalImpulse - (speed - c.target) * c.normalMass, 0.0f);
    const Vec3 impulse = c.normal * (updated - c.normalImpulse);
    c.normalImpulse = updated;
    a.applyImpulse(-impulse, c.r0);
    b.applyImpulse(impulse, c.r1);
}

// Writes the solved motion back to the actor. Positions use the velocities after solving, so the
// contact corrections take effect within the same step.
void Integrate(SolverBody& body, float dt)
{
    RigidDynamic& actor = *body.actor;
    BodySimulationState& state = actor.simulationState();
    const bool kinematic = (actor.getRigidBodyFlags() & eKINEMATIC) != 0;
    if (kinematic && state.hasKinematicTarget)
    {
        // The actor is put exactly on its target instead of being integrated there, which leaves
        // no rounding drift. The target is used up, so the actor stays put in later steps until it
        // gets a new one.
        actor.setPoseFromSimulation(state.kinematicTarget);
        state.hasKinematicTarget = false;
        actor.setVelocitiesFromSimulation(Vec3::Zero(), Vec3::Zero());
        return;
    }
    if (kinematic)
        return;
    const Vec3 centre = body.centre + body.v * dt;
    // The rotation advances by half of dt times (w, 0) * q. The spin stands on the left because w
    // is in world axes, and the sum is normalised because this step lengthens the quaternion.
    const Quat spin(body.w.x, body.w.y, body.w.z, 0.0f);
    Quat rotation = spin * body.massFrame;
    rotation = Quat(body.massFrame.x + rotation.x * 0.5f * dt, body.massFrame.y + rotation.y * 0.5f * dt,
                    body.massFrame.z + rotation.z * 0.5f * dt, body.massFrame.w + rotation.w * 0.5f * dt)
                   .getNormalized();
    // The body was moved at its centre of mass; multiplying by the inverse local mass pose leads
    // back to the actor's own pose.
    const Transform pose = Transform(centre, rotation) * actor.getCMassLocalPose().getInverse();
    actor.setPoseFromSimulation(pose.getNormalized());
    actor.setVelocitiesFromSimulation(body.v, body.w);
    // Forces and torques last for one step and were already used in MakeSolverBody.
    state.force = Vec3::Zero();
    state.torque = Vec3::Zero();
}
}

// The entries of shapeBodies index actors, with a negative value for a shape that has no moving
// body. All constraints share one sweep count, the highest that any actor asks for.
void SolveAndIntegrate(const KitArray<RigidDynamic*>& actors, const KitArray<StepShape>& shapes,
                       const KitArray<int32_t>& shapeBodies, KitArray<StepPair>& pairs, const SolverSettings& settings)
{
    KitArray<SolverBody> bodies;
    bodies.reserve(actors.size());
    uint32_t iterations = kMinimumIterations;
    for (RigidDynamic* actor : actors)
    {
        bodies.push_back(MakeSolverBody(*actor, settings));
        uint32_t positionIterations, velocityIterations;
        actor->getSolverIterationCounts(positionIterations, velocityIterations);
        iterations = std::max(iterations, positionIterations + velocityIterations);
    }
    // The immovable world body goes in after the actors, so their indices stay equal to those in
    // shapeBodies.
    bodies.push_back(SolverBody());
    KitArray<ContactConstraint> constraints;
    BuildConstraints(bodies, shapes, shapeBodies, pairs, settings, constraints);
    for (uint32_t iteration = 0; iteration < iterations; ++iteration)
    {
        for (ContactConstraint& constraint : constraints)
            SolveConstraint(bodies, constraint);
    }
    // Saved for next step's WarmStart. Friction is stored as a world vector, since the tangents it
    // was solved along are not kept.
    for (const ContactConstraint& c : constraints)
    {
        c.state->normalImpulses[c.point] = c.normalImpulse;
        c.state->frictionImpulses[c.point] = c.tangent0 * c.tangentImpulse0 + c.tangent1 * c.tangentImpulse1;
    }
    // The world body has no actor, so it must be gone before Integrate dereferences that pointer.
    bodies.pop_back();
    for (SolverBody& body : bodies)
        Integrate(body, settings.elapsedTime);
}
}
