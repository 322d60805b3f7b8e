/*
 * Passes a text to the installed show handler; without one, nothing happens.
 */
#include "Game/Presentation/Notices.h"

void Notices::Show(corvane::String* text)
{
    if (show != nullptr)
        show(text);
}
