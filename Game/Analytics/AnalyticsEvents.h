#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class WipeRecord;

// The game's analytics events. No analytics service takes them yet: each kind of event says so
// once in the log, and nothing else is sent.
class AnalyticsEvents : public corvane::Object
{
    CORVANE_CLASS(AnalyticsEvents, corvane::Object)

    // A tip was closed.
    static void TipClosed(corvane::String* tipId);

    static constexpr char kTipClosed[] = "tipClosed";
    static constexpr char kNotSentMessage[] = "Analytics events are not sent yet: ";

    static inline bool tipClosedReported = false;

    // The player's saved progress was wiped; the record tells what it held.
    static void ProgressWiped(WipeRecord* record);
    static constexpr char kProgressWiped[] = "progressWiped";
    static inline bool progressWipedReported = false;
};
