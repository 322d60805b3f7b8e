/*
 * Adds a snapshot of version and progress values to the parameters of an event, and supplies the
 * listeners for it. SnapshotHandler and EmptyHandler create their delegate on first use and return
 * that same one afterwards; the first leads to AddSnapshot, the second to a method that adds
 * nothing. AddSnapshot writes into the bag it is given, so the values end up in the caller's own
 * event.
 */
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/BuildConstants.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"

namespace
{
// The method is looked up by its text name with one parameter, and the null target suits a static
// method. Renaming AddSnapshot or IgnoreEvent means changing the strings passed in below as well.
AnalyticsListener* SnapshotListenerOn(const char* method)
{
    return static_cast<AnalyticsListener*>(System::MulticastDelegate::New(
        corvane::ClassOf<AnalyticsListener>(), nullptr, *corvane::ClassOf<AnalyticsEvents>().FindMethod(method, 1)));
}
}

corvane::String* AnalyticsEvents::SavedVersionText()
{
    // The version the save data was created with; a progress not yet stamped counts as this build's.
    DataVersion* version = corvane::Required(Game::get_Progress()).get_CreationVersion();
    return version != nullptr ? version->ToString() : corvane::String::New(BuildConstants::kClientVersion);
}

void AnalyticsEvents::AddSnapshot(Parameters* parameters)
{
    // Any caller of the dispatcher passes through here: a snapshot that cannot be made is logged
    // and the event goes without it.
    RunAnalyticsBuilder([parameters] { AddSnapshotValues(parameters); });
}

void AnalyticsEvents::AddSnapshotValues(Parameters* parameters)
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    auto add = [&](const char* key, corvane::String* value) { parameters->Add(corvane::String::New(key), value); };
    // Values go into the live bag one by one, so a failure part way keeps those already added: if
    // the highest stage cannot be read, both versions and the keyed value are still there.
    add(kSavedVersionKey, SavedVersionText());
    add(kApplicationKey, corvane::String::New(BuildConstants::kClientVersion));
    add(kKeyedValueKey, System::Int32::ToString(
                            corvane::Required(progress.get_KeyedValues()).GetOrDefault(static_cast<KeyedValueKey>(0))));
    add(kHighestStageKey, System::Int32::ToString(corvane::Required(progress.get_StageProgress()).get_HighestStage()));
}

void AnalyticsEvents::IgnoreEvent(Parameters*) {}

AnalyticsListener* AnalyticsEvents::SnapshotHandler()
{
    if (snapshotHandler == nullptr)
        snapshotHandler = SnapshotListenerOn("AddSnapshot");
    return snapshotHandler;
}

AnalyticsListener* AnalyticsEvents::EmptyHandler()
{
    // Held in a field of its own, so creating one handler does not affect the other.
    if (emptyHandler == nullptr)
        emptyHandler = SnapshotListenerOn("IgnoreEvent");
    return emptyHandler;
}
