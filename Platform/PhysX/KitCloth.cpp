/*
 * Steps a cloth whose particles live in the cloth's own frame and whose velocities are implied by
 * the gap between current and previous positions. A scene step is cut into substeps; each moves
 * the frame, integrates the free particles, then corrects positions for distances, tethers,
 * per-particle spheres and collision shapes, in that order. Contacts found in one substep weight
 * the distance corrections of the next. A zero inverse weight pins a particle: the solver reads
 * its position but does not correct it. While the particle data is locked the cloth refuses to
 * step.
 */
#include "Platform/PhysX/KitCloth.h"

#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"

#include <algorithm>
#include <cmath>

namespace kit3d
{
namespace
{
constexpr int kClothPhaseCount = static_cast<int>(ClothFabricPhaseType::eCOUNT);

float ClothClamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Moves the point out of the sphere; false when it is outside already.
bool PushOutOfClothSphere(Vec3& point, const Vec3& centre, float radius)
{
    const Vec3 offset = point - centre;
    const float distanceSquared = offset.magnitudeSquared();
    // A point exactly on the surface counts as outside, so it is neither moved nor reported as a
    // touch.
    if (distanceSquared >= radius * radius)
        return false;
    const float distance = std::sqrt(distanceSquared);
    // At the exact centre there is no direction to scale, so the point leaves along +Y.
    point = distance > 0.0f ? centre + offset * (radius / distance) : centre + Vec3(0.0f, radius, 0.0f);
    return true;
}
}

void ClothParticleData::unlock()
{
    // The pointers lead straight into the cloth's arrays, so they are cleared as the lock ends and
    // this view cannot be used to reach them afterwards.
    if (m_Cloth != nullptr)
        m_Cloth->unlockInternal();
    particles = nullptr;
    previousParticles = nullptr;
}

// The particle array must hold as many entries as the fabric has particles. The previous positions
// start as a copy of the current ones, so the cloth begins at rest; that copy also needs
// m_Particles to be initialised before m_Previous.
Cloth::Cloth(const Transform& pose, ClothFabric& fabric, const ClothParticle* particles, uint32_t flags)
    : Actor(ConcreteType::eCLOTH),
      m_Fabric(&fabric),
      m_Pose(pose),
      m_TargetPose(pose),
      m_Particles(particles, particles + fabric.getNbParticles()),
      m_Previous(m_Particles),
      m_Touching(fabric.getNbParticles(), 0),
      m_Flags(flags)
{
}

ClothParticleData* Cloth::lockParticleData()
{
    if (m_Locked)
    {
        KIT_REPORT(eINVALID_OPERATION, "Cloth::lockParticleData: the particle data is locked already");
        return nullptr;
    }
    if (getScene() != nullptr && getScene()->isSimulatingInternal())
    {
        KIT_REPORT(eINVALID_OPERATION, "Cloth::lockParticleData: not allowed while the scene is simulating");
        return nullptr;
    }
    // The caller gets the cloth's one built-in view, not a copy, so writes through it change the
    // cloth directly. It must be unlocked before another lock or step can succeed.
    m_Locked = true;
    m_LockedData.m_Cloth = this;
    m_LockedData.particles = m_Particles.data();
    m_LockedData.previousParticles = m_Previous.data();
    return &m_LockedData;
}

void Cloth::setParticles(const ClothParticle* current, const ClothParticle* previous)
{
    // Either array may be null to leave that side as it is. Passing only current positions also
    // changes the implied velocity, since that is the gap to the previous ones.
    if (current != nullptr)
        std::copy(current, current + m_Particles.size(), m_Particles.begin());
    if (previous != nullptr)
        std::copy(previous, previous + m_Previous.size(), m_Previous.begin());
    m_Sleeping = false;
}

void Cloth::setGlobalPose(const Transform& pose)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Cloth::setGlobalPose: pose is not valid");
        return;
    }
    // A teleport: the particles keep their local positions and so travel rigidly with the frame,
    // without inertia. A target still pending is dropped.
    m_Pose = m_TargetPose = pose.getNormalized();
    m_HasTarget = false;
}

void Cloth::setTargetPose(const Transform& pose)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Cloth::setTargetPose: pose is not valid");
        return;
    }
    // The pose is only stored here; the next step that runs moves the frame there over its
    // substeps.
    m_TargetPose = pose.getNormalized();
    m_HasTarget = true;
    // A target equal to the present pose moves nothing, so it does not wake a sleeping cloth.
    if (!(m_TargetPose.p == m_Pose.p && m_TargetPose.q == m_Pose.q))
        m_Sleeping = false;
}

