/*
 * Flashes sprites at hit points from a fixed ring. Show places the sprite at index and starts its
 * countdown, and Update runs the countdowns and hides the sprites that expire. The remaining array
 * runs parallel to flashes and is reached through Remaining, which keeps the two lengths equal; a
 * time above zero means the flash is showing.
 */
#include "Game/Views/Screens/TapFlashRing.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Object;
using KestrumEngine::SpriteRenderer;
using KestrumEngine::Vector3;

corvane::Array<float>* TapFlashRing::Remaining()
{
    const int32_t count = flashes == nullptr ? 0 : flashes->get_Length();
    // Rebuilt when the number of flashes changes, which discards countdowns still running. Without
    // a flashes array the length is 0, so Update and Show touch nothing.
    if (remaining == nullptr || remaining->get_Length() != count)
        remaining = corvane::Array<float>::New(count);
    return remaining;
}

void TapFlashRing::Awake()
{
    Remaining();
    if (flashes == nullptr)
        return;
    for (SpriteRenderer* flash : *flashes)
        if (Object::op_Implicit(flash))
            flash->get_gameObject()->SetActive(false);
}

void TapFlashRing::Update()
{
    corvane::Array<float>& times = *Remaining();
    const float step = KestrumEngine::Time::get_deltaTime();
    for (int32_t i = 0; i < times.get_Length(); ++i)
    {
        // Expired entries are skipped, so a flash is hidden once, in the update that takes it to
        // zero or below. With 0.2 seconds and steps of 0.016 that is the 13th update.
        if (times[i] <= 0.0f)
            continue;
        times[i] -= step;
        SpriteRenderer* flash = (*flashes)[i];
        if (times[i] <= 0.0f && Object::op_Implicit(flash))
            flash->get_gameObject()->SetActive(false);
    }
}

bool TapFlashRing::IsShowing(int32_t at)
{
    corvane::Array<float>& times = *Remaining();
    return at >= 0 && at < times.get_Length() && times[at] > 0.0f;
}

void TapFlashRing::Show(TapHit*, float ratio, float x, float y)
{
    corvane::Array<float>& times = *Remaining();
    const int32_t count = times.get_Length();
    if (count == 0)
        return;
    // The index may lie past the end when the ring has become shorter: 5 in a ring of 3 starts
    // again at 0.
    if (index < 0 || index >= count)
        index = 0;
    SpriteRenderer* flash = (*flashes)[index];
    if (!IsShowing(index) && Object::op_Implicit(flash))
    {
        KestrumEngine::Transform* place = flash->get_transform();
        const Vector3 world =
            corvane::Required(KestrumEngine::Camera::get_main()).ScreenToWorldPoint(Vector3(x, y, 0.0f));
        // The sprite keeps its own z, so its depth in the scene is not changed by the camera
        // conversion.
        place->set_position(Vector3(world.x, world.y, place->get_position().z));
        KestrumEngine::Color colour = flash->get_color();
        // Only the alpha is replaced, and the sprite keeps its tint. A ratio of 1.7 counts as 1.
        colour.a = KestrumEngine::Mathf::Saturate(ratio);
        flash->set_color(colour);
        flash->get_gameObject()->SetActive(true);
        times[index] = showSeconds;
    }
    index = (index + 1) % count;
}

CORVANE_DEFINE_CLASS(TapFlashRing, GameAssembly, "", "TapFlashRing", corvane::kClassPublic,
                     CORVANE_FIELD(flashes, corvane::kFieldPublic), CORVANE_FIELD(showSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(index, corvane::kFieldPrivate), CORVANE_FIELD(remaining, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Update), CORVANE_METHOD(Show), CORVANE_METHOD(IsShowing))
