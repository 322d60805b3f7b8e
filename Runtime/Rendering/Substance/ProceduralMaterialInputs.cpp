/*
 * Finds a material's inputs, turns requested values into ones the input accepts, and marks what
 * the next generation has to do. SetInputValueByName checks that inputs may be set, looks the
 * input up and hands it to ApplyInputValue, which stores the value and sets flags on the input and
 * the material. Storing a value does not start a generation: UpdateTime takes the same path for
 * "$time" and then calls RebuildTextures itself.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Integer inputs keep trunc(x + 0.5), truncated toward zero: 12.6 gives 13 and -1.7 gives -1.
float RoundIntegerComponent(float value)
{
    return static_cast<float>(SaturateSubstanceComponent(std::isnan(value) ? value : value + 0.5f));
}
}

SubstanceInput* ProceduralMaterial::FindInput(const char* name)
{
    auto& inputs = m_Data.inputs;
    // All names are tried before any label, so a matching name wins over an earlier input whose
    // label matches. The returned pointer points into the vector and is valid until the vector is
    // resized.
    auto found =
        std::find_if(inputs.begin(), inputs.end(), [name](const SubstanceInput& input) { return input.name == name; });
    if (found == inputs.end())
        found = std::find_if(inputs.begin(), inputs.end(),
                             [name](const SubstanceInput& input) { return input.label == name; });
    return found != inputs.end() ? &*found : nullptr;
}

bool ProceduralMaterial::InputsAreSettable() const
{
    // Refusal needs both conditions: outside play mode a bake-and-discard material still accepts
    // values.
    if (!IsPlayModeActive() || m_Data.loadingBehavior != kProceduralBakeAndDiscard)
        return true;
    WarningStringF(GetInstanceID(), "ProceduralMaterial %s is in 'BakeAndDiscard' mode and its inputs cannot be set.",
                   GetName());
    return false;
}

void ProceduralMaterial::SetInputValueByName(const char* name, const float value[4])
{
    if (!InputsAreSettable())
        return;
    SubstanceInput* input = FindInput(name);
    // An unknown name or a broken material is ignored without a message.
    if (input != nullptr && !IsBroken())
        ApplyInputValue(*input, value, 0);
}

void ProceduralMaterial::ApplyInputValue(SubstanceInput& input, const float value[4], int32_t textureID)
{
    float components[4] = {value[0], value[1], value[2], value[3]};
    const bool integer = IsSubstanceIntegerType(input.internalType);
    // An enumeration without items is handled as a plain number in the other branch, so front()
    // below has an item to return.
    if (input.type == kSubstanceInputEnumeration && !input.enumValues.empty())
    {
        const int32_t chosen = SaturateSubstanceComponent(components[0]);
        const bool listed = std::any_of(input.enumValues.begin(), input.enumValues.end(),
                                        [chosen](const SubstanceEnumItem& item) { return item.value == chosen; });
        // An unlisted value becomes the first item: with items 1, 2 and 4, asking for 3 stores 1.
        if (!listed)
            components[0] = static_cast<float>(input.enumValues.front().value);
    }
    else
    {
        const bool clamp = (input.flags & kSubstanceInputClamp) != 0;
        for (float& component : components)
        {
            if (integer)
            {
                // Rounding comes before clamping, and the limits are made whole too, so the result
                // stays a whole number: with a maximum of 10, 12.6 becomes 13 and then 10.
                component = RoundIntegerComponent(component);
                if (clamp)
                    component =
                        std::min(std::max(component, static_cast<float>(SaturateSubstanceComponent(input.minimum))),
                                 static_cast<float>(SaturateSubstanceComponent(input.maximum)));
            }
            else if (clamp)
            {
                if (component < input.minimum)
                    component = input.minimum;
                else if (component > input.maximum)
                    component = input.maximum;
            }
        }
    }

    bool changed = false;
    if (input.type == kSubstanceInputTexture)
    {
        if (input.value.texture.GetInstanceID() != textureID)
            input.value.texture.SetInstanceID(textureID);
        // A texture's pixels may have changed under the same reference.
        changed = true;
    }
    else
    {
        // Compares and copies just the components the type has, so leftovers in the others don't
        // count as a change. The comparison is by bytes, so 0.0 and -0.0 differ.
        const size_t count = static_cast<size_t>(GetSubstanceComponentCount(input.internalType));
        if (memcmp(input.value.scalar, components, count * sizeof(float)) != 0)
        {
            memcpy(input.value.scalar, components, count * sizeof(float));
            changed = true;
        }
    }

    if (changed)
    {
        input.flags |= kSubstanceInputChanged;
        // With an output cache, one changed value marks every input to be sent and requests all
        // outputs, not just what depends on this input.
        if (UsesOutputCache(m_Data.loadingBehavior))
        {
            m_Data.SendAllInputsNextTime();
            m_Data.flags |= kProceduralCacheBypassed | kProceduralRequestAllOutputs;
        }
    }
    // Built-ins compiled into the linked graph as constants: the next generation links without them.
    if ((m_Data.flags & kProceduralConstantBuiltIns) != 0 && IsConstantBuiltInName(input.name))
    {
        // Runs on the name alone, even for an equal value. Clearing the flag makes this happen
        // once: a first "$randomseed" drops the linked data, a second just stores its value. The
        // package data is set again so that the graph can be linked anew.
        m_Data.flags &= ~kProceduralConstantBuiltIns;
        ReleaseLinkedData();
        if (SubstanceArchive* package = m_SubstancePackage.Deref())
            m_Data.SetPackageData(package->GetPackageData());
    }
}

void ProceduralMaterial::UpdateTime(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    // The rate is in milliseconds: the default 42 gives 0.042 s. After an update at 1.0, a call at
    // 1.03 is skipped and one at 1.05 goes through. A time before the last one, as after a
    // restart, updates at once.
    const float interval = static_cast<float>(m_AnimationUpdateRate) / 1000.0f;
    if (time >= m_LastTime && time <= m_LastTime + interval)
        return;
    m_LastTime = time;
    const float value[4] = {time, 0.0f, 0.0f, 0.0f};
    SetInputValueByName("$time", value);
    RebuildTextures();
}
