/*
 * Offers a weighted random pick and stateless vector functions; only the pick touches shared
 * state, the game data's random source.
 */
#include "Game/Model/Creatures/Common/GameMath.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

using KestrumEngine::Vector3;

int32_t GameMath::WeightedPick(corvane::Array<float>* weights)
{
    // An empty array also gives 0, so check for rows before indexing with the result.
    if (GameDataLookup::RowCount(weights) < 2)
        return 0;
    return GameDataLookup::PickWeightedPosition(weights, GameDataLookup::NextRandomValue());
}

Vector3 GameMath::CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    const float u = 1.0f - t;
    // The two middle terms share the factor 3ut; t = 0 gives p0 and t = 1 gives p3.
    return p0 * (u * u * u) + (p1 * u + p2 * t) * (3.0f * u * t) + p3 * (t * t * t);
}

Vector3 GameMath::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
    return (p0 * (-t3 + 2.0f * t2 - t) + p1 * (3.0f * t3 - 5.0f * t2 + 2.0f) + p2 * (-3.0f * t3 + 4.0f * t2 + t) +
            p3 * (t3 - t2)) *
           0.5f;
}

Vector3 GameMath::ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p)
{
    const Vector3 d = b - a;
    const float alongFromA = Vector3::Dot(p - a, d);
    // When a equals b the product is 0 and a is returned, so the division below never meets a zero
    // length.
    if (alongFromA <= 0.0f)
        return a;
    if (Vector3::Dot(p - b, d) >= 0.0f)
        return b;
    return a + d * (alongFromA / Vector3::SquaredMagnitude(d));
}

CORVANE_DEFINE_CLASS(GameMath, GameAssembly, "", "GameMath", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(WeightedPick))
