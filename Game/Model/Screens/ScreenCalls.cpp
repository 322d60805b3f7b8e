/*
 * Forwards screen requests through a table of function pointers, each tested before use.
 */
#include "Game/Model/Screens/ScreenCalls.h"

void ScreenCalls::Show(KestrumEngine::CorvaneBehaviour* screen, bool wasOpen, ScreenArgs* args)
{
    if (calls.show != nullptr)
        calls.show(screen, wasOpen, args);
}

void ScreenCalls::OnBack(KestrumEngine::CorvaneBehaviour* screen)
{
    if (calls.onBack != nullptr)
        calls.onBack(screen);
}

bool ScreenCalls::TryClose(KestrumEngine::CorvaneBehaviour* screen)
{
    // With no function installed the answer is true, so a caller closing several screens carries
    // on.
    return calls.tryClose == nullptr || calls.tryClose(screen);
}
