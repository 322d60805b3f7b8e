/*
 * Passes a notice text to the installed display, if any.
 */
#include "Game/Model/Presentation/Notices.h"

void Notices::Show(corvane::String* text)
{
    if (show != nullptr)
        show(text);
}
