/*
 * Walks backend lists one element per MoveNext call. The state field drives it: GetEnumerator
 * moves a sequence from fresh to ready, the first MoveNext of a flattened one sets it running, and
 * Dispose finishes it. FlattenedBackendSequence keeps its source apart from the walk, so a
 * finished sequence can still hand out new enumerators.
 */
#include "Game/Model/Backend/BackendSequences.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Interfaces.h"

BackendSequence* BackendSequence::GetEnumerator()
{
    if (state == kFresh)
    {
        state = kReady;
        return this;
    }
    // The object may be in the middle of a walk or finished, so a copy with its own position is
    // handed out.
    BackendSequence* copy = Copy();
    copy->state = kReady;
    return copy;
}

// To walk again, call GetEnumerator instead.
void BackendSequence::Reset()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotSupportedException",
                            "Specified method is not supported.");
}

void BackendSequence::Dispose()
{
    state = kFinished;
    current = nullptr;
}

// A kind with its own data must override this, or later enumerators would be plain, empty
// sequences.
BackendSequence* BackendSequence::Copy()
{
    return static_cast<BackendSequence*>(corvane::NewObject(corvane::ClassOf<BackendSequence>()));
}

EmptyBackendSequence* EmptyBackendSequence::New()
{
    return static_cast<EmptyBackendSequence*>(corvane::NewObject(corvane::ClassOf<EmptyBackendSequence>()));
}

FlattenedBackendSequence* FlattenedBackendSequence::New(Outer* source)
{
    auto* made =
        static_cast<FlattenedBackendSequence*>(corvane::NewObject(corvane::ClassOf<FlattenedBackendSequence>()));
    made->source = source;
    return made;
}

bool FlattenedBackendSequence::MoveNext()
{
    if (state == kFinished)
        return false;
    // Fresh is accepted too, so MoveNext also works without a GetEnumerator call before it.
    if (state == kReady || state == kFresh)
    {
        state = kRunning;
        outerWalk = source;
        outerIndex = 0;
        innerWalk = nullptr;
    }
    // Loops until an element is found or the outer list ends. With the lists [a, b], null, [] and
    // [c], successive calls give a, b and c, then false.
    for (;;)
    {
        if (innerWalk != nullptr)
        {
            // The count is read anew on each call, so elements appended during the walk are still
            // visited.
            if (innerIndex < innerWalk->get_Count())
            {
                current = innerWalk->get_Item(innerIndex++);
                return true;
            }
            innerWalk = nullptr;
        }
        // A null source ends here as an empty sequence.
        if (outerWalk == nullptr || outerIndex >= outerWalk->get_Count())
        {
            // Finished: both walks are let go, as a disposal would.
            Dispose();
            return false;
        }
        innerWalk = outerWalk->get_Item(outerIndex++);
        innerIndex = 0;
    }
}

// The source is kept, because Copy needs it after the walk has finished.
void FlattenedBackendSequence::Dispose()
{
    innerWalk = nullptr;
    outerWalk = nullptr;
    BackendSequence::Dispose();
}

CORVANE_DEFINE_CLASS(
    BackendSequence, GameAssembly, "", "BackendSequence", corvane::kClassPublic,
    corvane::Implements<System::Collections::IEnumerable, System::Collections::IEnumerator, System::IDisposable>(),
    CORVANE_FIELD(state, corvane::kFieldPrivate), CORVANE_FIELD(current, corvane::kFieldPrivate),
    CORVANE_METHOD(GetEnumerator), CORVANE_METHOD(MoveNext), CORVANE_METHOD(get_Current), CORVANE_METHOD(Reset),
    CORVANE_METHOD(Dispose))
CORVANE_DEFINE_CLASS(EmptyBackendSequence, GameAssembly, "", "EmptyBackendSequence", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(FlattenedBackendSequence, GameAssembly, "", "FlattenedBackendSequence", corvane::kClassPublic,
                     CORVANE_FIELD(source, corvane::kFieldPrivate), CORVANE_FIELD(outerWalk, corvane::kFieldPrivate),
                     CORVANE_FIELD(innerWalk, corvane::kFieldPrivate),
                     CORVANE_FIELD(outerIndex, corvane::kFieldPrivate),
                     CORVANE_FIELD(innerIndex, corvane::kFieldPrivate))
