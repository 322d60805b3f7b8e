/*
 * Drives a value tween on the coroutines of a host behaviour. Init has to supply the host before
 * StartTween, which builds the routine with Start, keeps it in m_Tween so that the next call can
 * stop it, and hands it to the host. The registration at the end ties each instantiation to one
 * shared definition class as its generic instance.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

// Runs one tween at a time as a coroutine of a host behaviour; starting a tween stops the one in
// progress without applying its end value.

class TweenCoroutineDriverDefinition : public corvane::Object
{
    CORVANE_CLASS(TweenCoroutineDriverDefinition, corvane::Object)
};

namespace detail
{
void LogTweenDriverHasNoHost();
}

template<class T>
class TweenCoroutineDriver : public corvane::Object
{
public:
    using CorvaneSelf = TweenCoroutineDriver;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static TweenCoroutineDriver* New()
    {
        return static_cast<TweenCoroutineDriver*>(corvane::NewObject(CorvaneStaticClass()));
    }

    void Init(KestrumEngine::CorvaneBehaviour* host) { m_CoroutineContainer = host; }

    void StartTween(T tween)
    {
        if (KestrumEngine::Object::op_Equality(m_CoroutineContainer, nullptr))
        {
            detail::LogTweenDriverHasNoHost();
            return;
        }
        // m_Tween is not cleared when a tween runs out, so this can also be a routine that has
        // already ended. It is dropped before the activity check, so the path for an inactive host
        // leaves no tween behind.
        if (m_Tween != nullptr)
        {
            m_CoroutineContainer->StopCoroutine(m_Tween);
            m_Tween = nullptr;
        }
        // An inactive object runs no coroutines, so the tween jumps to its end value here instead
        // of waiting for frames that would not come.
        if (!m_CoroutineContainer->get_gameObject()->get_activeInHierarchy())
        {
            tween.ApplyProgress(1.0f);
            return;
        }
        m_Tween = Start(tween);
        m_CoroutineContainer->StartCoroutine(m_Tween);
    }

    // One step per frame: the progress after each frame's scaled or unscaled time, never 0 at the
    // first step; the end value once the duration has passed. A tween nobody listens to ends at once.
    static corvane::Enumerator Start(T tween)
    {
        if (!tween.HasTarget())
            co_return;
        float elapsed = 0.0f;
        // With a duration of 0.5 and frames of 0.2 the progress is 0.4, 0.8, then 1.2 clamped to
        // 1. A duration of 0 skips the loop, so the division never sees it.
        while (elapsed < tween.get_duration())
        {
            elapsed += tween.get_ignoreTimeScale() ? KestrumEngine::Time::get_unscaledDeltaTime()
                                                   : KestrumEngine::Time::get_deltaTime();
            tween.ApplyProgress(std::clamp(elapsed / tween.get_duration(), 0.0f, 1.0f));
            co_yield nullptr;
        }
        tween.ApplyProgress(1.0f);
    }
    // Gives the routine as a plain object; this is the form registered under the name Start.
    static corvane::Object* StartRoutine(T tween) { return Start(tween); }

    KestrumEngine::CorvaneBehaviour* m_CoroutineContainer = nullptr;
    corvane::Object* m_Tween = nullptr;
};

template<class T>
const corvane::Class& TweenCoroutineDriver<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<TweenCoroutineDriver>(
        &UISystemAssembly().GetImage(), "KestrumEngine.UI.CoroutineTween", "TweenCoroutineDriver`1",
        corvane::kClassPublic,
        CORVANE_DESCRIBE(TweenCoroutineDriver, CORVANE_FIELD(m_CoroutineContainer, corvane::kFieldPrivate),
                         CORVANE_FIELD(m_Tween, corvane::kFieldPrivate), CORVANE_METHOD(Init),
                         CORVANE_METHOD(StartTween),
                         CORVANE_METHOD_NAMED("Start", &TweenCoroutineDriver::StartRoutine)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<TweenCoroutineDriverDefinition>(),
                                           {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
