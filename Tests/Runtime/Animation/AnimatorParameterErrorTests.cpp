// The texts the animator gives a parameter that could not be set.

#include "Runtime/Animation/Animator.h"

#include <gtest/gtest.h>

// Each row pairs a status with the exact text expected for the name passed in, here 'jump'.
// kNoControllerPlayable and kDone must both give an empty text, so neither leaves a caller with a
// message to show.
TEST(AnimatorParameterErrorText, EachRefusalHasItsTextAndOtherCodesNone)
{
    using Status = AnimatorParameterStatus;
    const struct
    {
        Status status;
        const char* text;
    } cases[] = {
        {Status::kMissing, "Parameter 'jump' does not exist."},
        {Status::kTypeMismatch, "Parameter type 'jump' does not match."},
        {Status::kDrivenByCurve, "Parameter 'jump' is controlled by a curve."},
        {Status::kNoControllerPlayable, ""},
        {Status::kDone, ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Animator::ParameterErrorText(test.status, "jump"), test.text);
}
