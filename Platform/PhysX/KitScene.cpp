/*
 * Runs a scene's steps and keeps its lists of rigid actors and cloths. simulate steps the cloths,
 * marks the scene as simulating and starts the pipeline; checkResults polls or waits for it, and
 * fetchResults ends the step, delivers its events and frees the shapes detached meanwhile. Between
 * simulate and a successful fetchResults, adding or removing actors, starting another step and
 * releasing the scene are refused with a report. The actors are not owned: the scene only sets and
 * clears their pointer back to it.
 */
#include "Platform/PhysX/KitScene.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitCloth.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitShape.h"
#include "Platform/PhysX/KitStepPipeline.h"

#include <thread>

#include <algorithm>

namespace kit3d
{
namespace
{
// The result is a single bit to test against a caller's mask; anything that is neither static nor
// cloth counts as dynamic.
uint32_t SelectionOf(const Actor& actor)
{
    switch (actor.getConcreteType())
    {
    case ConcreteType::eRIGID_STATIC: return eSELECT_RIGID_STATIC;
    case ConcreteType::eCLOTH: return eSELECT_CLOTH;
    default: return eSELECT_RIGID_DYNAMIC;
    }
}
}

bool SceneDesc::isValid() const
{
    return filterShader != nullptr && cpuDispatcher != nullptr && gravity.isFinite() &&
           IsFinite(bounceThresholdVelocity) && bounceThresholdVelocity >= 0.0f && IsFinite(contactMargin) &&
           IsFinite(wakeCounterResetValue) && wakeCounterResetValue > 0.0f && solverBatchSize > 0 &&
           nbContactDataBlocks <= maxNbContactDataBlocks;
}

uint16_t DefaultSimulationFilterShader(uint32_t attributes0, FilterData, uint32_t attributes1, FilterData,
                                       uint16_t& pairFlags, const void*, uint32_t)
{
    // One trigger is enough to make the pair a trigger pair, which reports touches found and lost
    // but is not solved as a contact.
    const bool trigger = ((attributes0 | attributes1) & eFILTER_OBJECT_TRIGGER) != 0;
    pairFlags = trigger ? static_cast<uint16_t>(eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_LOST)
                        : static_cast<uint16_t>(eSOLVE_CONTACT | eDETECT_DISCRETE_CONTACT);
    return eFILTER_DEFAULT;
}

// The pipeline receives a scene still under construction. Members are built in the order they are
// declared, so the description, task manager and lists exist by then, while m_Simulating is set
// after it. The event callback is copied out of the description because it can be replaced later.
Scene::Scene(const SceneDesc& description)
    : m_Description(description),
      m_EventCallback(description.simulationEventCallback),
      m_TaskManager(description.cpuDispatcher),
      m_Pipeline(KitNew<StepPipeline>(*this))
{
}

// Clearing each actor's scene pointer keeps it from pointing at a dead scene and lets addActor of
// another scene accept the actor.
Scene::~Scene()
{
    freeReleasedShapes();
    KitDelete(m_Pipeline);
    // Actors belong to whoever made them; they only leave the scene.
    for (Actor* actor : m_Actors)
        actor->setSceneInternal(nullptr);
    for (Cloth* cloth : m_Cloths)
        cloth->setSceneInternal(nullptr);
}

// True means the caller must give up. The flag stays set after the pipeline has finished, until
// fetchResults collects the step.
bool Scene::refuseWhileSimulating(const char* operation) const
{
    if (!m_Simulating)
        return false;
    KIT_REPORT(eINVALID_OPERATION, "Scene::%s: not allowed while the scene is simulating", operation);
    return true;
}

void Scene::addActor(Actor& actor)
{
    if (refuseWhileSimulating("addActor"))
        return;
    if (actor.getScene() != nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "Scene::addActor: the actor is in a scene already");
        return;
    }
    actor.setSceneInternal(this);
    if (actor.getConcreteType() == ConcreteType::eCLOTH)
    {
        m_Cloths.push_back(static_cast<Cloth*>(&actor));
        return;
    }
    m_Actors.push_back(&actor);
    if (actor.getConcreteType() == ConcreteType::eRIGID_DYNAMIC)
    {
        RigidDynamic& body = static_cast<RigidDynamic&>(actor);
        // An awake body starts with a full wake counter; a sleeping one stays asleep, and
        // kinematic bodies are left alone.
        if (!body.isSleeping() && (body.getRigidBodyFlags() & eKINEMATIC) == 0)
            body.setWakeCounter(m_Description.wakeCounterResetValue);
    }
}

