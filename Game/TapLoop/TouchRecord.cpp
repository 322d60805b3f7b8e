/*
 * Remembers where a finger went down and passes its movement to the grabbed target as an offset
 * from that point. A new record has no target; until one is assigned, the three calls do nothing.
 */
#include "Game/TapLoop/TouchRecord.h"

#include "Game/Creatures/Common/DragTarget.h"
#include "Game/GameAssembly.h"
#include "ScriptAPI/Objects/Object.h"

using KestrumEngine::Vector3;

TouchRecord* TouchRecord::New(Vector3 start)
{
    auto* record = static_cast<TouchRecord*>(corvane::NewObject(corvane::ClassOf<TouchRecord>()));
    record->StartPosition = start;
    return record;
}

// A grabbed target destroyed since is no target.
void TouchRecord::Drag(Vector3 position)
{
    // A start at (10, 20) and a position of (13, 24) give the target (3, 4). The offset is
    // measured from the start, not from the previous call.
    if (KestrumEngine::Object::op_Implicit(Target))
        Target->OnDrag(position - StartPosition);
}

void TouchRecord::Release(Vector3 position)
{
    if (KestrumEngine::Object::op_Implicit(Target))
        Target->OnRelease(position - StartPosition);
}

// Takes no position, so the target learns of the cancellation without an offset.
void TouchRecord::Cancel()
{
    if (KestrumEngine::Object::op_Implicit(Target))
        Target->OnCancel();
}

CORVANE_DEFINE_CLASS(TouchRecord, GameAssembly, "", "TouchRecord", corvane::kClassPublic,
                     CORVANE_FIELD(StartPosition, corvane::kFieldPublic), CORVANE_FIELD(Target, corvane::kFieldPublic),
                     CORVANE_FIELD(TapCount, corvane::kFieldPublic), CORVANE_METHOD(Drag), CORVANE_METHOD(Release),
                     CORVANE_METHOD(Cancel))
