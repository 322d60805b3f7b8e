#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
template<class T>
class Array;
}

// Pure functions used across the game: the weighted random index of loot rolls and picks, and
// three curve and segment functions on vectors, all in single precision.
class GameMath : public corvane::Object
{
    CORVANE_CLASS(GameMath, corvane::Object)
    using Vector3 = KestrumEngine::Vector3;

    // Position 0 for fewer than two weights, drawing nothing; otherwise one draw of the game
    // data's random source, scaled by the weight sum and reduced by each weight in turn.
    static int32_t WeightedPick(corvane::Array<float>* weights);
    static Vector3 CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    // The uniform spline point between p1 (t = 0) and p2 (t = 1).
    static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    static Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p);
};
