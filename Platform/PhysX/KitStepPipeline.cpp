/*
 * Runs a scene step as tasks that share the pipeline's arrays without locks and rely on reference
 * counts for their order. start arms the solve task and releases the broad phase, which rebuilds
 * the shape list, sweeps it for pairs and fans out narrow-phase slices; the solve task runs once
 * the last reference on it is gone. Pair states live in a map across steps, and a pair the sweep
 * did not stamp with the current step number is dropped after the solve. Events are collected
 * during the step and handed out by deliverEvents before the next start clears them.
 */
#include "Platform/PhysX/KitStepPipeline.h"

#include "Platform/PhysX/KitContactStream.h"

#include "Platform/PhysX/KitGeometryQuery.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Platform/PhysX/KitSolver.h"

#include <algorithm>
#include <numeric>

namespace kit3d
{
namespace
{
// Pairs per narrow-phase task before another task is worth it.
constexpr uint32_t kPairsPerTask = 16;

bool IsKinematic(const RigidDynamic* body)
{
    return body != nullptr && (body->getRigidBodyFlags() & eKINEMATIC) != 0;
}

// Static actors fail the null test and kinematic bodies the second one. A pair without a trigger
// needs at least one shape that passes.
bool IsSimulatedDynamic(const StepShape& shape)
{
    return shape.body != nullptr && !IsKinematic(shape.body);
}

uint64_t PairKey(const Shape& a, const Shape& b)
{
    // Sorting the IDs makes the key the same for (a, b) and (b, a): IDs 7 and 3 both ways give 7
    // in the upper half and 3 in the lower.
    const uint64_t low = std::min(a.getId(), b.getId()), high = std::max(a.getId(), b.getId());
    return (high << 32) | low;
}

// Union-find over the step's bodies for the islands that fall asleep together.
uint32_t FindRoot(KitArray<uint32_t>& parents, uint32_t index)
{
    while (parents[index] != index)
    {
        // Halves the path while walking it, so later lookups are shorter. In the chain 0 -> 1 -> 2
        // -> 3 a lookup of 0 links 0 to 2, jumps to 2 and ends at root 3.
        parents[index] = parents[parents[index]];
        index = parents[index];
    }
    return index;
}
}

// contactHeaders, contactPairs and contactStreamStarts are read with one shared index, so they
// must be emptied together.
void StepEvents::clear()
{
    triggers.clear();
    contactHeaders.clear();
    contactPairs.clear();
    contactStreams.clear();
    contactStreamStarts.clear();
    woken.clear();
    fellAsleep.clear();
}

// The tasks are members that are bound once and rearmed every step. They keep a raw pointer to
// this pipeline, so it must outlive any step in flight.
StepPipeline::StepPipeline(Scene& scene) : m_Scene(scene)
{
    m_BroadPhase.bind(*this, "BroadPhase", 0);
    for (uint32_t index = 0; index < kMaxNarrowPhaseTasks; ++index)
        m_NarrowPhase[index].bind(*this, "NarrowPhase", index);
    m_Solve.bind(*this, "Solver", 0);
}

void StepPipeline::start(float elapsedTime, BaseTask* completionTask)
{
    m_ElapsedTime = elapsedTime;
    // Pair states still carrying an older number after the sweep count as parted in
    // recordPairEvents.
    ++m_StepIndex;
    m_Events.clear();
    // Touching trigger pairs whose shape left the scene since the last step report their loss
    // first, flagged so that the host reads neither shape.
    for (const TriggerPair& pair : m_RemovedTriggerPairs)
        m_Events.triggers.push_back(pair);
    m_RemovedTriggerPairs.clear();
    m_Finished.store(false, std::memory_order_release);
    TaskManager& manager = *m_Scene.getTaskManager();
    // The solve task must be armed before the broad phase: arming sets its count to 1, and the
    // broad phase then raises it to 2. The other way round, the store of 1 would wipe out the
    // broad phase's reference.
    m_Solve.setContinuation(manager, completionTask);
    m_BroadPhase.setContinuation(manager, &m_Solve);
    // The broad phase keeps the solve task waiting until it released its narrow-phase tasks.
    m_Solve.removeReference();
    // This drops the last reference and submits the broad phase, which may begin on another thread
    // at once, so all the state it reads has to be set by now.
    m_BroadPhase.removeReference();
}

void StepPipeline::addBody(RigidDynamic& body)
{
    // The index is taken before the push, so it equals the body's position in m_Bodies.
    body.simulationState().solverIndex = static_cast<int32_t>(m_Bodies.size());
    m_Bodies.push_back(&body);
}

// Rebuilds both lists from the scene's actors. findPairs may call it a second time within a step,
// so it starts from empty lists and resets each solver index it visits.
void StepPipeline::gatherShapes()
{
    m_Shapes.clear();
    m_Bodies.clear();
    const float dt = m_ElapsedTime;
    // The speed gravity can add in one step. With gravity 10 and dt 0.02 it is 0.2, so a body at
    // speed 5 without spin reaches (5 + 0.2) * 0.02 = 0.104.
    const float gravitySpeed = m_Scene.getGravity().magnitude() * dt;
    for (Actor* actorBase : m_Scene.actorsInternal())
    {
        RigidActor& actor = static_cast<RigidActor&>(*actorBase);
        RigidDynamic* body =
            actor.getConcreteType() == ConcreteType::eRIGID_DYNAMIC ? static_cast<RigidDynamic*>(&actor) : nullptr;
        bool moving = false;
        float reach = 0.0f;
        if (body != nullptr)
        {
            if ((body->getActorFlags() & eDISABLE_SIMULATION) != 0)
                continue;
            BodySimulationState& state = body->simulationState();
            // Stays at -1 for a body that does not move this step, which keeps it out of the
            // solver's body list and out of the sleep islands.
            state.solverIndex = -1;
            // A kinematic body without a target counts as resting, just like a sleeping dynamic
            // one.
            moving = IsKinematic(body) ? state.hasKinematicTarget : !state.sleeping;
            if (moving)
            {
                addBody(*body);
                // Speculative reach: where the body may get to this step.
                reach = (body->getLinearVelocity().magnitude() + gravitySpeed) * dt +
                        body->getAngularVelocity().magnitude() * dt;
                if (state.hasKinematicTarget)
                    reach += (state.kinematicTarget.p - body->getGlobalPose().p).magnitude();
            }
        }
        const uint32_t shapeCount = actor.getNbShapes();
        for (uint32_t index = 0; index < shapeCount; ++index)
        {
            Shape* shape = nullptr;
            actor.getShapes(&shape, 1, index);
            const uint8_t flags = shape->getFlags();
            // A shape that neither collides nor triggers takes no part in the step.
            if ((flags & (eSIMULATION_SHAPE | eTRIGGER_SHAPE)) == 0)
                continue;
            StepShape entry;
            entry.shape = shape;
            entry.actor = &actor;
            entry.body = body;
            entry.pose = shape->getWorldPose();
            entry.bounds = GeometryQuery::getWorldBounds(shape->getGeometry().any(), entry.pose, 1.0f);
            // Bounds grow by the contact offset and the reach, so the sweep also finds pairs that
            // could only meet later in this step.
            entry.bounds.fattenFast(shape->getContactOffset() + reach);
            entry.trigger = (flags & eTRIGGER_SHAPE) != 0;
            // A kinematic body carries the dynamic bit as well as the kinematic one, and the
            // trigger bit is added per shape.
            entry.attributes = (body != nullptr ? eFILTER_OBJECT_RIGID_DYNAMIC : eFILTER_OBJECT_RIGID_STATIC) |
                               (IsKinematic(body) ? eFILTER_OBJECT_KINEMATIC : 0u) |
                               (entry.trigger ? eFILTER_OBJECT_TRIGGER : 0u);
            entry.moving = moving;
            m_Shapes.push_back(entry);
        }
    }
}

// Returns the remembered state of a pair, or null if there is none and create is false. The
// pointer can be kept in StepPair because an unordered_map does not move its elements when it
// grows.
PairState* StepPipeline::pairStateFor(uint32_t first, uint32_t second, bool create)
{
    const StepShape& a = m_Shapes[first];
    const StepShape& b = m_Shapes[second];
    const uint64_t key = PairKey(*a.shape, *b.shape);
    const auto found = m_PairStates.find(key);
    if (found != m_PairStates.end())
        return &found->second;
    if (!create)
        return nullptr;
    PairState& state = m_PairStates[key];
    state.shapeIds[0] = a.shape->getId();
    state.shapeIds[1] = b.shape->getId();
    state.shapes[0] = a.shape;
    state.shapes[1] = b.shape;
    // A new pair: the host's shader decides what happens to it.
    const SceneDesc& description = m_Scene.getDescription();
    const uint16_t result = description.filterShader(a.attributes, a.shape->getSimulationFilterData(), b.attributes,
                                                     b.shape->getSimulationFilterData(), state.pairFlags,
                                                     description.filterShaderData, description.filterShaderDataSize);
    // A suppressed pair stays in the map, so the shader is not asked again while the bounds keep
    // meeting. Once they part the entry is erased, and a new meeting asks afresh.
    state.suppressed = (result & (eKILL | eSUPPRESS)) != 0;
    return &state;
}

// Sweeps the sorted shapes once. The moving flags are not updated here, so a wake reaches only
// direct neighbours of bodies that were already moving; a longer chain wakes over several steps.
bool StepPipeline::wakeTouchedBodies()
{
    bool woke = false;
    for (size_t i = 0; i < m_SortedShapes.size(); ++i)
    {
        const StepShape& a = m_Shapes[m_SortedShapes[i]];
        for (size_t j = i + 1; j < m_SortedShapes.size(); ++j)
        {
            const StepShape& b = m_Shapes[m_SortedShapes[j]];
            // Shapes are sorted by their lower x bound, so no later one can overlap either. If a
            // ends at x = 2 and b starts at 2.5, the search for a is over.
            if (b.bounds.minimum.x > a.bounds.maximum.x)
                break;
            // Only a moving shape against a resting one matters here, and triggers wake nothing.
            if (a.moving == b.moving || !a.bounds.intersects(b.bounds) || a.trigger || b.trigger)
                continue;
            const StepShape& resting = a.moving ? b : a;
            const StepShape& mover = a.moving ? a : b;
            // A body that is settling does not wake its neighbours, or two of them would keep
            // waking each other.
            const bool energetic = IsKinematic(mover.body) ||
                                   mover.body->getWakeCounter() >= m_Scene.getDescription().wakeCounterResetValue;
            if (!IsSimulatedDynamic(resting) || !energetic)
                continue;
            resting.body->wakeUp();
            woke = true;
        }
    }
    return woke;
}

void StepPipeline::findPairs()
{
    m_Pairs.clear();
    m_SortedShapes.resize(m_Shapes.size());
    std::iota(m_SortedShapes.begin(), m_SortedShapes.end(), 0u);
    std::sort(m_SortedShapes.begin(), m_SortedShapes.end(),
              [this](uint32_t a, uint32_t b) { return m_Shapes[a].bounds.minimum.x < m_Shapes[b].bounds.minimum.x; });
    if (wakeTouchedBodies())
    {
        // Bodies that woke move this step too.
        gatherShapes();
        // The second gathering visits the same shapes in the same order, so the old indices still
        // fit, but the reach of woken bodies may have changed the bounds and with them the sort
        // order.
        std::sort(m_SortedShapes.begin(), m_SortedShapes.end(), [this](uint32_t a, uint32_t b) {
            return m_Shapes[a].bounds.minimum.x < m_Shapes[b].bounds.minimum.x;
        });
    }
    for (size_t i = 0; i < m_SortedShapes.size(); ++i)
    {
        const uint32_t first = m_SortedShapes[i];
        const StepShape& a = m_Shapes[first];
        for (size_t j = i + 1; j < m_SortedShapes.size(); ++j)
        {
            const uint32_t second = m_SortedShapes[j];
            const StepShape& b = m_Shapes[second];
            if (b.bounds.minimum.x > a.bounds.maximum.x)
                break;
            // Shapes of one actor never form a pair.
            if (a.actor == b.actor || !a.bounds.intersects(b.bounds))
                continue;
            // Static and kinematic shapes among themselves need no contacts, but a trigger still
            // has to notice them.
            const bool involvesDynamic = IsSimulatedDynamic(a) || IsSimulatedDynamic(b);
            if (!involvesDynamic && !a.trigger && !b.trigger)
                continue;
            // The lower shape ID goes first, so that a pair keeps its order between steps.
            const bool ordered = a.shape->getId() < b.shape->getId();
            const uint32_t low = ordered ? first : second, high = ordered ? second : first;
            // Pairs at rest keep what they were without being stepped.
            PairState* state = pairStateFor(low, high, a.moving || b.moving);
            if (state == nullptr)
                continue;
            // Stamped for resting and suppressed pairs too; otherwise recordPairEvents would erase
            // them, and a sleeping body would report a lost touch with the floor it lies on.
            state->lastStep = m_StepIndex;
            if (!state->suppressed && (a.moving || b.moving))
                m_Pairs.push_back(StepPair{low, high, state, Manifold(), false});
        }
    }
}

void StepPipeline::runBroadPhase(uint32_t)
{
    gatherShapes();
    findPairs();
    const uint32_t pairCount = static_cast<uint32_t>(m_Pairs.size());
    const uint32_t threads = m_Scene.getDescription().cpuDispatcher->getWorkerCount() + 1;
    // The division rounds up: 40 pairs give (40 + 15) / 16 = 3 tasks, if there are that many
    // threads. No pairs give no tasks, and the solve task then waits only for the broad phase. The
    // count must be set before any slice is released, since each slice divides by it.
    m_NarrowTaskCount = std::min({kMaxNarrowPhaseTasks, threads, (pairCount + kPairsPerTask - 1) / kPairsPerTask});
    TaskManager& manager = *m_Scene.getTaskManager();
    for (uint32_t index = 0; index < m_NarrowTaskCount; ++index)
        m_NarrowPhase[index].setContinuation(manager, &m_Solve);
    // The solve task cannot start in between, because the broad phase's own reference on it lasts
    // until the broad phase is released after its run.
    for (uint32_t index = 0; index < m_NarrowTaskCount; ++index)
        m_NarrowPhase[index].removeReference();
}

void StepPipeline::runNarrowPhase(uint32_t slice)
{
    const size_t count = m_Pairs.size();
    // Neighbouring slices share their border value, so each pair falls into exactly one slice and
    // needs no lock. 40 pairs in 3 slices split into 0-13, 13-26 and 26-40, the end excluded.
    const size_t begin = count * slice / m_NarrowTaskCount, end = count * (slice + 1) / m_NarrowTaskCount;
    const float dt = m_ElapsedTime;
    for (size_t index = begin; index < end; ++index)
    {
        StepPair& pair = m_Pairs[index];
        const StepShape& a = m_Shapes[pair.shape0];
        const StepShape& b = m_Shapes[pair.shape1];
        if (a.trigger || b.trigger)
        {
            pair.touching =
                GeometryQuery::overlap(a.shape->getGeometry().any(), a.pose, b.shape->getGeometry().any(), b.pose);
            // Triggers need only the overlap answer, so their manifold gets no contacts.
            continue;
        }
        const float touchDistance = a.shape->getContactOffset() + b.shape->getContactOffset();
        Vec3 relative;
        if (a.body != nullptr)
            relative -= a.body->getLinearVelocity();
        if (b.body != nullptr)
            relative += b.body->getLinearVelocity();
        // Widens the search by what the closing motion may cover in this step. With a touch
        // distance of 0.04, a relative speed of 10, gravity 10 and dt 0.02 the margin is 0.04 +
        // 10.2 * 0.02 = 0.244.
        const float margin = touchDistance + (relative.magnitude() + m_Scene.getGravity().magnitude() * dt) * dt;
        if (!GenerateContacts(a.shape->getGeometry(), a.pose, b.shape->getGeometry(), b.pose, margin, pair.manifold))
            continue;
        // Points beyond the touch distance still reach the solver as speculative contacts, but
        // they do not count as touching for events and sleep.
        for (uint32_t point = 0; point < pair.manifold.pointCount; ++point)
            pair.touching = pair.touching || pair.manifold.points[point].separation <= touchDistance;
    }
}

// The order matters: sleep is judged on the solved velocities, pair events copy the impulses the
// solver wrote, and sleep events read the flags updateSleep has set.
void StepPipeline::runSolve(uint32_t)
{
    m_ShapeBodies.resize(m_Shapes.size());
    for (size_t index = 0; index < m_Shapes.size(); ++index)
    {
        const RigidDynamic* body = m_Shapes[index].body;
        m_ShapeBodies[index] = body != nullptr ? const_cast<RigidDynamic*>(body)->simulationState().solverIndex : -1;
    }
    const SceneDesc& description = m_Scene.getDescription();
    SolveAndIntegrate(m_Bodies, m_Shapes, m_ShapeBodies, m_Pairs,
                      SolverSettings{m_ElapsedTime, description.gravity, description.bounceThresholdVelocity});
    updateSleep();
    recordPairEvents();
    recordSleepEvents();
    // Stored last with release order, so a thread that sees isFinished return true also sees the
    // finished events.
    m_Finished.store(true, std::memory_order_release);
}

// Joins touching bodies into islands, counts down each body's wake counter, and puts an island to
// sleep only when every counter in it has run out.
void StepPipeline::updateSleep()
{
    const float dt = m_ElapsedTime;
    KitArray<uint32_t> parents(m_Bodies.size());
    std::iota(parents.begin(), parents.end(), 0u);
    KitArray<uint8_t> keptAwake(m_Bodies.size(), 0);
    for (const StepPair& pair : m_Pairs)
    {
        if (!pair.touching || m_Shapes[pair.shape0].trigger || m_Shapes[pair.shape1].trigger)
            continue;
        const int32_t a = m_ShapeBodies[pair.shape0], b = m_ShapeBodies[pair.shape1];
        // Static and resting shapes do not link islands, so two separate stacks on the same floor
        // can fall asleep independently.
        if (a < 0 || b < 0)
            continue;
        // A moving kinematic body keeps what it touches awake.
        if (IsKinematic(m_Bodies[a]) || IsKinematic(m_Bodies[b]))
        {
            keptAwake[a] = keptAwake[b] = 1;
            continue;
        }
        // Hangs one root below the other. If both bodies already share a root, this changes
        // nothing.
        parents[FindRoot(parents, static_cast<uint32_t>(a))] = FindRoot(parents, static_cast<uint32_t>(b));
    }
    KitArray<uint8_t> islandAwake(m_Bodies.size(), 0);
    for (size_t index = 0; index < m_Bodies.size(); ++index)
    {
        RigidDynamic& body = *m_Bodies[index];
        if (IsKinematic(&body))
            continue;
        BodySimulationState& state = body.simulationState();
        const Vec3 w = body.getGlobalPose().q.rotateInv(body.getAngularVelocity());
        const Vec3& inertia = body.getMassSpaceInertiaTensor();
        // Kinetic energy per unit of mass, with the spin turned into the body's frame to fit the
        // inertia tensor. Mass 2, inertia 1 on each axis, spin 2 and speed 1 give 0.5 * (1 + 4 /
        // 2) = 1.5.
        const float angular = body.getMass() > 0.0f ? w.dot(inertia.multiply(w)) / body.getMass() : 0.0f;
        const float energy = 0.5f * (body.getLinearVelocity().magnitudeSquared() + angular);
        // Quiet time has to be continuous: one energetic step lifts the counter back to at least
        // the reset value. From 0.4 with dt 0.02, sleep takes about 20 quiet steps.
        if (energy < body.getSleepThreshold() && keptAwake[index] == 0)
            state.wakeCounter = std::max(state.wakeCounter - dt, 0.0f);
        else
            state.wakeCounter = std::max(state.wakeCounter, m_Scene.getDescription().wakeCounterResetValue);
        if (state.wakeCounter > 0.0f)
            islandAwake[FindRoot(parents, static_cast<uint32_t>(index))] = 1;
    }
    // Needs its own loop, because an island's state is known only after all its members have been
    // counted.
    for (size_t index = 0; index < m_Bodies.size(); ++index)
    {
        RigidDynamic& body = *m_Bodies[index];
        if (IsKinematic(&body) || islandAwake[FindRoot(parents, static_cast<uint32_t>(index))] != 0)
            continue;
        BodySimulationState& state = body.simulationState();
        state.sleeping = true;
        state.fellAsleep = true;
        body.setVelocitiesFromSimulation(Vec3::Zero(), Vec3::Zero());
    }
}

void StepPipeline::recordPairEvents()
{
    // Stores the new touch state first, even if nothing is reported, then turns the change into at
    // most one event. The manifold is null for a pair whose bounds have parted.
    const auto record = [this](PairState& state, bool touching, const Manifold* manifold) {
        const bool was = state.touching;
        state.touching = touching;
        // An unchanged pair is silent, unless it still touches and its flags ask for persisting
        // touches.
        if (touching == was && !(touching && (state.pairFlags & eNOTIFY_TOUCH_PERSISTS) != 0))
            return;
        const bool trigger =
            (state.shapes[0]->getFlags() & eTRIGGER_SHAPE) != 0 || (state.shapes[1]->getFlags() & eTRIGGER_SHAPE) != 0;
        const uint16_t status = touching ? (was ? eNOTIFY_TOUCH_PERSISTS : eNOTIFY_TOUCH_FOUND) : eNOTIFY_TOUCH_LOST;
        if (trigger)
        {
            // Triggers report only found and lost touches, and they do so whatever the pair flags
            // say.
            if (status == eNOTIFY_TOUCH_PERSISTS)
                return;
            // If both shapes are triggers, the first one is reported as the trigger.
            const bool firstIsTrigger = (state.shapes[0]->getFlags() & eTRIGGER_SHAPE) != 0;
            Shape* triggerShape = state.shapes[firstIsTrigger ? 0 : 1];
            Shape* otherShape = state.shapes[firstIsTrigger ? 1 : 0];
            m_Events.triggers.push_back(
                TriggerPair{triggerShape, triggerShape->getActor(), otherShape, otherShape->getActor(), status});
            return;
        }
        if ((state.pairFlags & status) == 0)
            return;
        ContactPairHeader header;
        header.actors[0] = state.shapes[0]->getActor();
        header.actors[1] = state.shapes[1]->getActor();
        ContactPair pair;
        pair.shapes[0] = state.shapes[0];
        pair.shapes[1] = state.shapes[1];
        pair.events = status;
        // Pushed even when no points follow, to keep the starts in step with contactPairs. An
        // offset is kept rather than a pointer because the stream array may still move as it
        // grows.
        m_Events.contactStreamStarts.push_back(static_cast<uint32_t>(m_Events.contactStreams.size()));
        if (manifold != nullptr && (state.pairFlags & eNOTIFY_CONTACT_POINTS) != 0)
        {
            pair.contactCount = manifold->pointCount;
            pair.contactStreamSize = static_cast<uint32_t>(manifold->pointCount * sizeof(ContactStreamPoint));
            pair.flags |= eINTERNAL_HAS_IMPULSES;
            AppendContactStream(m_Events.contactStreams, *manifold, state.normalImpulses);
        }
        m_Events.contactHeaders.push_back(header);
        m_Events.contactPairs.push_back(pair);
    };
    for (StepPair& pair : m_Pairs)
        record(*pair.state, pair.touching, &pair.manifold);
    // Pairs whose bounds parted this step: touching ones report the loss.
    for (auto entry = m_PairStates.begin(); entry != m_PairStates.end();)
    {
        if (entry->second.lastStep == m_StepIndex)
        {
            ++entry;
            continue;
        }
        if (entry->second.touching)
            record(entry->second, false, nullptr);
        // Erased only after the loss was recorded. Entries in m_Pairs carry the current step
        // number, so their state pointers stay valid.
        entry = m_PairStates.erase(entry);
    }
}

// Clears both flags after reading them, so each change is reported once. A body that woke but is
// asleep again by now is not listed as woken.
void StepPipeline::recordSleepEvents()
{
    for (Actor* actor : m_Scene.actorsInternal())
    {
        if (actor->getConcreteType() != ConcreteType::eRIGID_DYNAMIC)
            continue;
        BodySimulationState& state = static_cast<RigidDynamic*>(actor)->simulationState();
        if (state.wokeUp && !state.sleeping)
            m_Events.woken.push_back(actor);
        if (state.fellAsleep)
            m_Events.fellAsleep.push_back(actor);
        state.wokeUp = state.fellAsleep = false;
    }
}

// Call it once the step has finished, since the solve task fills these arrays without a lock. With
// a null callback the events are simply discarded by the next start.
void StepPipeline::deliverEvents(SimulationEventCallback* callback)
{
    if (callback == nullptr)
        return;
    if (!m_Events.triggers.empty())
        callback->onTrigger(m_Events.triggers.data(), static_cast<uint32_t>(m_Events.triggers.size()));
    for (size_t index = 0; index < m_Events.contactPairs.size(); ++index)
    {
        ContactPair& pair = m_Events.contactPairs[index];
        // The stream array no longer grows, so the offset can become a pointer now. It stays
        // usable until the next start clears the events.
        pair.contactStream =
            pair.contactCount > 0 ? &m_Events.contactStreams[m_Events.contactStreamStarts[index]] : nullptr;
        callback->onContact(m_Events.contactHeaders[index], &pair, 1);
    }
    if (!m_Events.woken.empty())
        callback->onWake(m_Events.woken.data(), static_cast<uint32_t>(m_Events.woken.size()));
    if (!m_Events.fellAsleep.empty())
        callback->onSleep(m_Events.fellAsleep.data(), static_cast<uint32_t>(m_Events.fellAsleep.size()));
}

// Call it while no step is running, because m_Pairs points into this map, and while the shape
// still exists, because its flags are read here.
void StepPipeline::forgetShape(const Shape& shape)
{
    const uint32_t id = shape.getId();
    for (const auto& [key, state] : m_PairStates)
    {
        if ((state.shapeIds[0] != id && state.shapeIds[1] != id) || !state.touching)
            continue;
        const bool firstIsTrigger = (state.shapes[0]->getFlags() & eTRIGGER_SHAPE) != 0;
        // Touching pairs without a trigger are dropped without a lost-touch event.
        if (!firstIsTrigger && (state.shapes[1]->getFlags() & eTRIGGER_SHAPE) == 0)
            continue;
        Shape* triggerShape = state.shapes[firstIsTrigger ? 0 : 1];
        Shape* otherShape = state.shapes[firstIsTrigger ? 1 : 0];
        const uint8_t removed = triggerShape == &shape ? eREMOVED_SHAPE_TRIGGER : eREMOVED_SHAPE_OTHER;
        m_RemovedTriggerPairs.push_back(
            TriggerPair{triggerShape, nullptr, otherShape, nullptr, eNOTIFY_TOUCH_LOST, removed});
    }
    // Has to follow the loop above, which still needs the states that are erased here.
    std::erase_if(m_PairStates,
                  [id](const auto& entry) { return entry.second.shapeIds[0] == id || entry.second.shapeIds[1] == id; });
}
}
