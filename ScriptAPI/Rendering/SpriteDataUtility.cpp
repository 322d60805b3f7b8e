/*
 * Reads a sprite's UV, padding and minimum size records from the engine. A public getter hands the
 * address of its matching internal function to Filled, which supplies a zeroed local, lets that
 * function have the engine write into it, and returns the value. The sprite pointer is passed
 * along as given, null included.
 */
#include "ScriptAPI/Rendering/SpriteDataUtility.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Sprite.h"

// Joins the class prefix to the member's literal, so call sites spell only the function name and
// its parameter types.
#define KS_DATA_UTILITY_CALL(member, ...) KS_INTERNAL_CALL("KestrumEngine.Sprites.DataUtility::" member, __VA_ARGS__)

namespace KestrumEngine::Sprites
{
namespace
{
// A record the engine fills, for the sprite, into a zeroed local.
template<class Value>
Value Filled(void (*call)(Sprite*, Value*), Sprite* sprite)
{
    // Value is deduced from the function passed in: Vector4 for the UV and padding calls, Vector2
    // for the minimum size.
    Value value{};
    call(sprite, &value);
    return value;
}
}

// The internal function is a static member, so its address is an ordinary function pointer and
// fits Filled without an object.
Vector4 DataUtility::GetInnerUV(Sprite* sprite)
{
    return Filled(&INTERNAL_CALL_GetInnerUV, sprite);
}

Vector4 DataUtility::GetOuterUV(Sprite* sprite)
{
    return Filled(&INTERNAL_CALL_GetOuterUV, sprite);
}

Vector4 DataUtility::GetPadding(Sprite* sprite)
{
    return Filled(&INTERNAL_CALL_GetPadding, sprite);
}

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    return Filled(&Internal_GetMinSize, sprite);
}

void DataUtility::INTERNAL_CALL_GetInnerUV(Sprite* sprite, Vector4* value)
{
    KS_DATA_UTILITY_CALL("INTERNAL_CALL_GetInnerUV(KestrumEngine.Sprite,KestrumEngine.Vector4&)",
                         void(Sprite*, Vector4*))
    (sprite, value);
}

void DataUtility::INTERNAL_CALL_GetOuterUV(Sprite* sprite, Vector4* value)
{
    KS_DATA_UTILITY_CALL("INTERNAL_CALL_GetOuterUV(KestrumEngine.Sprite,KestrumEngine.Vector4&)",
                         void(Sprite*, Vector4*))
    (sprite, value);
}

void DataUtility::INTERNAL_CALL_GetPadding(Sprite* sprite, Vector4* value)
{
    KS_DATA_UTILITY_CALL("INTERNAL_CALL_GetPadding(KestrumEngine.Sprite,KestrumEngine.Vector4&)",
                         void(Sprite*, Vector4*))
    (sprite, value);
}

// The prefix is spelled differently from the three functions above, and the signature text has to
// keep that spelling for the lookup.
void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2* output)
{
    KS_DATA_UTILITY_CALL("Internal_GetMinSize(KestrumEngine.Sprite,KestrumEngine.Vector2&)", void(Sprite*, Vector2*))
    (sprite, output);
}

// Sealed and abstract together mark a static class in .NET metadata: it can be neither
// instantiated nor derived from. The internal functions are registered beside the public getters.
CORVANE_DEFINE_CLASS(DataUtility, KestrumEngineAssembly, "KestrumEngine.Sprites", "DataUtility",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassAbstract,
                     CORVANE_METHOD(GetInnerUV), CORVANE_METHOD(GetOuterUV), CORVANE_METHOD(GetPadding),
                     CORVANE_METHOD(GetMinSize), CORVANE_METHOD(INTERNAL_CALL_GetInnerUV),
                     CORVANE_METHOD(INTERNAL_CALL_GetOuterUV), CORVANE_METHOD(INTERNAL_CALL_GetPadding),
                     CORVANE_METHOD(Internal_GetMinSize))
}

#undef KS_DATA_UTILITY_CALL
