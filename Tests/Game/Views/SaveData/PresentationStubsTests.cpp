/*
 * Checks that gesture records keep the numbers they are made from and that two stub script objects
 * stay usable once created. The record test feeds one table of values to a pinch and a twist and
 * reads every component back. The stub test puts the behaviour on a live game object, calls it
 * repeatedly, lets m_Loop run two frames and then looks the component up again.
 */
#include "Game/Model/Presentation/GestureRecords.h"
#include "Game/Views/SaveData/PresentationStubs.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class PresentationStubsTest : public kestrum::test::GameFixture
{
};

TEST_F(PresentationStubsTest, GestureStepRecordsHoldExactlyTheValuesTheyWereMadeWith)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float amount, firstX, firstY, secondX, secondY;
    } steps[] = {
        {-12.5f, 100.0f, 200.0f, 300.0f, 400.0f},
        {0.0f, -0.0f, -1.0f, 1e30f, -1e30f},
        {nan, nan, 5.0f, nan, -5.0f},
    };
    // NaN compares unequal to itself, so a NaN expectation is met by any NaN, while other values
    // must match exactly with no tolerance. Since -0.0f == 0.0f, the sign of a zero is not
    // checked.
    const auto same = [](float expected, float actual) {
        return std::isnan(expected) ? std::isnan(actual) : expected == actual;
    };
    for (const auto& s : steps)
    {
        const KestrumEngine::Vector2 first(s.firstX, s.firstY);
        const KestrumEngine::Vector2 second(s.secondX, s.secondY);
        PinchGesture* pinch = PinchGesture::New(s.amount, first, second);
        TwistGesture* twist = TwistGesture::New(s.amount, first, second);
        EXPECT_TRUE(same(s.amount, pinch->Amount));
        EXPECT_TRUE(same(s.amount, twist->Angle));
        for (const auto* position : {&pinch->FirstPosition, &twist->FirstPosition})
        {
            EXPECT_TRUE(same(s.firstX, position->x));
            EXPECT_TRUE(same(s.firstY, position->y));
        }
        for (const auto* position : {&pinch->SecondPosition, &twist->SecondPosition})
        {
            EXPECT_TRUE(same(s.secondX, position->x));
            EXPECT_TRUE(same(s.secondY, position->y));
        }
        // The first pinch is still alive here, so equal arguments must give a different address;
        // handing out a shared or reused record would fail.
        EXPECT_NE(PinchGesture::New(s.amount, first, second), pinch) << "every step is a new record";
    }
}

TEST_F(PresentationStubsTest, TheStubBehaviourAnswersTheEmptyTextAndChangesNothing)
{
    auto* host = KestrumEngine::GameObject::New(corvane::String::New("Stub"));
    auto* stub = host->AddComponent<StubBehaviour>();
    for (int call = 0; call < 3; ++call)
    {
        stub->EmptyOperationA();
        stub->EmptyOperationB();
        corvane::String* text = stub->GetText();
        // An ASSERT, because the next line dereferences the text.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->get_Length(), 0);
        ASSERT_NE(stub->GetDefaultText(), nullptr);
        EXPECT_EQ(stub->GetDefaultText()->get_Length(), 0);
    }
    m_Loop->RunFrames(2);
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(stub));
    EXPECT_TRUE(stub->get_enabled());
    EXPECT_EQ(host->GetComponent<StubBehaviour>(), stub);

    auto* asset = KestrumEngine::ScriptableObject::CreateInstance<StubAsset>();
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(asset)) << "the engine made and bound its native object";
}
}
