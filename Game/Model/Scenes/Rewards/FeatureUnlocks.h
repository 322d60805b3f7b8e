#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// The features a reward can unlock; the member names appear in log lines.
enum class FeatureId : int32_t
{
    WorldMap = 0,
    HeroRoster = 1,
    Boosts = 2,
    Friends = 3,
    TimedEvents = 4,
};
CORVANE_DECLARE_ENUM(FeatureId)

// What unlocks one feature.
class IFeatureUnlock : public corvane::Object
{
    CORVANE_CLASS(IFeatureUnlock, corvane::Object)

    virtual FeatureId get_Id() = 0;
    virtual bool CanUnlock() = 0;
    virtual bool Unlock() = 0;
};

// The registry of unlock handlers, one per feature: the first registered for a feature stays.
class FeatureUnlocks : public corvane::Object
{
    CORVANE_CLASS(FeatureUnlocks, corvane::Object)

    using HandlerMap = System::Collections::Generic::Dictionary<FeatureId, IFeatureUnlock*>;

    static FeatureUnlocks* New();
    // A null handler is ignored; a second handler for a feature is a warning and is not kept.
    void Register(IFeatureUnlock* handler);
    // Logs the request; false without a handler or when the handler cannot unlock now.
    bool Unlock(FeatureId id);

    static constexpr char kDuplicateBefore[] = "A second unlock handler for the feature ";
    static constexpr char kDuplicateAfter[] = " was ignored; the first one stays";
    static constexpr char kUnlockBefore[] = "Unlocking the feature ";
    static constexpr char kUnlockAfter[] = " by a reward";

    HandlerMap* handlers = nullptr;
};
