/*
 * Stores runs in a dictionary keyed by the kind's enum name and tracks which kind is current. New
 * builds that dictionary, and the other methods use it unchecked, so models have to be made
 * through New. Load reads the stored runs and lets each one apply its time away. Initialise
 * connects OnSuspending to SessionClock, where the current run is stamped and saved, which gives a
 * later Load its moment to count from; Release disconnects it.
 */
#include "Game/Model/Screens/RunProgressModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

RunProgressModel* RunProgressModel::New(KeyValueStore* store, bool passive)
{
    RunProgressModel* model = FeatureModel::Create<RunProgressModel>(store, passive);
    model->entries = Entries::New(model->get_Store(), corvane::String::New(StoreKey));
    return model;
}

corvane::String* RunProgressModel::NameOf(int32_t kind)
{
    return System::EnumServices::ToString(corvane::ClassOf<RunKind>(), kind);
}

RunProgress* RunProgressModel::CreateDefault(int32_t kind)
{
    return kind == static_cast<int32_t>(RunKind::Standard) ? CreateKindOne() : nullptr;
}

RunProgress* RunProgressModel::CreateKindOne()
{
    auto* run = static_cast<RunProgress*>(corvane::NewObject(corvane::ClassOf<RunProgress>()));
    run->Kind = static_cast<int32_t>(RunKind::Standard);
    run->Stage = StageRef::New(kRunGroup, 1);
    run->Total = kStandardTotal;
    run->Remaining = kStandardTotal;
    entries->Add(NameOf(run->Kind), run);
    Save();
    return run;
}

RunProgress* RunProgressModel::Find(int32_t kind)
{
    corvane::String* name = NameOf(kind);
    RunProgress* run = nullptr;
    // Null for a kind without a name as well as for one without an entry, so callers need a single
    // check.
    return name != nullptr && entries->TryGetValue(name, &run) ? run : nullptr;
}

void RunProgressModel::Select(int32_t kind)
{
    currentKind = kind;
    corvane::Required(Find(kind)).IsActive = true;
}

bool RunProgressModel::Remove(int32_t kind)
{
    const bool held = Find(kind) != nullptr;
    if (held)
        entries->Remove(NameOf(kind));
    // Checked even when nothing was held, so currentKind does not stay on a kind just asked to be
    // removed.
    if (kind == currentKind)
        currentKind = 0;
    return held;
}

void RunProgressModel::OnSuspending(bool)
{
    GameLog::Info(corvane::String::New(kSuspendingMessage));
    if (currentKind != 0)
    {
        // A current kind may have no entry, for instance after Delete, which leaves currentKind
        // alone.
        if (RunProgress* current = GetCurrent())
            current->Touch();
    }
    Save();
}

void RunProgressModel::Write()
{
    RequireStore();
    entries->Save();
}

void RunProgressModel::Load()
{
    RequireStore();
    // Names the base class's Clear explicitly. The runs in memory go before the stored ones are
    // read, so the two sets do not mix.
    entries->Entries::Base::Clear();
    entries->Load();
    for (auto entry : *entries)
    {
        if (entry.value != nullptr)
            entry.value->ApplyTimeAway();
    }
}

void RunProgressModel::Delete()
{
    RequireStore();
    entries->Delete();
    // A fresh dictionary under the same key keeps entries usable after the deletion.
    entries = Entries::New(get_Store(), corvane::String::New(StoreKey));
}

void RunProgressModel::Initialise()
{
    suspendingHandler =
        System::MulticastDelegate::New(corvane::ClassOf<GoingAwayHandler>(), this,
                                       *corvane::ClassOf<RunProgressModel>().FindMethod("OnSuspending", 1));
    EventSubscription::Connect(SessionClock::GoingAway, suspendingHandler);
}

void RunProgressModel::Release()
{
    EventSubscription::Disconnect(SessionClock::GoingAway, suspendingHandler);
}

// OnSuspending has to stay in this list under that name: Initialise looks it up at run time by
// name and argument count and dereferences the result.
CORVANE_DEFINE_CLASS(RunProgressModel, GameAssembly, "", "RunProgressModel", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPrivate), CORVANE_FIELD(currentKind, corvane::kFieldPrivate),
                     CORVANE_FIELD(suspendingHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnSuspending),
                     CORVANE_METHOD(Select), CORVANE_METHOD(Remove), CORVANE_METHOD(Find))