void Cloth::setMotionConstraints(const ClothParticleMotionConstraint* constraints)
{
    // Null removes the constraints; otherwise the array must hold one entry per particle, as the
    // solver pairs them by index.
    if (constraints == nullptr)
        m_Motion.clear();
    else
        m_Motion.assign(constraints, constraints + m_Particles.size());
}

void Cloth::setSeparationConstraints(const ClothParticleSeparationConstraint* constraints)
{
    if (constraints == nullptr)
        m_Separation.clear();
    else
        m_Separation.assign(constraints, constraints + m_Particles.size());
}

void Cloth::setCollisionSpheres(const ClothCollisionSphere* spheres, uint32_t count)
{
    m_Spheres.assign(spheres, spheres + (spheres != nullptr ? count : 0));
}

void Cloth::addCollisionCapsule(uint32_t first, uint32_t second)
{
    if (first == second)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Cloth::addCollisionCapsule: a capsule needs two different spheres");
        return;
    }
    // Capsules are stored as a flat run of index pairs. The indices are not compared with the
    // sphere count here, because the spheres can be replaced later; pushOut checks them at use.
    m_Capsules.push_back(first);
    m_Capsules.push_back(second);
}

void Cloth::setSolverFrequency(float frequency)
{
    if (!IsFinite(frequency) || frequency <= 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Cloth::setSolverFrequency: the frequency must be positive");
        return;
    }
    m_SolverFrequency = frequency;
}

void Cloth::setStretchConfig(ClothFabricPhaseType type, const ClothStretchConfig& config)
{
    const int index = static_cast<int>(type);
    // Index 0 is refused as well as those past the end; the getter applies the same range and
    // answers with a default configuration.
    if (index <= 0 || index >= kClothPhaseCount)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Cloth::setStretchConfig: no such phase type");
        return;
    }
    m_Stretch[index] = config;
}

ClothStretchConfig Cloth::getStretchConfig(ClothFabricPhaseType type) const
{
    const int index = static_cast<int>(type);
    return index > 0 && index < kClothPhaseCount ? m_Stretch[index] : ClothStretchConfig();
}

void Cloth::setDampingCoefficient(const Vec3& damping)
{
    // Each axis holds the share of velocity lost per substep: 0 keeps all of it, 1 removes it.
    m_Damping = Vec3(ClothClamp01(damping.x), ClothClamp01(damping.y), ClothClamp01(damping.z));
}

void Cloth::setFrictionCoefficient(float friction)
{
    m_Friction = ClothClamp01(friction);
}

void Cloth::setCollisionMassScale(float scale)
{
    m_CollisionMassScale = std::max(0.0f, scale);
}

void Cloth::setClothFlag(ClothFlag flag, bool value)
{
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~static_cast<uint32_t>(flag));
}

void Cloth::setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const Vec3* weights)
{
    // The old set goes first, so a failed call leaves no virtual particles rather than the earlier
    // ones.
    m_VirtualIndices.clear();
    m_VirtualWeights.assign(weights, weights + (weights != nullptr ? weightCount : 0));
    for (uint32_t index = 0; indices != nullptr && index < count; ++index)
    {
        // Four numbers make an entry: three particle indices for the corners, then an index into
        // the weights.
        const uint32_t* entry = indices + index * 4;
        if (entry[0] >= m_Particles.size() || entry[1] >= m_Particles.size() || entry[2] >= m_Particles.size() ||
            entry[3] >= m_VirtualWeights.size())
        {
            KIT_REPORT(eINVALID_PARAMETER, "Cloth::setVirtualParticles: an index is out of range");
            m_VirtualIndices.clear();
            return;
        }
        m_VirtualIndices.insert(m_VirtualIndices.end(), entry, entry + 4);
    }
}

Bounds3 Cloth::getWorldBounds(float inflation) const
{
    Bounds3 bounds = Bounds3::Empty();
    for (const ClothParticle& particle : m_Particles)
        bounds.include(m_Pose.transform(particle.pos));
    if (bounds.isEmpty())
        return bounds;
    // The inflation is a factor on the extents about the centre, not a margin: 1 keeps the box and
    // 2 doubles its size.
    return Bounds3::CentreExtents(bounds.getCenter(), bounds.getExtents() * inflation);
}

float Cloth::phaseStiffness(ClothFabricPhaseType type) const
{
    // The stiffness is stored as given and limited to [0, 1] only here, so the getter returns the
    // caller's own value.
    return ClothClamp01(m_Stretch[static_cast<int>(type)].stiffness);
}

