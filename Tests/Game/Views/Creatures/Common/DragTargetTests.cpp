/*
 * Drives a drag target through holds by calling its drag, release and cancel handlers directly.
 * The first drag starts a hold, later drags only move it, and a release or a cancel ends it.
 * Static handlers write one word per event into a shared list, so the tests check the order of
 * events as well as their number. The list is emptied and the handlers are set before the
 * component is added.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/Common/DragTarget.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drag_target_tests
{
class DragNotes : public corvane::Object
{
    CORVANE_CLASS(DragNotes, corvane::Object)
    static void OnGrabbed(DragTarget*) { s_Notes.push_back("grabbed"); }
    static void OnReleased(DragTarget*) { s_Notes.push_back("released"); }
    static void OnCancelled(DragTarget*) { s_Notes.push_back("cancelled"); }
    static inline std::vector<std::string> s_Notes;
};
}

CORVANE_DEFINE_CLASS(drag_target_tests::DragNotes, GameAssembly, "Tests", "DragNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnGrabbed), CORVANE_METHOD(OnReleased), CORVANE_METHOD(OnCancelled))

namespace drag_target_tests
{
using KestrumEngine::Vector3;

// The 1 is the argument count the lookup needs, as each handler takes the target.
DragTargetEvent* Note(const char* method)
{
    return static_cast<DragTargetEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<DragTargetEvent>(), nullptr, *corvane::ClassOf<DragNotes>().FindMethod(method, 1)));
}

class DragTargetTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        DragNotes::s_Notes.clear();
        DragTarget::Grabbed = Note("OnGrabbed");
        DragTarget::Released = Note("OnReleased");
        DragTarget::Cancelled = Note("OnCancelled");
        m_Object = KestrumEngine::GameObject::New(corvane::String::New("Lever"));
        m_Target = m_Object->AddComponent<DragTarget>();
    }
    void TearDown() override
    {
        // The events are static, so handlers left here would go on hearing targets of later tests.
        DragTarget::Grabbed = DragTarget::Released = DragTarget::Cancelled = nullptr;
        KestrumEngine::Object::DestroyImmediate(m_Object);
        GameFixture::TearDown();
    }

    KestrumEngine::GameObject* m_Object = nullptr;
    DragTarget* m_Target = nullptr;
};

TEST_F(DragTargetTest, AHeldTargetIsPulledHalfwayFromHalfItsRangeOn)
{
    EXPECT_EQ(m_Target->get_PullAmount(), 0.0f) << "not held";
    const struct
    {
        Vector3 offset;
        float amount;
        bool halfway;
    } drags[] = {
        {Vector3(60.0f, 80.0f, 0.0f), 0.5f, true},
        {Vector3(0.0f, -99.0f, 0.0f), 0.495f, false},
        {Vector3(300.0f, 0.0f, 0.0f), 1.0f, true},
    };
    // The amount is the offset's length over 200, capped at 1: (60, 80) has length 100 and gives
    // 0.5, 99 gives 0.495, and 300 gives 1. Each offset is the whole pull so far, not a step added
    // to the last one.
    for (const auto& drag : drags)
    {
        SCOPED_TRACE(drag.amount);
        m_Target->OnDrag(drag.offset);
        EXPECT_FLOAT_EQ(m_Target->get_PullAmount(), drag.amount);
        EXPECT_EQ(m_Target->get_IsPulledHalfway(), drag.halfway);
    }
    // Let go at full pull, yet not pulled halfway: without a hold the distance does not count.
    m_Target->OnRelease(Vector3(300.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_Target->get_IsPulledHalfway()) << "let go";
    EXPECT_EQ(DragNotes::s_Notes, (std::vector<std::string>{"grabbed", "released"})) << "one grab per hold";
}

TEST_F(DragTargetTest, ACancelledTouchLetsGoWithoutARelease)
{
    m_Target->OnDrag(Vector3(10.0f, 0.0f, 0.0f));
    m_Target->OnCancel();
    // The cancel ended the hold, so this drag begins a new one and raises a second grab.
    m_Target->OnDrag(Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Target->get_IsHeld());
    EXPECT_EQ(DragNotes::s_Notes, (std::vector<std::string>{"grabbed", "cancelled", "grabbed"}));
}
}
