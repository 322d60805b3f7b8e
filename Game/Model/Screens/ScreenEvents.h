#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class EarningsCollectedHandler;
namespace System
{
class Action;
}

// What the game's screens and scene flow tell the rules that follow them: each raises its own
// events here, so the rules join them without knowing the screens.
class ScreenEvents : public corvane::Object
{
    CORVANE_CLASS(ScreenEvents, corvane::Object)

public:
    // The welcome-back screen closed.
    static inline System::Action* WelcomeBackClosed = nullptr;
    // The welcome-back screen credited the offline earnings.
    static inline EarningsCollectedHandler* EarningsCollected = nullptr;
    // The levelled entries' screen was hidden.
    static inline System::Action* EntriesScreenHidden = nullptr;
    // The engagement prompt was accepted, before it closes.
    static inline System::Action* EngagementAccepted = nullptr;
    // The second main scene is about to load.
    static inline System::Action* SecondSceneLoading = nullptr;
};