void Cloth::simulateInternal(float elapsedTime, const Vec3& gravity)
{
    if (m_Locked)
    {
        KIT_REPORT(eINVALID_OPERATION, "Cloth: the particle data is locked, so the cloth does not step");
        return;
    }
    if (m_Sleeping)
        return;
    const Transform start = m_Pose;
    const Transform end = m_HasTarget ? m_TargetPose : m_Pose;
    // A target serves one step. Unless a new one is set, the next step starts and ends at the pose
    // reached here.
    m_HasTarget = false;
    // The frequency is in substeps per second: 1/60 s at 240 gives 4 substeps, while at 20 the
    // product rounds to 0 and is raised to 1.
    const uint32_t substeps = std::max(1u, static_cast<uint32_t>(std::lround(elapsedTime * m_SolverFrequency)));
    const float step = elapsedTime / static_cast<float>(substeps);
    for (uint32_t index = 1; index <= substeps; ++index)
    {
        // The fraction reaches exactly 1 on the last substep, so the frame ends on the target and
        // not short of it.
        const float t = static_cast<float>(index) / static_cast<float>(substeps);
        Quat rotation = start.q;
        // Interpolates the frame along the shorter way round.
        const float sign =
            start.q.x * end.q.x + start.q.y * end.q.y + start.q.z * end.q.z + start.q.w * end.q.w < 0.0f ? -1.0f : 1.0f;
        // A quaternion and its negative are the same rotation, so flipping the end's sign picks
        // the nearer of the two. A straight blend of unit quaternions is generally shorter than
        // one, hence the normalising.
        rotation = Quat(start.q.x + (sign * end.q.x - start.q.x) * t, start.q.y + (sign * end.q.y - start.q.y) * t,
                        start.q.z + (sign * end.q.z - start.q.z) * t, start.q.w + (sign * end.q.w - start.q.w) * t)
                       .getNormalized();
        moveFrame(Transform(start.p + (end.p - start.p) * t, rotation), m_InertiaScale);
        // Gravity is turned into the cloth's frame after the frame has moved, and again each
        // substep, because the rotation may have changed.
        const Vec3 localGravity = (getActorFlags() & eDISABLE_GRAVITY) != 0 ? Vec3() : m_Pose.q.rotateInv(gravity);
        substep(step, localGravity);
    }
    // The cloth falls asleep only if its fastest particle was below the threshold in the last
    // substep. Sliding already taken away by friction does not count, since friction shifts the
    // previous position.
    float fastest = 0.0f;
    for (size_t index = 0; index < m_Particles.size(); ++index)
        fastest = std::max(fastest, (m_Particles[index].pos - m_Previous[index].pos).magnitude() / step);
    m_Sleeping = fastest < m_SleepVelocity;
}

// The frame moves to the pose; free particles keep the inertia share of their place in the world.
void Cloth::moveFrame(const Transform& pose, float inertia)
{
    // Maps old local coordinates to the new local coordinates of the same world point, so it must
    // be computed before the pose is overwritten. With inertia 0 particles ride along with the
    // frame; with 1 they stay put in the world. If the frame moves 2 along X at inertia 0.25, a
    // local x drops by 0.5 and the particle travels 1.5 in the world.
    const Transform change = pose.getInverse() * m_Pose;
    m_Pose = pose;
    if (inertia == 0.0f)
        return;
    for (size_t index = 0; index < m_Particles.size(); ++index)
    {
        if (m_Particles[index].invWeight == 0.0f)
            continue;
        // Both positions go through the same mapping; shifting just the current one would show up
        // as velocity in the next integration.
        for (ClothParticle* particle : {&m_Particles[index], &m_Previous[index]})
            particle->pos = particle->pos + (change.transform(particle->pos) - particle->pos) * inertia;
    }
}

void Cloth::substep(float step, const Vec3& localGravity)
{
    // Positions advance by velocity times step, so acceleration enters with the step squared: -10
    // at a step of 0.01 s adds -0.001.
    const Vec3 fall = localGravity * (step * step);
    // Damping applies per substep, so its effect over a step grows with their number: 0.2 over 4
    // substeps leaves 0.8 to the fourth power, about 41 percent.
    const Vec3 keep = Vec3(1.0f, 1.0f, 1.0f) - m_Damping;
    for (size_t index = 0; index < m_Particles.size(); ++index)
    {
        ClothParticle& particle = m_Particles[index];
        ClothParticle& previous = m_Previous[index];
        if (particle.invWeight == 0.0f)
        {
            // A pinned particle may have been moved from outside; matching the previous position
            // keeps that jump from becoming velocity.
            previous.pos = particle.pos;
            continue;
        }
        const Vec3 velocity = (particle.pos - previous.pos).multiply(keep);
        previous.pos = particle.pos;
        particle.pos += velocity + fall;
    }
    // Later corrections override earlier ones, so collision comes last and may leave distances
    // slightly off until the next substep.
    solveDistances();
    solveTethers();
    solveSpheres();
    for (size_t index = 0; index < m_Particles.size(); ++index)
    {
        // The touch mark is read by solveDistances in the next substep, as this substep's
        // distances are already solved.
        if (m_Particles[index].invWeight != 0.0f)
            m_Touching[index] = collide(m_Particles[index], m_Previous[index]) ? 1 : 0;
    }
    collideVirtualParticles();
}

