#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kMinimumAutoMass = 1e-4f;
constexpr float kMaximumAutoMass = 1e6f;
constexpr float kFreezeJointDampingRatio = 0.7f;

// The rotational inertia about the body origin that Box2D's SetMassData expects: the inertia about
// the centre plus the offset term. Box2D takes the offset off again and stops the process when
// nothing positive is left. Far from the origin the centre's share can vanish beside the offset in
// float; the smallest inertia float can hold there takes its place. 0 (no rotation) when the values
// are not finite.
float InertiaAboutOrigin(float centreInertia, float mass, const b2Vec2& centre)
{
    const float offset = mass * b2Dot(centre, centre);
    float inertia = centreInertia + offset;
    if (!std::isfinite(inertia) || !std::isfinite(offset))
        return 0.0f;
    for (int step = 0; step < 4 && !(inertia - offset > 0.0f); ++step)
        inertia = std::nextafter(std::max(inertia, offset), std::numeric_limits<float>::infinity());
    return inertia - offset > 0.0f ? inertia : 0.0f;
}
}

void ResetMassData2D(b2Body& body)
{
    body.ResetMassData();
    if (body.GetType() != b2_dynamicBody)
        return;
    if (Rigidbody2D* rigidbody = Rigidbody2D::FromBody(body))
        rigidbody->ApplyMassRule();
}

void Rigidbody2D::ApplyMassRule()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || m_Body->GetWorld()->IsLocked())
        return;
    // Sum over the massy fixtures: mass, mass-weighted centre, inertia about the body origin.
    float mass = 0.0f;
    b2Vec2 weightedCentre(0.0f, 0.0f);
    float originInertia = 0.0f;
    for (const b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        const Collider2D* collider = Collider2D::FromFixture(*fixture);
        const float density = collider != nullptr ? collider->GetFixtureDensity() : 0.0f;
        if (density == 0.0f || fixture->IsSensor())
            continue;
        b2MassData data;
        fixture->GetShape()->ComputeMass(&data, density);
        mass += data.mass;
        weightedCentre += data.mass * data.center;
        originInertia += data.I;
    }
    b2Vec2 centre(0.0f, 0.0f);
    if (mass > 0.0f)
        centre = (1.0f / mass) * weightedCentre;
    else
        mass = 1.0f;
    if (m_UseAutoMass)
    {
        mass = std::min(std::max(mass, kMinimumAutoMass), kMaximumAutoMass);
        m_Mass = mass;
    }
    b2MassData massData;
    massData.mass = m_Mass;
    massData.center = centre;
    massData.I = 0.0f;
    if (!m_Body->IsFixedRotation())
    {
        // The densities shape the inertia; the body's mass scales it to m_Mass.
        const float centreInertia =
            originInertia > 0.0f ? (m_Mass / mass) * (originInertia - mass * b2Dot(centre, centre)) : 1.0f;
        massData.I = InertiaAboutOrigin(centreInertia, m_Mass, centre);
    }
    m_Body->SetMassData(&massData);
    UpdateConstraints(false);
}

void Rigidbody2D::UpdateConstraints(bool destroyOnly)
{
    if (m_Body == nullptr)
        return;
    b2World* world = m_Body->GetWorld();
    if (world->IsLocked())
        return;
    const bool fixedRotation = (m_Constraints & kRigidbody2DFreezeRotation) != 0;
    if (m_Body->IsFixedRotation() != fixedRotation)
    {
        // Box2D stops the rotation and recomputes the mass data; the mass rule follows it.
        m_Body->SetFixedRotation(fixedRotation);
        if (m_Body->GetType() == b2_dynamicBody)
            ApplyMassRule();
    }
    if (m_FreezeXJoint != nullptr)
        world->DestroyJoint(m_FreezeXJoint);
    if (m_FreezeYJoint != nullptr)
        world->DestroyJoint(m_FreezeYJoint);
    m_FreezeXJoint = nullptr;
    m_FreezeYJoint = nullptr;
    if (destroyOnly)
        return;
    // A wheel joint to the ground body lets the centre of mass move along one world axis only.
    if ((m_Constraints & kRigidbody2DFreezePositionX) != 0)
        m_FreezeXJoint = CreateFreezeJoint(0.0f, 1.0f);
    if ((m_Constraints & kRigidbody2DFreezePositionY) != 0)
        m_FreezeYJoint = CreateFreezeJoint(1.0f, 0.0f);
}

b2Joint* Rigidbody2D::CreateFreezeJoint(float axisX, float axisY)
{
    b2Body* ground = GetPhysics2DGroundBody();
    if (ground == nullptr)
        return nullptr;
    b2WheelJointDef definition;
    definition.Initialize(ground, m_Body, m_Body->GetWorldCenter(), b2Vec2(axisX, axisY));
    definition.collideConnected = true;
    definition.enableMotor = false;
    definition.maxMotorTorque = 0.0f;
    definition.motorSpeed = 0.0f;
    // A spring of 0 Hz: no spring at all along the free axis.
    b2LinearStiffness(definition.stiffness, definition.damping, 0.0f, kFreezeJointDampingRatio, ground, m_Body);
    return m_Body->GetWorld()->CreateJoint(&definition);
}
