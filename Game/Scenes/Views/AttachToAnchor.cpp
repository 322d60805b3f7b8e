/*
 * Marks a display as shown and keeps the last count it was given.
 */
#include "Game/Scenes/Views/AttachToAnchor.h"

#include "Game/GameAssembly.h"

void AttachToAnchor::Refresh(OptionalInt count)
{
    shown = true;
    // An absent count leaves the earlier one standing: Refresh with 5, then with no value, still
    // shows 5.
    if (count.hasValue)
        shownCount = count.value;
}

CORVANE_DEFINE_VALUE_TYPE(OptionalInt, 8, GameAssembly, "", "OptionalInt", corvane::kClassPublic,
                          CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(hasValue, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AttachToAnchor, GameAssembly, "", "AttachToAnchor", corvane::kClassPublic,
                     CORVANE_FIELD(delay, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownCount, corvane::kFieldPrivate), CORVANE_METHOD(Refresh))