void Cloth::solveDistances()
{
    // Each constraint sees the positions left by the ones before it, so the order of phases and
    // constraints affects the result.
    for (uint32_t phaseIndex = 0; phaseIndex < m_Fabric->getNbPhases(); ++phaseIndex)
    {
        const ClothFabricPhase& phase = m_Fabric->getPhase(phaseIndex);
        const float stiffness = phaseStiffness(phase.type);
        if (stiffness == 0.0f)
            continue;
        for (const ClothDistanceConstraint& constraint : phase.constraints)
        {
            ClothParticle& a = m_Particles[constraint.first];
            ClothParticle& b = m_Particles[constraint.second];
            // A touching particle weighs more, so the cloth gives way rather than the contact.
            const float wa = a.invWeight / (1.0f + m_CollisionMassScale * m_Touching[constraint.first]);
            const float wb = b.invWeight / (1.0f + m_CollisionMassScale * m_Touching[constraint.second]);
            const Vec3 span = b.pos - a.pos;
            const float length = span.magnitude();
            // Two immovable ends or two coincident points would make the division below
            // impossible.
            if (wa + wb == 0.0f || length == 0.0f)
                continue;
            // The error is shared by weight. At rest length 1, length 2, stiffness 1 and inverse
            // weights of 1, a touching b under mass scale 3 counts as 0.25: a moves 0.8, b moves
            // 0.2, and the length is 1 again.
            const Vec3 correction = span * ((length - constraint.restLength) / (length * (wa + wb)) * stiffness);
            a.pos += correction * wa;
            b.pos -= correction * wb;
        }
    }
}

void Cloth::solveTethers()
{
    if (m_Tethers.stiffness <= 0.0f)
        return;
    const KitArray<uint32_t>& anchors = m_Fabric->getTetherAnchors();
    const KitArray<float>& lengths = m_Fabric->getTetherLengths();
    for (size_t index = 0; index < m_Particles.size(); ++index)
    {
        // A particle that is its own anchor has no tether.
        if (anchors[index] == index || m_Particles[index].invWeight == 0.0f)
            continue;
        const Vec3 offset = m_Particles[index].pos - m_Particles[anchors[index]].pos;
        const float distance = offset.magnitude();
        const float limit = lengths[index] * m_Tethers.stretchLimit;
        // Tethers act only when overstretched and move the particle, not the anchor. With length
        // 2, stretch limit 1.1 and stiffness 0.5, a distance of 3.2 exceeds 2.2 by 1 and shrinks
        // to 2.7.
        if (distance > limit)
            m_Particles[index].pos -= offset * ((distance - limit) / distance * ClothClamp01(m_Tethers.stiffness));
    }
}

void Cloth::solveSpheres()
{
    for (size_t index = 0; index < m_Motion.size(); ++index)
    {
        ClothParticle& particle = m_Particles[index];
        const ClothParticleMotionConstraint& sphere = m_Motion[index];
        if (particle.invWeight == 0.0f)
            continue;
        const Vec3 offset = particle.pos - sphere.pos;
        const float distance = offset.magnitude();
        // A radius of zero or less holds the particle at the sphere's centre, and also keeps the
        // scaling below to positive radii.
        if (sphere.radius <= 0.0f)
            particle.pos = sphere.pos;
        else if (distance > sphere.radius)
            particle.pos = sphere.pos + offset * (sphere.radius / distance);
    }
    // Separation runs after the motion limits, so it has the last word where the two spheres
    // conflict.
    for (size_t index = 0; index < m_Separation.size(); ++index)
    {
        if (m_Particles[index].invWeight != 0.0f)
            PushOutOfClothSphere(m_Particles[index].pos, m_Separation[index].pos, m_Separation[index].radius);
    }
}

