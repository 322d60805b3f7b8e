/*
 * Sweeps circles through the 2D world and reports the colliders they meet. CircleCast gathers
 * fixtures with a box query, lets FindImpact work out when the circle touches each, sorts them by
 * that time, and has Manifold supply the point and normal, keeping one hit per collider.
 * BatchCircleCast runs it once per input with room for a single hit and packs the results. The
 * casts only read the world, through a CircleSweep that stays in place for the whole query.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueryRules.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Circles this small or smaller touch nothing.
constexpr float kSmallestCastRadius = 1e-4f;
// An unbounded cast goes this far; the fractions of its hits are then multiplied by it.
constexpr float kUnboundedCastDistance = 100000.0f;
// A time of impact this close to the start may only be the circle starting on the shape.
constexpr float kStartTolerance = 1.1920929e-6f;
constexpr float kDefaultMinPenetration = 0.01f;

struct CastCandidate
{
    b2Fixture* fixture;
    int32_t child;
    float fraction;
    float distance;
    b2Vec2 centroid;
};

// The fixtures whose boxes the swept circle's box overlaps, under the query's filter.
class CandidateCollector : public b2QueryCallback
{
public:
    CandidateCollector(const Physics2DQueryFilter& filter, bool hitsTriggers, dynamic_array<CastCandidate>& candidates)
        : m_Filter(filter),
          m_HitsTriggers(hitsTriggers),
          m_Candidates(candidates)
    {
    }

    // Box2D calls this once per overlapping child, so a chain can be listed several times;
    // CircleCast's rule of one hit per collider drops the repeats. Returning true keeps the query
    // going.
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (CountedCollider2D(*fixture, m_Filter, m_HitsTriggers) != nullptr)
            m_Candidates.push_back(CastCandidate{fixture, -1, 1.0f, 0.0f, b2Vec2(0.0f, 0.0f)});
        return true;
    }

private:
    const Physics2DQueryFilter& m_Filter;
    bool m_HitsTriggers;
    dynamic_array<CastCandidate>& m_Candidates;
};

// The moving circle: where it starts and ends, its shape and sweep.
struct CircleSweep
{
    b2CircleShape circle;
    b2Transform start;
    b2Vec2 startPoint;
    b2Vec2 endPoint;
    b2Sweep sweep;
    b2DistanceProxy proxy;
};

// Fills the sweep in place, since the proxy set at the end points into cast.circle: a copied
// CircleSweep would still refer to the original. The radius has to be set before that, as the
// proxy takes it over. Angles stay 0, so the centre moves in a straight line.
void PrepareSweep(const Vector2f& origin, const Vector2f& end, float radius, CircleSweep& cast)
{
    cast.circle.m_radius = radius;
    cast.startPoint.Set(origin.x, origin.y);
    cast.endPoint.Set(end.x, end.y);
    cast.start.Set(cast.startPoint, 0.0f);
    cast.sweep.localCenter.SetZero();
    cast.sweep.c0 = cast.startPoint;
    cast.sweep.c = cast.endPoint;
    cast.sweep.a0 = cast.sweep.a = 0.0f;
    cast.sweep.alpha0 = 0.0f;
    cast.proxy.Set(&cast.circle, 0);
}

// The path is straight, so the boxes at both ends enclose it: radius 1 from (0, 0) to (10, 0)
// gives (-1, -1) to (11, 1). A diagonal path also takes in corners the circle does not reach,
// which FindImpact sorts out.
b2AABB SweptBox(const CircleSweep& cast)
{
    b2AABB atStart;
    b2AABB atEnd;
    cast.circle.ComputeAABB(&atStart, cast.start, 0);
    cast.circle.ComputeAABB(&atEnd, b2Transform(cast.endPoint, b2Rot(0.0f)), 0);
    b2AABB swept;
    swept.Combine(atStart, atEnd);
    return swept;
}

// Equal start and end hold the body at its current pose for the whole sweep, whatever its
// velocity. A sweep tracks the centre of mass, so localCenter is needed to get back to the body's
// origin.
b2Sweep AtRest(const b2Body& body)
{
    b2Sweep rest;
    rest.localCenter = body.GetLocalCenter();
    rest.c0 = rest.c = body.GetWorldCenter();
    rest.a0 = rest.a = body.GetAngle();
    rest.alpha0 = 0.0f;
    return rest;
}

// The earliest child of the candidate's shape the circle touches; false when it touches none.
bool FindImpact(const CircleSweep& cast, bool startsInside, CastCandidate& candidate)
{
    const b2Shape* shape = candidate.fixture->GetShape();
    const b2Body& body = *candidate.fixture->GetBody();
    b2TOIInput input;
    input.proxyA = cast.proxy;
    input.sweepA = cast.sweep;
    input.sweepB = AtRest(body);
    input.tMax = 1.0f;
    for (int32_t child = 0; child < shape->GetChildCount(); ++child)
    {
        input.proxyB.Set(shape, child);
        b2TOIOutput output;
        b2TimeOfImpact(&output, &input);
        bool accepted = false;
        // When starting inside does not count, a shape already overlapped must be passed over. An
        // impact at nearly 0 could be that or a true touch just ahead, so the overlap test at the
        // start decides. An e_overlapped result has t at 0, which puts the hit at the cast's
        // origin with distance 0.
        if (output.state == b2TOIOutput::e_touching)
            accepted = startsInside || output.t > kStartTolerance ||
                       !b2TestOverlap(&cast.circle, 0, shape, child, cast.start, body.GetTransform());
        else if (output.state == b2TOIOutput::e_overlapped)
            accepted = startsInside;
        if (!accepted)
            continue;
        candidate.fraction = output.t;
        candidate.child = child;
        // From (0, 0) to (10, 0), t = 0.25 puts the centre at (2.5, 0), distance 2.5.
        candidate.centroid = cast.startPoint + output.t * (cast.endPoint - cast.startPoint);
        candidate.distance = (candidate.centroid - cast.startPoint).Length();
        // Later children count only when they are touched earlier.
        input.tMax = output.t;
    }
    return candidate.child >= 0;
}

// The circle at the candidate's centroid against the touched child: the manifold's normal points
// from the shape towards the circle. False when the two do not touch there.
bool Manifold(const CircleSweep& cast, const CastCandidate& candidate, b2WorldManifold& world)
{
    const b2Shape* shape = candidate.fixture->GetShape();
    const b2Transform& shapeTransform = candidate.fixture->GetBody()->GetTransform();
    const b2Transform circleTransform(candidate.centroid, b2Rot(0.0f));
    b2Manifold manifold;
    manifold.pointCount = 0;
    b2EdgeShape edge;
    // The shape is passed first and the circle second in each case, which fixes the direction of
    // the normal.
    switch (shape->GetType())
    {
    case b2Shape::e_polygon:
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shape), shapeTransform, &cast.circle,
                                  circleTransform);
        break;
    case b2Shape::e_circle:
        b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(shape), shapeTransform, &cast.circle,
                         circleTransform);
        break;
    case b2Shape::e_edge:
        b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(shape), shapeTransform, &cast.circle,
                               circleTransform);
        break;
    case b2Shape::e_chain:
        static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, candidate.child);
        b2CollideEdgeAndCircle(&manifold, &edge, shapeTransform, &cast.circle, circleTransform);
        break;
    default: break;
    }
    if (manifold.pointCount == 0)
        return false;
    world.Initialize(&manifold, shapeTransform, shape->m_radius, circleTransform, cast.circle.m_radius);
    return true;
}
}

size_t Physics2DManager::CircleCast(const Vector2f& origin, const Vector2f& direction, float radius, float distance,
                                    const Physics2DQueryFilter& filter, RaycastHit2D* buffer, size_t size)
{
    const b2World* world = GetPhysics2DWorld();
    // The negated comparison makes a NaN radius return 0 here as well.
    if (world == nullptr || size == 0 || !(radius > kSmallestCastRadius))
        return 0;
    // Box2D asserts on what is not finite.
    KS_ERROR_RETURN_IF(!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) || std::isnan(distance), 0,
                       "A 2D circle cast needs a finite origin, direction and radius");
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const bool unbounded = std::isinf(distance) && distance > 0.0f;
    // A negative distance becomes 0. With direction (3, 4) and distance 10 the length is 5, the
    // unit (0.6, 0.8) and the end lies (6, 8) from the origin; a zero direction stays at the
    // origin.
    const float travel = unbounded ? kUnboundedCastDistance : std::max(distance, 0.0f);
    const Vector2f unit = length > 0.0f ? direction * (1.0f / length) : Vector2f(0.0f, 0.0f);

    CircleSweep cast;
    PrepareSweep(origin, origin + unit * travel, radius, cast);
    const Physics2DQueryRules rules = CurrentPhysics2DQueryRules();
    dynamic_array<CastCandidate> candidates(MemoryLabel::Physics2D);
    CandidateCollector collector(filter, rules.hitsTriggers, candidates);
    world->QueryAABB(&collector, SweptBox(cast));
    // Besides filtering, FindImpact writes the fraction the sort below needs, so it has to run
    // first.
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [&](CastCandidate& candidate) { return !FindImpact(cast, rules.startsInColliders, candidate); }),
        candidates.end());
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CastCandidate& a, const CastCandidate& b) { return a.fraction < b.fraction; });

    // Nearest first, so the first hit of a collider is its nearest fixture's.
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    for (const CastCandidate& candidate : candidates)
    {
        Collider2D* collider = Collider2D::FromFixture(*candidate.fixture);
        b2WorldManifold contact;
        // A collider is listed only once a manifold is found, so when its nearest fixture yields
        // none, a farther one can still give the hit.
        if (std::any_of(hits.begin(), hits.end(),
                        [collider](const RaycastHit2D& hit) { return hit.collider == collider; }) ||
            !Manifold(cast, candidate, contact))
            continue;
        // A bounded cast reports a fraction from 0 to 1; an unbounded one reports a length, for
        // instance 0.00025 * 100000 = 25.
        hits.push_back(RaycastHit2D{
            Vector2f(candidate.centroid.x, candidate.centroid.y), Vector2f(contact.points[0].x, contact.points[0].y),
            Vector2f(contact.normal.x, contact.normal.y), candidate.distance,
            unbounded ? candidate.fraction * kUnboundedCastDistance : candidate.fraction, collider});
    }
    const size_t count = std::min(size, hits.size());
    std::copy(hits.begin(), hits.begin() + count, buffer);
    return count;
}

// Outputs are packed: an input without a hit leaves no gap, so the identifier, not the index,
// links an output to its input. capacity is a count, but limit is the index of the last output:
// limit 0 ends after one output, limit 2 after three.
size_t Physics2DManager::BatchCircleCast(const CircleCast2DInput* inputs, size_t inputCount,
                                         CircleCast2DOutput* outputs, size_t capacity, uint32_t layerMask, size_t limit)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    const float penetration = settings != nullptr ? settings->GetMinPenetrationForPenalty() : kDefaultMinPenetration;
    const Physics2DQueryFilter filter{layerMask, -FLT_MAX, FLT_MAX};
    size_t written = 0;
    for (size_t index = 0; index < inputCount && written < capacity; ++index)
    {
        const CircleCast2DInput& input = inputs[index];
        const Vector2f path = input.end - input.start;
        RaycastHit2D hit;
        if (CircleCast(input.start, path, input.radius, std::sqrt(path.x * path.x + path.y * path.y), filter, &hit,
                       1) == 0)
            continue;
        const Rigidbody2D* body = hit.collider->GetAttachedRigidbody(false);
        // The centre is moved off the surface along the normal: centroid (2, 1), normal (0, 1) and
        // penetration 0.01 give (2, 1.01). Without a rigid body the collider's ID fills both ID
        // fields.
        outputs[written] = CircleCast2DOutput{
            input.identifier,
            Vector3f(hit.centroid.x + penetration * hit.normal.x, hit.centroid.y + penetration * hit.normal.y, input.z),
            Vector3f(hit.normal.x, hit.normal.y, 0.0f), hit.collider->GetInstanceID(),
            body != nullptr ? body->GetInstanceID() : hit.collider->GetInstanceID()};
        // The batch ends right after the output at the limit.
        if (written++ == limit)
            break;
    }
    return written;
}
