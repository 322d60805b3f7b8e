#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMath.h"

#include <cstdint>

// Character controllers: capsules that a host moves by hand rather than by forces, each carried by
// a kinematic actor in the manager's scene. The host is told what a controller touched through its
// hit report, and decides through a filter whether two controllers collide.
namespace kit3d
{
class Controller;
class ControllerManager;
class Material;
class Physics;
class RigidActor;
class RigidDynamic;
class Scene;
class Shape;

// A position in double precision: controllers may walk far from the origin.
struct ExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
    constexpr ExtendedVec3() = default;
    constexpr ExtendedVec3(double inX, double inY, double inZ) : x(inX), y(inY), z(inZ) {}
};

// What every hit tells: the moving controller, where and how it touched, and the move.
struct ControllerHit
{
    Controller* controller = nullptr;
    ExtendedVec3 worldPos;
    Vec3 worldNormal;
    Vec3 dir;
    float length = 0.0f;
};

struct ControllerShapeHit : ControllerHit
{
    Shape* shape = nullptr;
    RigidActor* actor = nullptr;
};

struct ControllersHit : ControllerHit
{
    Controller* other = nullptr;
};

struct ControllerObstacleHit : ControllerHit
{
    const void* userData = nullptr;
};

class UserControllerHitReport
{
public:
    virtual ~UserControllerHitReport() = default;
    virtual void onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const ControllersHit& hit) = 0;
    virtual void onObstacleHit(const ControllerObstacleHit& hit) = 0;
};

class ControllerFilterCallback
{
public:
    virtual ~ControllerFilterCallback() = default;
    // False keeps the two controllers from colliding.
    virtual bool filter(const Controller& a, const Controller& b) = 0;
};

// An upright capsule: radius and the height of its straight part, its foot-to-head axis along Y.
struct CapsuleControllerDesc
{
    ExtendedVec3 position;
    float radius = 0.5f;
    float height = 1.0f;
    Material* material = nullptr;
    UserControllerHitReport* reportCallback = nullptr;
    void* userData = nullptr;
    bool isValid() const;
};

class Controller
{
public:
    Controller(ControllerManager& manager, RigidDynamic& actor, const CapsuleControllerDesc& description);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    void* getUserData() const { return m_UserData; }
    void setUserData(void* userData) { m_UserData = userData; }
    RigidDynamic* getActor() const { return m_Actor; }
    const ExtendedVec3& getPosition() const { return m_Position; }
    UserControllerHitReport* getReportCallback() const { return m_Report; }
    ControllerManager& getManager() const { return m_Manager; }
    // Leaves the manager and releases the actor.
    void release();

private:
    ControllerManager& m_Manager;
    RigidDynamic* m_Actor;
    ExtendedVec3 m_Position;
    UserControllerHitReport* m_Report;
    void* m_UserData;
};

class ControllerManager
{
public:
    explicit ControllerManager(Scene& scene) : m_Scene(scene) {}
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    Scene& getScene() const { return m_Scene; }
    uint32_t getNbControllers() const { return static_cast<uint32_t>(m_Controllers.size()); }
    Controller* getController(uint32_t index) const;
    // A controller on a new kinematic actor in the scene; null for an invalid description.
    Controller* createController(Physics& physics, const CapsuleControllerDesc& description);
    // Releases every controller, then the manager.
    void release();

    void forgetControllerInternal(Controller& controller);

private:
    Scene& m_Scene;
    KitArray<Controller*> m_Controllers;
};

ControllerManager* createControllerManager(Scene& scene);
}