bool Cloth::pushOut(Vec3& point) const
{
    bool touched = false;
    // Shapes are handled one after another on the same point, so a later one starts from where the
    // earlier ones pushed it.
    for (const ClothCollisionSphere& sphere : m_Spheres)
        touched |= PushOutOfClothSphere(point, sphere.pos, sphere.radius);
    for (size_t index = 0; index + 1 < m_Capsules.size(); index += 2)
    {
        if (m_Capsules[index] >= m_Spheres.size() || m_Capsules[index + 1] >= m_Spheres.size())
            continue;
        const ClothCollisionSphere& a = m_Spheres[m_Capsules[index]];
        const ClothCollisionSphere& b = m_Spheres[m_Capsules[index + 1]];
        const Vec3 axis = b.pos - a.pos;
        const float lengthSquared = axis.magnitudeSquared();
        // The nearest point on the axis also sets the radius, so a capsule tapers between its
        // spheres: radii 1 and 3 at t 0.25 give 1.5. Coincident centres use the first sphere's
        // radius.
        const float t = lengthSquared > 0.0f ? ClothClamp01((point - a.pos).dot(axis) / lengthSquared) : 0.0f;
        touched |= PushOutOfClothSphere(point, a.pos + axis * t, a.radius + (b.radius - a.radius) * t);
    }
    return touched;
}

// A touching particle is pushed out and loses the friction share of its sliding motion; with swept
// contact a particle that passed through a shape within the step stops at the shape's surface.
bool Cloth::collide(ClothParticle& particle, ClothParticle& previous)
{
    // Capsules are built from the spheres, so without spheres there is nothing to hit.
    if (m_Spheres.empty())
        return false;
    Vec3 point = particle.pos;
    bool touched = pushOut(point);
    if (!touched && (m_Flags & eCLOTH_SWEPT_CONTACT) != 0)
    {
        // The path is sampled at its midpoint, and only when the end point is clear. On a hit the
        // particle is placed where the midpoint was pushed to.
        Vec3 middle = (particle.pos + previous.pos) * 0.5f;
        if (pushOut(middle))
        {
            point = middle;
            touched = true;
        }
    }
    if (!touched)
        return false;
    // Taken before the position is overwritten, as it is the push itself that gives the contact
    // direction.
    const Vec3 normal = point - particle.pos;
    const float normalLength = normal.magnitude();
    particle.pos = point;
    if (m_Friction > 0.0f && normalLength > 0.0f)
    {
        const Vec3 unit = normal / normalLength;
        const Vec3 motion = particle.pos - previous.pos;
        const Vec3 sliding = motion - unit * motion.dot(unit);
        // Moving the previous position forward shortens the implied velocity. For motion (3,-1,0)
        // against a normal along Y the sliding part is (3,0,0); friction 0.5 shifts the previous
        // position by 1.5 and leaves 1.5 of sliding.
        previous.pos += sliding * m_Friction;
    }
    return true;
}

// A virtual particle that meets a shape moves its triangle's corners by its weights.
void Cloth::collideVirtualParticles()
{
    for (size_t entry = 0; entry + 3 < m_VirtualIndices.size(); entry += 4)
    {
        ClothParticle* corners[3] = {&m_Particles[m_VirtualIndices[entry]], &m_Particles[m_VirtualIndices[entry + 1]],
                                     &m_Particles[m_VirtualIndices[entry + 2]]};
        const Vec3& weights = m_VirtualWeights[m_VirtualIndices[entry + 3]];
        const Vec3 at = corners[0]->pos * weights.x + corners[1]->pos * weights.y + corners[2]->pos * weights.z;
        Vec3 pushed = at;
        if (!pushOut(pushed))
            continue;
        const Vec3 move = pushed - at;
        // Dividing by the sum of squares makes the weighted point move by exactly the push when
        // all corners are free. Weights (0.5,0.5,0) sum to 0.5, so the first two corners each move
        // the full push, and half of each adds up to one. A pinned corner takes no share, and the
        // point then falls short.
        const float weightSquares = weights.x * weights.x + weights.y * weights.y + weights.z * weights.z;
        for (int corner = 0; corner < 3; ++corner)
        {
            if (corners[corner]->invWeight != 0.0f)
                corners[corner]->pos += move * (weights[corner] / weightSquares);
        }
    }
}
}

namespace kit3d
{
Cloth* Physics::createCloth(const Transform& pose, ClothFabric& fabric, const ClothParticle* particles, uint32_t flags)
{
    RecordCall("Physics::createCloth");
    // These checks come before construction because the constructor copies the particles by the
    // fabric's count.
    if (!pose.isValid() || particles == nullptr || fabric.getNbParticles() == 0)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Physics::createCloth: invalid pose or particles");
        return nullptr;
    }
    // The new cloth belongs to no scene yet; adding it to one is left to the caller.
    return KitNew<Cloth>(pose.getNormalized(), fabric, particles, flags);
}
}