void Scene::removeActor(Actor& actor, bool)
{
    if (refuseWhileSimulating("removeActor"))
        return;
    if (actor.getConcreteType() == ConcreteType::eCLOTH)
    {
        const auto cloth = std::find(m_Cloths.begin(), m_Cloths.end(), &actor);
        if (cloth == m_Cloths.end())
        {
            KIT_REPORT(eINVALID_PARAMETER, "Scene::removeActor: the actor is not in this scene");
            return;
        }
        m_Cloths.erase(cloth);
        actor.setSceneInternal(nullptr);
        return;
    }
    const auto found = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (found == m_Actors.end())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Scene::removeActor: the actor is not in this scene");
        return;
    }
    m_Actors.erase(found);
    actor.setSceneInternal(nullptr);
    // Erasing removed only a pointer from the list, so the actor is still valid and its shapes can
    // be walked to drop their pairs from the pipeline.
    const RigidActor& rigid = static_cast<const RigidActor&>(actor);
    for (uint32_t index = 0; index < rigid.getNbShapes(); ++index)
    {
        Shape* shape = nullptr;
        rigid.getShapes(&shape, 1, index);
        forgetShapeInternal(*shape);
    }
}

void Scene::forgetShapeInternal(const Shape& shape)
{
    m_Pipeline->forgetShape(shape);
}

void Scene::releaseShapeAfterFetchInternal(Shape& shape)
{
    m_ReleasedShapes.push_back(&shape);
}

void Scene::freeReleasedShapes()
{
    for (Shape* shape : m_ReleasedShapes)
        KitDelete(shape);
    m_ReleasedShapes.clear();
}

bool Scene::simulate(float elapsedTime, BaseTask* completionTask, void*, uint32_t, bool)
{
    RecordCall("Scene::simulate");
    if (refuseWhileSimulating("simulate"))
        return false;
    if (!IsFinite(elapsedTime) || elapsedTime <= 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Scene::simulate: the elapsed time must be positive and finite");
        return false;
    }
    // Cloths are stepped here on the calling thread, with the gravity of this moment, before any
    // rigid work starts.
    for (Cloth* cloth : m_Cloths)
        cloth->simulateInternal(elapsedTime, m_Description.gravity);
    // Set before the start, so that work launched by the pipeline already finds the scene
    // simulating.
    m_Simulating = true;
    m_Pipeline->start(elapsedTime, completionTask);
    return true;
}

bool Scene::checkResults(bool block) const
{
    if (!m_Simulating)
        return true;
    // Waits by yielding in a loop. Without block the loop is skipped and the current state is
    // returned at once.
    while (block && !m_Pipeline->isFinished())
        std::this_thread::yield();
    return m_Pipeline->isFinished();
}

bool Scene::fetchResults(bool block)
{
    if (!m_Simulating)
        return true;
    if (!checkResults(block))
        return false;
    // The order matters: with the flag cleared first, event callbacks may add or remove actors,
    // and the detached shapes are freed last because the events can still name them.
    m_Simulating = false;
    m_Pipeline->deliverEvents(m_EventCallback);
    freeReleasedShapes();
    return true;
}

uint32_t Scene::getNbActors(uint32_t types) const
{
    const auto selected = [types](const Actor* actor) { return (SelectionOf(*actor) & types) != 0; };
    return static_cast<uint32_t>(std::count_if(m_Actors.begin(), m_Actors.end(), selected) +
                                 std::count_if(m_Cloths.begin(), m_Cloths.end(), selected));
}

uint32_t Scene::getActors(uint32_t types, Actor** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t seen = 0, written = 0;
    const auto visit = [&](Actor* actor) {
        // seen counts matching actors only, even those before startIndex. For matches A, B, C with
        // startIndex 1 and room for 1, A is passed over, B is written and C no longer fits, so 1
        // is returned. Rigid actors come before cloths in this numbering.
        if ((SelectionOf(*actor) & types) != 0 && seen++ >= startIndex && written < bufferSize)
            buffer[written++] = actor;
    };
    for (Actor* actor : m_Actors)
        visit(actor);
    for (Cloth* cloth : m_Cloths)
        visit(cloth);
    return written;
}

void Scene::setGravity(const Vec3& gravity)
{
    // A refused value leaves the previous gravity in force.
    if (!gravity.isFinite())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Scene::setGravity: gravity is not valid");
        return;
    }
    m_Description.gravity = gravity;
}

void Scene::setBounceThresholdVelocity(float velocity)
{
    if (!IsFinite(velocity) || velocity < 0.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Scene::setBounceThresholdVelocity: invalid velocity");
        return;
    }
    m_Description.bounceThresholdVelocity = velocity;
}

void Scene::release()
{
    RecordCall("Scene::release");
    // A refused release leaves the scene alive and still listed, so it has to be called again
    // after fetchResults.
    if (refuseWhileSimulating("release"))
        return;
    // Leaves the list before the deletion, so that the physics object keeps no dangling pointer.
    // There is no physics object here when the scene is released from within Physics::release.
    if (Physics* physics = getPhysics())
        physics->forgetScene(this);
    KitDelete(this);
}
}
