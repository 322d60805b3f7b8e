/*
 * Makes the shared scene record and registers it together with its static holder. A new record has
 * all three slots null until their setters run, so readers must allow for null.
 */
#include "Game/Model/Screens/SceneContext.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/CollectionStore.h"

SceneContextData* SceneContextData::New()
{
    return static_cast<SceneContextData*>(corvane::NewObject(corvane::ClassOf<SceneContextData>()));
}

// Setting a new current record replaces the run progress, special sequence and collection store
// together, since they hang on the record and not on the holder.
CORVANE_DEFINE_CLASS(SceneContextData, GameAssembly, "", "SceneContextData", corvane::kClassPublic,
                     CORVANE_FIELD(runProgress, corvane::kFieldPrivate),
                     CORVANE_FIELD(specialSequence, corvane::kFieldPrivate),
                     CORVANE_FIELD(collectionStore, corvane::kFieldPrivate), CORVANE_METHOD(get_RunProgress),
                     CORVANE_METHOD(set_RunProgress), CORVANE_METHOD(get_SpecialSequence),
                     CORVANE_METHOD(set_SpecialSequence), CORVANE_METHOD(get_CollectionStore),
                     CORVANE_METHOD(set_CollectionStore))
CORVANE_DEFINE_CLASS(SceneContext, GameAssembly, "", "SceneContext", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPrivate), CORVANE_METHOD(get_Current),
                     CORVANE_METHOD(set_Current))
