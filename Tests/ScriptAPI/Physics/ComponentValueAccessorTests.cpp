/*
 * Checks that value-typed properties cross correctly between script-side twins and the native
 * components behind them. Each twin is tied by hand to a native component through its instance ID
 * and cached pointer; a value is then set on one side and read on the other. The last test copies
 * a native raycast hit byte for byte into the script record, so the two layouts have to agree.
 */
#include "Runtime/Interfaces/RaycastHit.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "ScriptAPI/Objects/Light.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/RaycastHit.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Value-typed properties of engine components, read and written through the twins of real
// components of an inactive game object.
class ComponentValueAccessorTest : public kestrum::test::ScriptMathTest
{
protected:
    // The scene graph has to be running before the game object that every test attaches its
    // components to is made.
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        kestrum::test::EnsureSceneGraphStarted();
        m_GameObject = kestrum::test::NewGameObject("Accessors", false);
    }
    void TearDown() override { kestrum::test::DestroyHierarchy(m_GameObject); }

    // Links one way only: the twin learns the native object's ID and raw address. It must
    // therefore not be used once that object is destroyed.
    template<class Twin>
    static Twin* TwinOf(Object& native)
    {
        auto* twin = static_cast<Twin*>(corvane::NewObject(corvane::ClassOf<Twin>()));
        twin->m_InstanceID = native.GetInstanceID();
        twin->m_CachedPtr = &native;
        return twin;
    }

    Kestrum::GameObject* m_GameObject = nullptr;
};

TEST_F(ComponentValueAccessorTest, GettersReturnWhatTheEngineFillsAndSettersPassTheValue)
{
    auto* light = kestrum::test::AddNewComponent<Light>(*m_GameObject);
    // All four values are exact in binary floating point, so they can be compared for equality
    // without a tolerance.
    light->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    const KestrumEngine::Color color = TwinOf<KestrumEngine::Light>(*light)->get_color();
    EXPECT_EQ(color.r, 0.25f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 0.75f);
    EXPECT_EQ(color.a, 1.0f);

    auto* box = kestrum::test::AddNewComponent<BoxCollider>(*m_GameObject);
    box->SetCenter(Vector3f(1.0f, -2.0f, 3.5f));
    const KestrumEngine::Vector3 center = TwinOf<KestrumEngine::BoxCollider>(*box)->get_center();
    EXPECT_EQ(center.x, 1.0f);
    EXPECT_EQ(center.y, -2.0f);
    EXPECT_EQ(center.z, 3.5f);

    auto* sphere = kestrum::test::AddNewComponent<SphereCollider>(*m_GameObject);
    // This goes the other way: written through the twin, read from the native component.
    TwinOf<KestrumEngine::SphereCollider>(*sphere)->set_center(KestrumEngine::Vector3(4.0f, 5.0f, -6.0f));
    EXPECT_EQ(sphere->GetCenter(), Vector3f(4.0f, 5.0f, -6.0f));
}

TEST_F(ComponentValueAccessorTest, AccessorsOfADestroyedTwinRaiseTheNullReferenceException)
{
    // Made without TwinOf, so the twin has no native pointer, which is the state the accessor has
    // to detect before it reads anything.
    auto* twin =
        static_cast<KestrumEngine::BoxCollider*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::BoxCollider>()));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { twin->get_center(); }), "NullReferenceException");
}

TEST_F(ComponentValueAccessorTest, AHitRecordReadsTheEnginesHitLayout)
{
    auto* box = kestrum::test::AddNewComponent<BoxCollider>(*m_GameObject);
    auto* collider = TwinOf<KestrumEngine::BoxCollider>(*box);
    ::RaycastHit engineHit{};
    engineHit.point = Vector3f(1.0f, 2.0f, 3.0f);
    engineHit.normal = Vector3f(0.0f, 1.0f, 0.0f);
    // All bits set: the script record's signed field reads the same bits as -1.
    engineHit.faceID = ~0u;
    engineHit.distance = 7.5f;
    // Script code receives the record with the collider replaced by its twin.
    engineHit.collider = reinterpret_cast<Collider*>(static_cast<KestrumEngine::Collider*>(collider));
    // The copy below takes its length from the script record, so differing sizes would cut the hit
    // short or read past it. Equal size does not prove equal field order; the expectations after
    // the copy do that.
    static_assert(sizeof(::RaycastHit) == sizeof(KestrumEngine::RaycastHit));
    KestrumEngine::RaycastHit hit;
    std::memcpy(static_cast<void*>(&hit), &engineHit, sizeof(hit));

    EXPECT_EQ(hit.get_point(), KestrumEngine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(hit.get_normal(), KestrumEngine::Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(hit.m_FaceID, -1);
    EXPECT_EQ(hit.get_distance(), 7.5f);
    // The getter must give back the very twin stored in the collider field.
    EXPECT_EQ(hit.get_collider(), collider);
}
}
