/*
 * Creates the kit's scenes, rigid actors, materials and cooking objects, and keeps the
 * process-wide state behind them: one Physics pointer and one flag for the extensions. The create
 * functions check their input first and answer null, with a report, when it is not valid. Scenes
 * and materials are also listed in the Physics object, so that its destructor can release those
 * still left; rigid actors and cooking objects are not listed and stay with their caller. The
 * foundation must exist before createBasePhysics or createCooking is called, because both compare
 * the given one with it.
 */
#include "Platform/PhysX/KitPhysics.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitScene.h"

#include <algorithm>

namespace kit3d
{
namespace
{
Physics* s_Physics = nullptr;
bool s_ExtensionsInitialised = false;

// Removes every entry equal to item and keeps the order of the rest; an item that is not listed
// changes nothing.
template<class T>
void Forget(KitArray<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}

Physics::~Physics()
{
    // What the host did not release goes with the physics object.
    while (!m_Scenes.empty())
    {
        // The entry leaves the list before release runs, because Scene::release can call back into
        // forgetScene. The list is then already consistent, and the loop gets shorter on each
        // pass.
        Scene* scene = m_Scenes.back();
        m_Scenes.pop_back();
        scene->release();
    }
    while (!m_Materials.empty())
    {
        Material* material = m_Materials.back();
        m_Materials.pop_back();
        material->release();
    }
}

Scene* Physics::createScene(const SceneDesc& description)
{
    RecordCall("Physics::createScene");
    if (!description.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Physics::createScene: invalid scene description");
        return nullptr;
    }
    Scene* scene = KitNew<Scene>(description);
    if (scene != nullptr)
        m_Scenes.push_back(scene);
    return scene;
}

RigidStatic* Physics::createRigidStatic(const Transform& pose)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Physics::createRigidStatic: pose is not valid");
        return nullptr;
    }
    // The switch simulates a failed creation for a valid pose: null comes back without a report,
    // unlike the invalid pose above.
    if (GetKitTestSwitches().failCreateRigidStatic)
        return nullptr;
    return KitNew<RigidStatic>(pose.getNormalized());
}

RigidDynamic* Physics::createRigidDynamic(const Transform& pose)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Physics::createRigidDynamic: pose is not valid");
        return nullptr;
    }
    if (GetKitTestSwitches().failCreateRigidDynamic)
        return nullptr;
    return KitNew<RigidDynamic>(pose.getNormalized());
}

Material* Physics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    RecordCall("Physics::createMaterial");
    // Friction has no upper limit and the dynamic value may exceed the static one; restitution
    // must lie within 0 to 1, both ends included.
    if (!IsFinite(staticFriction) || !IsFinite(dynamicFriction) || staticFriction < 0.0f || dynamicFriction < 0.0f ||
        !IsFinite(restitution) || restitution < 0.0f || restitution > 1.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Physics::createMaterial: invalid material values");
        return nullptr;
    }
    Material* material = KitNew<Material>(staticFriction, dynamicFriction, restitution);
    if (material != nullptr)
        m_Materials.push_back(material);
    return material;
}

uint32_t Physics::getMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0;
    // Reads one page of the list. With 5 materials, startIndex 4 and room for 2, one pointer is
    // written and 1 returned; a startIndex past the end gives 0 and leaves the buffer untouched.
    for (size_t index = startIndex; index < m_Materials.size() && written < bufferSize; ++index)
        buffer[written++] = m_Materials[index];
    return written;
}

void Physics::forgetMaterial(Material* material)
{
    Forget(m_Materials, material);
}

void Physics::forgetScene(Scene* scene)
{
    Forget(m_Scenes, scene);
}

void Physics::release()
{
    RecordCall("Physics::release");
    // Cleared before the deletion, so scenes released by the destructor get null from getPhysics
    // and do not call back into an object that is being destroyed.
    if (s_Physics == this)
        s_Physics = nullptr;
    KitDelete(this);
}

Physics* createBasePhysics(uint32_t version, Foundation& foundation, const TolerancesScale& scale)
{
    RecordCall("createBasePhysics");
    // The foundation is compared by address: it has to be the very object getFoundation returns.
    if (version != kKitVersionCode || &foundation != getFoundation() || !scale.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "createBasePhysics: version, foundation or scale is not valid");
        return nullptr;
    }
    // Only one physics object can exist at a time; release clears the pointer, after which a new
    // one can be made.
    if (s_Physics != nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "createBasePhysics: a physics object exists already");
        return nullptr;
    }
    s_Physics = KitNew<Physics>(scale);
    return s_Physics;
}

Physics* getPhysics()
{
    return s_Physics;
}

// The optional modules have no state of their own here: they only mark the order of start-up.
void registerArticulations(Physics&)
{
    RecordCall("registerArticulations");
}

void registerHeightFields(Physics&)
{
    RecordCall("registerHeightFields");
}

void registerCloth(Physics&)
{
    RecordCall("registerCloth");
}

void registerParticles(Physics&)
{
    RecordCall("registerParticles");
}

bool initExtensions(Physics&)
{
    RecordCall("initExtensions");
    if (GetKitTestSwitches().failExtensions)
        return false;
    s_ExtensionsInitialised = true;
    return true;
}

void closeExtensions()
{
    RecordCall("closeExtensions");
    s_ExtensionsInitialised = false;
}

bool areExtensionsInitialised()
{
    return s_ExtensionsInitialised;
}

void Cooking::release()
{
    RecordCall("Cooking::release");
    KitDelete(this);
}

Cooking* createCooking(uint32_t version, Foundation& foundation, const CookingParams& params)
{
    RecordCall("createCooking");
    if (version != kKitVersionCode || &foundation != getFoundation() || !params.scale.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "createCooking: version, foundation or parameters are not valid");
        return nullptr;
    }
    return KitNew<Cooking>(params);
}

bool initVehicleSDK(Physics&)
{
    RecordCall("initVehicleSDK");
    return true;
}

void closeVehicleSDK()
{
    RecordCall("closeVehicleSDK");
}
}
