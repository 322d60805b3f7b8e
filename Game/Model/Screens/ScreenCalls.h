#pragma once

class ScreenArgs;
namespace KestrumEngine
{
class CorvaneBehaviour;
}

// What the screen loader asks of the screens it keeps, which it holds as behaviours. The screens'
// base class installs the calls at program start; without them there is no screen to ask, and the
// calls do nothing (a close is then not refused).
class ScreenCalls
{
public:
    struct Calls
    {
        // Marks whether the screen was open before, hands it the opener's arguments and shows it.
        void (*show)(KestrumEngine::CorvaneBehaviour* screen, bool wasOpen, ScreenArgs* args);
        // The back request reached the screen as the topmost one.
        void (*onBack)(KestrumEngine::CorvaneBehaviour* screen);
        // Closes the screen unless it refuses; false when it refuses.
        bool (*tryClose)(KestrumEngine::CorvaneBehaviour* screen);
    };

    static void Show(KestrumEngine::CorvaneBehaviour* screen, bool wasOpen, ScreenArgs* args);
    static void OnBack(KestrumEngine::CorvaneBehaviour* screen);
    static bool TryClose(KestrumEngine::CorvaneBehaviour* screen);

    static inline Calls calls{};
};
