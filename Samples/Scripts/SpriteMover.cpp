/*
 * Computes each position from the remembered start and the distance travelled, so rounding does
 * not pile up in the position.
 */
#include "Samples/Scripts/SpriteMover.h"

#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace Showcase
{
void SpriteMover::Start()
{
    m_Start = get_transform()->get_position();
}

void SpriteMover::Update()
{
    // Out and back: the travelled distance runs over twice the distance, then starts again.
    const float span = std::max(distance, 0.0f);
    // A distance of zero or less leaves the object still and keeps fmod from a zero divisor.
    if (span <= 0.0f)
        return;
    m_Travelled = std::fmod(m_Travelled + std::fabs(step), 2.0f * span);
    // With distance 1, a travel of 1.25 lies on the way back, at 2 - 1.25 = 0.75.
    const float along = m_Travelled <= span ? m_Travelled : 2.0f * span - m_Travelled;
    // Normalised, so the direction's length does not scale the distance.
    const KestrumEngine::Vector3 way = KestrumEngine::Vector3::Normalize(direction);
    get_transform()->set_position(
        KestrumEngine::Vector3(m_Start.x + way.x * along, m_Start.y + way.y * along, m_Start.z + way.z * along));
}
}

CORVANE_DEFINE_CLASS(Showcase::SpriteMover, SamplesAssembly, "Showcase", "SpriteMover", corvane::kClassPublic,
                     CORVANE_FIELD(direction, corvane::kFieldPublic), CORVANE_FIELD(step, corvane::kFieldPublic),
                     CORVANE_FIELD(distance, corvane::kFieldPublic), CORVANE_FIELD(m_Start, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Travelled, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
