// The animator's parameter table: what each setter reports, and what it leaves as it was.

#include "Runtime/Animation/Animator.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace animator_parameter_tests
{
// Parameters are addressed by the hash of their name, so a setter and FindParameter meet only when
// both are given the same name's hash. The length passed leaves out the terminating zero.
int32_t Hash(const char* name)
{
    return Animator::StringToHash(name, std::strlen(name));
}

class AnimatorParameterTest : public kestrum::test::SceneGraphTest
{
protected:
    Animator& NewAnimator()
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject("Animated");
        m_Roots.push_back(host);
        return *kestrum::test::AddNewComponent<Animator>(*host);
    }
};

TEST_F(AnimatorParameterTest, EachSetterReportsDoneMissingOrAnotherType)
{
    using Status = AnimatorParameterStatus;
    // Setting an unknown name succeeds, as "new" and "jump" show, while resetting an unknown
    // trigger is kMissing. A name already held by a float refuses the other types.
    const struct
    {
        const char* label;
        std::function<Status(Animator&)> call;
        Status status;
        // What "speed" must hold after the call, having started at 2. Only the row that sets the
        // float again changes it, to 3.
        float speedAfter;
    } cases[] = {
        {"a new float", [](Animator& a) { return a.SetFloat(Hash("new"), 1.0f); }, Status::kDone, 2.0f},
        {"the float again", [](Animator& a) { return a.SetFloat(Hash("speed"), 3.0f); }, Status::kDone, 3.0f},
        {"an int of the float's name", [](Animator& a) { return a.SetInteger(Hash("speed"), 3); },
         Status::kTypeMismatch, 2.0f},
        {"a bool of the float's name", [](Animator& a) { return a.SetBool(Hash("speed"), true); },
         Status::kTypeMismatch, 2.0f},
        {"a trigger of the float's name", [](Animator& a) { return a.SetTrigger(Hash("speed")); },
         Status::kTypeMismatch, 2.0f},
        {"a reset of the float's name", [](Animator& a) { return a.ResetTrigger(Hash("speed")); },
         Status::kTypeMismatch, 2.0f},
        {"a reset never set", [](Animator& a) { return a.ResetTrigger(Hash("jump")); }, Status::kMissing, 2.0f},
        {"a new trigger", [](Animator& a) { return a.SetTrigger(Hash("jump")); }, Status::kDone, 2.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        // A fresh animator for every row, so no row sees a parameter that an earlier one set.
        Animator& animator = NewAnimator();
        ASSERT_EQ(animator.SetFloat(Hash("speed"), 2.0f), Status::kDone);
        EXPECT_EQ(row.call(animator), row.status);
        const AnimatorParameter* speed = animator.FindParameter(Hash("speed"));
        // The pointer is read on the next lines, so a missing parameter has to end the test here.
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->type, AnimatorParameterType::kFloat) << "a refused call changes nothing";
        EXPECT_EQ(speed->floatValue, row.speedAfter);
    }
}

TEST_F(AnimatorParameterTest, ATriggerStaysSetUntilItIsReset)
{
    Animator& animator = NewAnimator();
    animator.SetTrigger(Hash("jump"));
    animator.Update(0.5f);
    // The flag is read only after this second set. Setting twice must leave one flag that a single
    // reset clears.
    animator.SetTrigger(Hash("jump"));
    ASSERT_NE(animator.FindParameter(Hash("jump")), nullptr);
    EXPECT_TRUE(animator.FindParameter(Hash("jump"))->boolValue) << "nothing consumes a trigger yet";
    EXPECT_EQ(animator.ResetTrigger(Hash("jump")), AnimatorParameterStatus::kDone);
    EXPECT_FALSE(animator.FindParameter(Hash("jump"))->boolValue);
}
}
