#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

// Lazy sequences the backend client's helpers hand out. Each object is both the sequence and its
// one enumerator: the first GetEnumerator of a fresh object answers the object itself, later ones
// a copy in its starting state. An enumerator is used once: Reset raises NotSupportedException,
// and once finished or disposed it answers false and lets go of what it walked.
class BackendSequence : public corvane::Object
{
    CORVANE_CLASS(BackendSequence, corvane::Object)

public:
    BackendSequence* GetEnumerator();
    virtual bool MoveNext() { return false; }
    corvane::Object* get_Current() { return current; }
    void Reset();
    virtual void Dispose();

    static constexpr int32_t kFresh = -2;
    static constexpr int32_t kReady = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kFinished = -1;

    int32_t state = kFresh;
    corvane::Object* current = nullptr;

protected:
    // A new object of the same kind over the same source, fresh.
    virtual BackendSequence* Copy();
};

// The empty sequence: its first move answers false.
class EmptyBackendSequence : public BackendSequence
{
    CORVANE_CLASS(EmptyBackendSequence, BackendSequence)

public:
    static EmptyBackendSequence* New();

protected:
    BackendSequence* Copy() override { return New(); }
};

// Every element of every inner list of the source, in order; null inner lists are skipped.
class FlattenedBackendSequence : public BackendSequence
{
    CORVANE_CLASS(FlattenedBackendSequence, BackendSequence)

public:
    using Inner = System::Collections::Generic::List<corvane::Object*>;
    using Outer = System::Collections::Generic::List<Inner*>;

    static FlattenedBackendSequence* New(Outer* source);
    bool MoveNext() override;
    void Dispose() override;

    Outer* source = nullptr;
    // The walk: the outer list and the inner list in progress (null when none is), and where.
    Outer* outerWalk = nullptr;
    Inner* innerWalk = nullptr;
    int32_t outerIndex = 0;
    int32_t innerIndex = 0;

protected:
    BackendSequence* Copy() override { return New(source); }
};
