/*
 * Small behaviours that vary decorations at random: position, rotation, scale, and which objects
 * are visible. Those with a Start method apply their draw once when the object starts, whereas the
 * Roll methods run when called and can be repeated for a new result. ChanceProp::Show draws
 * nothing and just applies the caller's decision. The draws come from the engine's shared Random,
 * so their number and order affect whatever is drawn afterwards.
 */
#include "Game/Views/Screens/Locations/DecorationProps.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::Random;
using KestrumEngine::Vector3;

namespace
{
// Draws x, then y, then z. The locals make that order plain; changing it would give other
// placements for the same random sequence.
Vector3 RandomIn(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    const float x = Random::Range(minX, maxX);
    const float y = Random::Range(minY, maxY);
    return Vector3{x, y, Random::Range(minZ, maxZ)};
}

// A null entry weighs nothing, so it adds nothing to the total and can't be chosen.
float WeightOf(WeightedChoiceEntry* entry)
{
    return entry != nullptr ? entry->weight : 0.0f;
}
}

// Replaces the local position instead of adding to it, so the ranges are measured from the parent,
// not from where the object was placed.
void RandomOffsetProp::Start()
{
    get_transform()->set_localPosition(RandomIn(minX, maxX, minY, maxY, minZ, maxZ));
}

// The comparison is strict: with a chance of 0.25 a draw of 0.2 shows the object and a draw of
// 0.25 hides it. The state is set either way, so a later roll can bring a hidden object back.
bool RandomToggleProp::Roll()
{
    const bool shown = Random::get_value() < chance;
    get_gameObject()->SetActive(shown);
    return shown;
}

// Picks one entry with a probability in proportion to its weight, by walking through the weights
// until the drawn amount is used up. With weights 1 and 3 the total is 4; a draw of 0.5 leaves 2,
// the first entry brings it to 1, the second to -2, so the second is chosen. Weights need not add
// up to 1, but should not be negative.
void WeightedChoiceProp::Roll()
{
    if (entries == nullptr || entries->get_Length() == 0)
        return;
    float total = 0.0f;
    for (WeightedChoiceEntry* entry : *entries)
        total += WeightOf(entry);
    float remaining = Random::get_value() * total;
    // Stays -1 when nothing is picked, as when all weights are 0; the loop below then hides every
    // alternative.
    int32_t chosen = -1;
    for (int32_t i = 0; i < entries->get_Length(); ++i)
    {
        remaining -= WeightOf((*entries)[i]);
        // Strictly below zero, so an entry of weight 0 is passed over even when the draw itself is
        // 0.
        if (remaining < 0.0f)
        {
            chosen = i;
            break;
        }
    }
    // A destroyed alternative is passed over, though its weight took part in the draw.
    for (int32_t i = 0; i < entries->get_Length(); ++i)
    {
        WeightedChoiceEntry* entry = (*entries)[i];
        KestrumEngine::GameObject* object = entry != nullptr ? entry->object : nullptr;
        // The alternatives not chosen are switched off here, which also clears the result of an
        // earlier roll.
        if (KestrumEngine::Object::op_Implicit(object))
            object->SetActive(i == chosen);
    }
}

// Sets the world rotation in degrees, so a parent's rotation is not added to the drawn angles.
void RandomRotationProp::Start()
{
    get_transform()->set_eulerAngles(RandomIn(minX, maxX, minY, maxY, minZ, maxZ));
}

// The mask scales each drawn angle: (0, 1, 0) turns the object about y only. A masked axis is set
// to 0 and doesn't keep its earlier angle. All three angles are drawn whatever the mask.
void RandomSpinProp::Start()
{
    const Vector3 angles = RandomIn(0.0f, 360.0f, 0.0f, 360.0f, 0.0f, 360.0f);
    get_transform()->set_eulerAngles(Vector3{axisMask.x * angles.x, axisMask.y * angles.y, axisMask.z * angles.z});
}

// An axis that follows x reuses the drawn value, ignores its own range and takes no draw. With
// both flags set the scaling is uniform: an x of 1.2 gives (1.2, 1.2, 1.2). The result replaces
// the object's local scale.
void RandomScaleProp::Start()
{
    const float x = Random::Range(minX, maxX);
    const float y = yFollowsX ? x : Random::Range(minY, maxY);
    const float z = zFollowsX ? x : Random::Range(minZ, maxZ);
    get_transform()->set_localScale(Vector3{x, y, z});
}

void ChanceProp::Show(bool show)
{
    get_gameObject()->SetActive(show);
}

CORVANE_DEFINE_CLASS(RandomOffsetProp, GameAssembly, "", "RandomOffsetProp", corvane::kClassPublic,
                     CORVANE_FIELD(minX, corvane::kFieldPublic), CORVANE_FIELD(maxX, corvane::kFieldPublic),
                     CORVANE_FIELD(minY, corvane::kFieldPublic), CORVANE_FIELD(maxY, corvane::kFieldPublic),
                     CORVANE_FIELD(minZ, corvane::kFieldPublic), CORVANE_FIELD(maxZ, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(RandomToggleProp, GameAssembly, "", "RandomToggleProp", corvane::kClassPublic,
                     CORVANE_FIELD(chance, corvane::kFieldPublic), CORVANE_METHOD(Roll))
CORVANE_DEFINE_CLASS(WeightedChoiceEntry, GameAssembly, "", "WeightedChoiceEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(object, corvane::kFieldPublic),
                     CORVANE_FIELD(weight, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(WeightedChoiceProp, GameAssembly, "", "WeightedChoiceProp", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic), CORVANE_METHOD(Roll))
CORVANE_DEFINE_CLASS(RandomRotationProp, GameAssembly, "", "RandomRotationProp", corvane::kClassPublic,
                     CORVANE_FIELD(minX, corvane::kFieldPublic), CORVANE_FIELD(maxX, corvane::kFieldPublic),
                     CORVANE_FIELD(minY, corvane::kFieldPublic), CORVANE_FIELD(maxY, corvane::kFieldPublic),
                     CORVANE_FIELD(minZ, corvane::kFieldPublic), CORVANE_FIELD(maxZ, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(RandomSpinProp, GameAssembly, "", "RandomSpinProp", corvane::kClassPublic,
                     CORVANE_FIELD(axisMask, corvane::kFieldPublic), CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(RandomScaleProp, GameAssembly, "", "RandomScaleProp", corvane::kClassPublic,
                     CORVANE_FIELD(yFollowsX, corvane::kFieldPublic), CORVANE_FIELD(zFollowsX, corvane::kFieldPublic),
                     CORVANE_FIELD(minX, corvane::kFieldPublic), CORVANE_FIELD(maxX, corvane::kFieldPublic),
                     CORVANE_FIELD(minY, corvane::kFieldPublic), CORVANE_FIELD(maxY, corvane::kFieldPublic),
                     CORVANE_FIELD(minZ, corvane::kFieldPublic), CORVANE_FIELD(maxZ, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(ChanceProp, GameAssembly, "", "ChanceProp", corvane::kClassPublic,
                     CORVANE_FIELD(chance, corvane::kFieldPublic), CORVANE_METHOD(Show))
