/*
 * Creates the record of a finger from its start position and registers the class; Target and
 * TapCount keep their defaults for the code that follows the finger to fill in.
 */
#include "Game/Model/TapLoop/TouchRecord.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

using KestrumEngine::Vector3;

TouchRecord* TouchRecord::New(Vector3 start)
{
    auto* record = static_cast<TouchRecord*>(corvane::NewObject(corvane::ClassOf<TouchRecord>()));
    record->StartPosition = start;
    return record;
}

CORVANE_DEFINE_CLASS(TouchRecord, GameAssembly, "", "TouchRecord", corvane::kClassPublic,
                     CORVANE_FIELD(StartPosition, corvane::kFieldPublic), CORVANE_FIELD(Target, corvane::kFieldPublic),
                     CORVANE_FIELD(TapCount, corvane::kFieldPublic))
