/*
 * Wraps an array of texts and draws a random one from it, answering the empty text when there is
 * nothing to draw from.
 */
#include "Game/Model/Screens/Small/RandomTextPicker.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/Random.h"

RandomTextPicker* RandomTextPicker::New(corvane::Array<corvane::String*>* options)
{
    auto* picker = static_cast<RandomTextPicker*>(corvane::NewObject(corvane::ClassOf<RandomTextPicker>()));
    picker->options = options;
    return picker;
}

corvane::String* RandomTextPicker::Pick()
{
    if (options == nullptr || options->get_Length() < 1)
        return corvane::String::Empty();
    // The upper bound is the length itself and is never drawn: three texts give index 0, 1 or 2.
    // The check above keeps an empty array, which has no valid index, away from the draw.
    const int32_t index = KestrumEngine::Random::Range(0, static_cast<int32_t>(options->get_Length()));
    return (*options)[static_cast<size_t>(index)];
}

CORVANE_DEFINE_CLASS(RandomTextPicker, GameAssembly, "", "RandomTextPicker",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(options, corvane::kFieldPublic),
                     CORVANE_METHOD(Pick))
