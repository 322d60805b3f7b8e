#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class CollectionStore;

// What gameplay code of the current scene reaches through one shared record: the scene's run
// progress, the set-up of its special sequence (set only where the scene has one) and its
// collection store.
class SceneContextData : public corvane::Object
{
    CORVANE_CLASS(SceneContextData, corvane::Object)

    static SceneContextData* New();

    corvane::Object* get_RunProgress() { return runProgress; }
    void set_RunProgress(corvane::Object* value) { runProgress = value; }
    corvane::Object* get_SpecialSequence() { return specialSequence; }
    void set_SpecialSequence(corvane::Object* value) { specialSequence = value; }
    CollectionStore* get_CollectionStore() { return collectionStore; }
    void set_CollectionStore(CollectionStore* value) { collectionStore = value; }

    corvane::Object* runProgress = nullptr;
    corvane::Object* specialSequence = nullptr;
    CollectionStore* collectionStore = nullptr;
};

// Holds the current scene's context record; null while no scene has set one.
class SceneContext : public corvane::Object
{
    CORVANE_CLASS(SceneContext, corvane::Object)

    static SceneContextData* get_Current() { return current; }
    static void set_Current(SceneContextData* value) { current = value; }

    static inline SceneContextData* current = nullptr;
};
