#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Serialization/JsonUtility.h"

#include <type_traits>

class JsonArrayDefinition : public corvane::Object
{
    CORVANE_CLASS(JsonArrayDefinition, corvane::Object)
};
class DeferredDefinition : public corvane::Object
{
    CORVANE_CLASS(DeferredDefinition, corvane::Object)
};
class DeferredContinuationDefinition : public corvane::Object
{
    CORVANE_CLASS(DeferredContinuationDefinition, corvane::Object)
};
class DeferredSourceDefinition : public corvane::Object
{
    CORVANE_CLASS(DeferredSourceDefinition, corvane::Object)
};
class OnceCallbackDefinition : public corvane::Object
{
    CORVANE_CLASS(OnceCallbackDefinition, corvane::Object)
};

namespace SmallGenericParts
{
// The object text {"Items":<array text>} (a null array text as the empty text).
corvane::String* WrapItems(corvane::String* arrayText);
// Finds the one-argument method of the class by name; a missing one is a programming error here.
const corvane::Method& OneArgumentMethod(const corvane::Class& klass, const char* name);
}

// One array field, so that an array goes through the JSON utility, which converts only objects.
template<class T>
class JsonArray final : public corvane::Object
{
public:
    using CorvaneSelf = JsonArray;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static JsonArray* New() { return static_cast<JsonArray*>(corvane::NewObject(CorvaneStaticClass())); }

    // The array text wrapped into the one-member object and parsed; parse errors pass on.
    static JsonArray* FromJson(corvane::String* arrayText)
    {
        return KestrumEngine::JsonUtility::FromJson<JsonArray>(SmallGenericParts::WrapItems(arrayText));
    }
    System::Collections::Generic::List<T>* ToList()
    {
        auto* list = System::Collections::Generic::List<T>::New();
        if (Items != nullptr)
        {
            for (T item : *Items)
                list->Add(item);
        }
        return list;
    }
    corvane::String* ToJson() { return KestrumEngine::JsonUtility::ToJson(this); }

    corvane::Array<T>* Items = nullptr;
};

// Where a deferred result comes from: its first operation takes the callback of the result.
template<class T>
class DeferredSource : public corvane::Object
{
public:
    using CorvaneSelf = DeferredSource;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    virtual void Subscribe(System::Action1<T>* callback) = 0;
};

// A result that arrives later from a source; callbacks attached before or after it get it.
template<class T>
class Deferred final : public corvane::Object
{
public:
    using CorvaneSelf = Deferred;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    // One attached callback waiting for the source's result.
    class Continuation final : public corvane::Object
    {
    public:
        using CorvaneSelf = Continuation;
        using Super = corvane::Object;
        static const corvane::Class& CorvaneStaticClass();

        static Continuation* New() { return static_cast<Continuation*>(corvane::NewObject(CorvaneStaticClass())); }
        // Stores the result in the owner, marks it done, drops its source, then calls back.
        void Receive(T result)
        {
            owner->Result = result;
            owner->IsDone = true;
            owner->source = nullptr;
            corvane::Required(callback).Invoke(owner->Result);
        }

        System::Action1<T>* callback = nullptr;
        Deferred* owner = nullptr;
    };

    static Deferred* New(DeferredSource<T>* source)
    {
        auto* made = static_cast<Deferred*>(corvane::NewObject(CorvaneStaticClass()));
        made->IsDone = false;
        made->source = source;
        return made;
    }

    bool get_IsDone() { return IsDone; }
    void set_IsDone(bool value) { IsDone = value; }
    T get_Result() { return Result; }
    void set_Result(T value) { Result = value; }

    // Done, or without a source: calls back at once with the current result (the default when
    // nothing arrived). Otherwise subscribes a continuation of its own to the source.
    void Then(System::Action1<T>* callback)
    {
        Continuation* continuation = Continuation::New();
        continuation->callback = callback;
        continuation->owner = this;
        if (IsDone || source == nullptr)
        {
            corvane::Required(callback).Invoke(Result);
            return;
        }
        auto* receive = static_cast<System::Action1<T>*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action1<T>>(), continuation,
            SmallGenericParts::OneArgumentMethod(Continuation::CorvaneStaticClass(), "Receive")));
        source->Subscribe(receive);
    }

    DeferredSource<T>* source = nullptr;
    bool IsDone = false;
    T Result{};
};

// One callback, called at most once. A nested Invoke from inside the callback does nothing; a
// callback that raised stays held, so a later Invoke calls it again.
template<class T>
class OnceCallback final : public corvane::Object
{
public:
    using CorvaneSelf = OnceCallback;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static OnceCallback* New() { return static_cast<OnceCallback*>(corvane::NewObject(CorvaneStaticClass())); }

    void set_Callback(System::Action1<T>* value) { callback = value; }
    void Invoke(T value)
    {
        if (callback == nullptr || calling)
            return;
        calling = true;
        struct EndCall
        {
            bool& calling;
            ~EndCall() { calling = false; }
        } endCall{calling};
        callback->Invoke(value);
        callback = nullptr;
    }

    System::Action1<T>* callback = nullptr;
    bool calling = false;
};

template<class T>
const corvane::Class& JsonArray<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<JsonArray>(
        &GameAssembly().GetImage(), "", "JsonArray`1", corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(JsonArray, CORVANE_FIELD(Items, corvane::kFieldPublic), CORVANE_METHOD(ToList),
                         CORVANE_METHOD(ToJson)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<JsonArrayDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& DeferredSource<T>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<DeferredSource>(
        &GameAssembly().GetImage(), "", "DeferredSource`1", corvane::kClassPublic | corvane::kClassAbstract,
        [](corvane::detail::ClassBuilder& builder) {
            builder.Add(corvane::AbstractMethod<void(System::Action1<T>*)>("Subscribe"));
        },
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<DeferredSourceDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}

template<class T>
const corvane::Class& Deferred<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Deferred>(
        &GameAssembly().GetImage(), "", "Deferred`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(Deferred, CORVANE_FIELD(source, corvane::kFieldPrivate),
                         CORVANE_FIELD(IsDone, corvane::kFieldPrivate), CORVANE_FIELD(Result, corvane::kFieldPrivate),
                         CORVANE_METHOD(get_IsDone), CORVANE_METHOD(get_Result), CORVANE_METHOD(Then)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<DeferredDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& Deferred<T>::Continuation::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Continuation>(
        &GameAssembly().GetImage(), "", "Deferred`1/Continuation", corvane::kClassNotPublic | corvane::kClassSealed,
        CORVANE_DESCRIBE(Continuation, CORVANE_FIELD(callback, corvane::kFieldPublic),
                         CORVANE_FIELD(owner, corvane::kFieldPublic), CORVANE_METHOD(Receive)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<DeferredContinuationDefinition>(),
                                           {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& OnceCallback<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<OnceCallback>(
        &GameAssembly().GetImage(), "", "OnceCallback`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(OnceCallback, CORVANE_FIELD(callback, corvane::kFieldPrivate),
                         CORVANE_FIELD(calling, corvane::kFieldPrivate), CORVANE_METHOD(set_Callback),
                         CORVANE_METHOD(Invoke)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<OnceCallbackDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
