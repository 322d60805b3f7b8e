#pragma once

#include "Game/Model/Screens/ScreenArgs.h"

class ScreenRequest;

// What the notice screen opens with: its mode (0, the plain notice) and the value the request
// carried; the request's close callback is kept, so its opener is still told.
class NoticeArgs : public ScreenArgs
{
    CORVANE_CLASS(NoticeArgs, ScreenArgs)

    // Mode 0 and the request's arguments as the value; a null request gives no value.
    static NoticeArgs* From(ScreenRequest* request);

    int32_t mode = 0;
    corvane::Object* value = nullptr;
};

// The notice screen's rule, registered for kind 0: it cannot be skipped, pauses the stage and is
// not shown again once seen.
class NoticeRule : public corvane::Object
{
    CORVANE_CLASS(NoticeRule, corvane::Object)

    static NoticeRule* New() { return static_cast<NoticeRule*>(corvane::NewObject(corvane::ClassOf<NoticeRule>())); }
    // Registers a notice rule unless a rule answers for its kind already.
    static void EnsureRegistered();

    int32_t get_Kind() { return kKind; }
    bool get_CanSkip() { return false; }
    bool get_PausesStage() { return true; }
    bool get_Repeats() { return false; }

    static constexpr int32_t kKind = 0;
};
