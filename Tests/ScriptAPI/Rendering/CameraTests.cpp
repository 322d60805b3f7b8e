/*
 * Checks the script camera from its static events down to the engine's natives. The event tests
 * put delegates in the three static slots, fire them and compare what the observer recorded. The
 * binding tests call members on a twin with no engine camera, or replace a native with a fake to
 * see how an array and a ray cross over. The picking tests bind twins to real engine objects and
 * let the rays end in fake physics queries, whose counters and last arguments show what was cast.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace CameraTestClasses
{
CORVANE_ASSEMBLY(CameraTestsAssembly, "ScriptAPICameraTests.dll")

// Camera handlers that record which of them ran for which camera.
class CameraObserver : public corvane::Object
{
    CORVANE_CLASS(CameraObserver, corvane::Object)
    static void OnA(KestrumEngine::Camera* camera) { s_Calls.push_back({"A", camera}); }
    static void OnB(KestrumEngine::Camera* camera) { s_Calls.push_back({"B", camera}); }
    struct Call
    {
        std::string handler;
        KestrumEngine::Camera* camera;
        bool operator==(const Call&) const = default;
    };
    // Static because the handlers are static and have no object to record into. It outlives a
    // test, so SetUp empties it, and the event test does so again for each combination.
    static inline std::vector<Call> s_Calls;
};
}

CORVANE_DEFINE_CLASS(CameraTestClasses::CameraObserver, CameraTestClasses::CameraTestsAssembly, "CameraTests",
                     "CameraObserver", corvane::kClassPublic, CORVANE_METHOD(OnA), CORVANE_METHOD(OnB))

namespace
{
using CameraTestClasses::CameraObserver;
using KestrumEngine::CameraCallback;
using KestrumEngine::Ray;
using KestrumEngine::Vector3;
using ScriptCamera = KestrumEngine::Camera;
using Call = CameraObserver::Call;

class CameraTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        CameraObserver::s_Calls.clear();
    }
    void TearDown() override
    {
        // The slots are static fields, so a handler left in one would still be there when the next
        // test fires that event.
        ScriptCamera::onPreCull = ScriptCamera::onPreRender = ScriptCamera::onPostRender = nullptr;
        ScriptMathTest::TearDown();
    }
    static CameraCallback* Handler(const char* method)
    {
        // The target is null because the handlers are static. FindMethod looks for a method with
        // one parameter, and its result is dereferenced at once, so the name must be one that
        // CameraObserver registers.
        return static_cast<CameraCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<CameraCallback>(), nullptr, *corvane::ClassOf<CameraObserver>().FindMethod(method, 1)));
    }
    static ScriptCamera* NewTwin()
    {
        // Gives a script camera that is not bound to an engine camera. That is enough for the
        // events, which only pass the pointer on, and it is what the member test needs to make
        // each call fail.
        return static_cast<ScriptCamera*>(corvane::NewObject(corvane::ClassOf<ScriptCamera>()));
    }
};

TEST_F(CameraTest, EachFiringRunsItsOwnHandlersInTheOrderTheyWereCombined)
{
    ScriptCamera* first = NewTwin();
    ScriptCamera* second = NewTwin();
    struct Case
    {
        const char* what;
        std::vector<const char*> handlers;
    };
    const Case cases[] = {{"none", {}}, {"one", {"OnA"}}, {"A then B", {"OnA", "OnB"}}};
    const struct
    {
        // Points at the static field itself, so the loop can assign a handler to whichever slot is
        // under test and fire the matching event.
        CameraCallback** slot;
        void (*fire)(ScriptCamera*);
    } slots[] = {{&ScriptCamera::onPreCull, &ScriptCamera::FireOnPreCull},
                 {&ScriptCamera::onPreRender, &ScriptCamera::FireOnPreRender},
                 {&ScriptCamera::onPostRender, &ScriptCamera::FireOnPostRender}};
    for (const Case& c : cases)
    {
        for (const auto& slot : slots)
        {
            SCOPED_TRACE(c.what);
            // Combine adds to what the slot already holds, so the handlers of the previous case
            // have to go before this one builds its own list.
            ScriptCamera::onPreCull = ScriptCamera::onPreRender = ScriptCamera::onPostRender = nullptr;
            CameraObserver::s_Calls.clear();
            for (const char* handler : c.handlers)
                *slot.slot =
                    static_cast<CameraCallback*>(System::MulticastDelegate::Combine(*slot.slot, Handler(handler)));
            // The other slots' firings find no handler.
            for (const auto& other : slots)
            {
                if (other.slot != slot.slot)
                    other.fire(first);
            }
            EXPECT_TRUE(CameraObserver::s_Calls.empty());
            slot.fire(first);
            slot.fire(second);
            // The expected order follows the two firings: with A then B it is A and B for the
            // first camera, then A and B for the second. Skipping two characters turns the method
            // name OnA into the recorded name A.
            std::vector<Call> expected;
            for (ScriptCamera* camera : {first, second})
            {
                for (const char* handler : c.handlers)
                    expected.push_back({std::string(handler + 2), camera});
            }
            EXPECT_EQ(CameraObserver::s_Calls, expected);
        }
    }
}

TEST_F(CameraTest, EveryMemberReachesItsEngineHalf)
{
    // A twin whose engine camera is gone: each native is found and refuses it.
    ScriptCamera* camera = NewTwin();
    const Vector3 point(1.0f, 2.0f, 3.0f);
    // Each entry calls one member, so a failure is traced to its position in this list. The
    // arguments are ordinary values, which leaves the missing engine camera as the reason for the
    // exception.
    const std::function<void()> members[] = {
        [&] { camera->get_fieldOfView(); },
        [&] { camera->set_fieldOfView(60.0f); },
        [&] { camera->get_nearClipPlane(); },
        [&] { camera->set_nearClipPlane(0.3f); },
        [&] { camera->get_farClipPlane(); },
        [&] { camera->set_farClipPlane(1000.0f); },
        [&] { camera->get_orthographicSize(); },
        [&] { camera->set_orthographicSize(5.0f); },
        [&] { camera->get_orthographic(); },
        [&] { camera->set_orthographic(true); },
        [&] { camera->get_transparencySortMode(); },
        [&] { camera->set_transparencySortMode(KestrumEngine::TransparencySortMode::Orthographic); },
        [&] { camera->get_depth(); },
        [&] { camera->set_depth(1.0f); },
        [&] { camera->get_aspect(); },
        [&] { camera->get_cullingMask(); },
        [&] { camera->set_cullingMask(1); },
        [&] { camera->get_eventMask(); },
        [&] { camera->set_eventMask(1); },
        [&] { camera->set_backgroundColor(KestrumEngine::Color(1.0f, 0.0f, 0.0f)); },
        [&] { camera->get_rect(); },
        [&] { camera->set_rect(KestrumEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f)); },
        [&] { camera->get_pixelRect(); },
        [&] { camera->get_targetTexture(); },
        [&] { camera->get_worldToCameraMatrix(); },
        [&] { camera->get_projectionMatrix(); },
        [&] { camera->set_projectionMatrix(KestrumEngine::Matrix4x4::get_identity()); },
        [&] { camera->get_clearFlags(); },
        [&] { camera->set_clearFlags(KestrumEngine::CameraClearFlags::SolidColor); },
        [&] { camera->get_depthTextureMode(); },
        [&] { camera->set_depthTextureMode(KestrumEngine::DepthTextureMode::Depth); },
        [&] { camera->ResetProjectionMatrix(); },
        [&] { camera->WorldToScreenPoint(point); },
        [&] { camera->WorldToViewportPoint(point); },
        [&] { camera->ViewportToWorldPoint(point); },
        [&] { camera->ScreenToWorldPoint(point); },
        [&] { camera->ScreenToViewportPoint(point); },
        [&] { camera->RaycastTry(Ray(point, point), 10.0f, -1); },
    };
    for (size_t i = 0; i < std::size(members); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(kestrum::test::RaisedExceptionName(members[i]), "NullReferenceException");
    }
    // The count is static and takes no camera, so it has no missing engine half to fail on.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { ScriptCamera::get_allCamerasCount(); }), "");
}

// Picking casts from the script camera through the engine's natives onto the shared query doubles.
// The camera and the hit objects are bound to twins made here, which the natives hand back.
class CameraRaycastTest : public kestrum::test::ScriptMathTest
{
protected:
    // The scene graph has to be started before the first game object is made, and the query
    // doubles are in place before any hit is stored in them. The 3D hit names the target object
    // directly, while the 2D hit reaches it through a box collider added to that object. Both hits
    // lie at distance 1.
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        kestrum::test::EnsureSceneGraphStarted();
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
        m_CameraObject = kestrum::test::NewGameObject("Camera");
        ::Camera* camera = kestrum::test::AddNewComponent<::Camera>(*m_CameraObject);
        camera->SetCullingMask(0xFF);
        camera->SetEventMask(0x0F);
        m_Camera = Bind<ScriptCamera>(*camera);
        m_TargetObject = kestrum::test::NewGameObject("Target");
        m_Target = Bind<KestrumEngine::GameObject>(*m_TargetObject);
        m_Queries->physics.hitGameObject = m_TargetObject;
        m_Queries->physics.hits = {
            RaycastHit{Vector3f(0, 0, 1), Vector3f(0, 0, -1), ~0u, 1.0f, Vector2f(0, 0), nullptr}};
        auto* box = static_cast<Collider2D*>(kestrum::test::AddNewComponent(*m_TargetObject, BoxCollider2D::kClassID));
        m_Queries->physics2D.hits = {RaycastHit2D{Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0), 1.0f, 0.1f, box}};
    }
    void TearDown() override
    {
        // The doubles hold pointers to the target and its collider, so they go before the objects
        // are destroyed.
        m_Queries.reset();
        kestrum::test::DestroyHierarchy(m_CameraObject);
        kestrum::test::DestroyHierarchy(m_TargetObject);
        ScriptMathTest::TearDown();
    }
    template<class Twin>
    static Twin* Bind(::Object& object)
    {
        auto* twin = static_cast<Twin*>(corvane::NewObject(corvane::ClassOf<Twin>()));
        // Ties the twin to the engine object, so that a native given the twin finds the object,
        // and a native returning the object hands back this same twin. The tests can therefore
        // compare results by pointer.
        BindScriptingWrapper(twin, &object);
        return twin;
    }

    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
    Kestrum::GameObject* m_CameraObject = nullptr;
    Kestrum::GameObject* m_TargetObject = nullptr;
    ScriptCamera* m_Camera = nullptr;
    KestrumEngine::GameObject* m_Target = nullptr;
};

TEST_F(CameraRaycastTest, OnlyRealRaysAreCastAndOnTheCamerasOwnLayers)
{
    Ray forward;
    forward.m_Origin = Vector3(1.0f, 2.0f, 3.0f);
    // Deliberately not of unit length: the check after the loop expects a z of 1, which this 4
    // gives only once the direction is normalised.
    forward.m_Direction = Vector3(0.0f, 0.0f, 4.0f);
    Ray zero;
    zero.m_Origin = Vector3(0.0f, 0.0f, 0.0f);
    zero.m_Direction = Vector3(0.0f, 0.0f, 0.0f);
    const struct
    {
        const char* what;
        Ray ray;
        float distance;
        // Says whether a query reaches physics at all, which is not the same as hitting something.
        // The float epsilon itself is long enough to cast, while 1.0e-7 falls just below it and is
        // dropped beforehand.
        bool casts;
    } cases[] = {
        {"distance 0", forward, 0.0f, false},
        {"distance below the float epsilon", forward, 1.0e-7f, false},
        {"distance of the float epsilon, short of the hit", forward, 1.1920929e-7f, true},
        {"zero direction", zero, 10.0f, false},
        {"a real ray", forward, 10.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counters add up over calls, so they are reset for each row to make the expected
        // number 1 or 0.
        m_Queries->physics.queries = 0;
        m_Queries->physics2D.queries = 0;
        // The stored hit is at distance 1, so a shorter cast runs its query and still returns
        // null. In the epsilon row this expects one query and no object.
        const bool hits = c.casts && c.distance >= 1.0f;
        EXPECT_EQ(m_Camera->RaycastTry(c.ray, c.distance, 0x7FFFFFFF), hits ? m_Target : nullptr);
        EXPECT_EQ(m_Queries->physics.queries, c.casts ? 1 : 0);
        EXPECT_EQ(m_Camera->RaycastTry2D(c.ray, c.distance, 0x7FFFFFFF), hits ? m_Target : nullptr);
        EXPECT_EQ(m_Queries->physics2D.queries, c.casts ? 1 : 0);
    }
    // These values were left by the last row, a real ray of length 10. The layers are 0xFF & 0x0F
    // = 0x0F, and taking out the ignore-raycast bit 0x04 leaves 0x0B.
    EXPECT_EQ(m_Queries->physics.lastLayerMask, 0x0Bu) << "culling and event masks, without the ignore-raycast layer";
    EXPECT_EQ(m_Queries->physics.lastRay.direction.z, 1.0f) << "the direction is normalised";
    EXPECT_EQ(m_Queries->physics.lastInteraction, QueryTriggerInteraction::kUseGlobal);
    EXPECT_EQ(m_Queries->physics.lastDistance, 10.0f);

    // With the services taken away, a ray that hit a moment ago has to give null instead of
    // raising.
    SetPhysXRaycast(nullptr);
    SetPhysics2DManager(nullptr);
    EXPECT_EQ(m_Camera->RaycastTry(forward, 10.0f, -1), nullptr) << "no ray-cast service";
    EXPECT_EQ(m_Camera->RaycastTry2D(forward, 10.0f, -1), nullptr) << "no 2D physics";
}

TEST_F(CameraTest, TheArrayAndTheRayCrossAsTheirNativesExpect)
{
    std::vector<void*> filled;
    kestrum::test::FakeNatives fakes;
    fakes.Add<int32_t(corvane::Array<ScriptCamera*>*)>("KestrumEngine.Camera::GetAllCameras",
                                                       [&](corvane::Array<ScriptCamera*>* cameras) {
                                                           filled.push_back(cameras);
                                                           return 2;
                                                       });
    // The native returns nothing and writes the ray through its last parameter, so the script
    // method has to supply the storage and return what was written there. The fake copies the
    // position into the origin to show that the argument arrived.
    fakes.Add<void(ScriptCamera*, Vector3*, Ray*)>("KestrumEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
                                                   [](ScriptCamera*, Vector3* position, Ray* result) {
                                                       result->m_Origin = *position;
                                                       result->m_Direction = Vector3(0.0f, 0.0f, 1.0f);
                                                   });
    auto* cameras = corvane::Array<ScriptCamera*>::New(2);
    EXPECT_EQ(ScriptCamera::GetAllCameras(cameras), 2);
    // Compares addresses: the native must get the caller's own array, since it is the one to be
    // filled.
    EXPECT_EQ(filled, (std::vector<void*>{cameras}));

    // An unbound twin will do, because the fake stands in for the native and does not look at the
    // camera.
    const Ray ray = NewTwin()->ScreenPointToRay(Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(ray.m_Origin.x, 3.0f);
    EXPECT_EQ(ray.m_Origin.y, 4.0f);
    EXPECT_EQ(ray.m_Direction.z, 1.0f);
}
}
