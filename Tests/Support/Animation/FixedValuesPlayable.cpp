/*
 * Acts as a graph leaf whose result the test sets in advance, recording each call before it fills
 * the output's values, mask and human pose.
 */
#include "Tests/Support/Animation/FixedValuesPlayable.h"

#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/ValueArray.h"

namespace
{
// Entries past the end of given count as not given, and surplus ones are ignored. With {1.5, none}
// and a count of 3, the flags become 1, 0, 0 and only values[0] is written.
template<class T, class Values, class Flags>
void WriteFixed(const std::vector<std::optional<T>>& given, uint32_t count, Values* values, Flags* flags)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        flags[i] = i < given.size() && given[i].has_value();
        if (flags[i])
            values[i] = *given[i];
    }
}
}

void FixedValuesPlayable::Evaluate(const AnimatorBindingInfo&, const AnimationEvaluationInput& input,
                                   halvorn::AnimationNodeOutput& output)
{
    ++evaluations;
    lastInput = input;
    lastOutput = &output;
    halvorn::ValueArray& values = *output.m_Values;
    halvorn::ValueArrayMask& mask = *output.m_ValueMask;
    WriteFixed(floats, values.m_FloatCount, values.m_FloatValues.Get(), mask.m_FloatValues.Get());
    WriteFixed(ints, values.m_IntCount, values.m_IntValues.Get(), mask.m_IntValues.Get());
    WriteFixed(quaternions, values.m_QuaternionCount, values.m_QuaternionValues.Get(), mask.m_QuaternionValues.Get());
    if (pose && output.m_HumanPose != nullptr)
        *output.m_HumanPose = *pose;
}
