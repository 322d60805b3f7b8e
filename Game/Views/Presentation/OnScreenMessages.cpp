/*
 * Shows short diagnostic texts through a single display reached by static calls. Log makes the
 * display when needed and appends a line; SetStatus writes only to a display that already has a
 * status text. Each channel notes the time of its last text and runs at most one clearing
 * coroutine, which waits until that time is old enough.
 */
#include "Game/Views/Presentation/OnScreenMessages.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Text/GUIText.h"

using EngineObject = KestrumEngine::Object;

namespace
{
// Registers the new display and its holder at once, because EnsureCreated needs both to attach the
// log text.
OnScreenMessages* MakeDisplay()
{
    auto* made = KestrumEngine::GameObject::New(corvane::String::New(OnScreenMessages::kHolderName));
    auto* display = made->AddComponent<OnScreenMessages>();
    OnScreenMessages::instance = display;
    display->holder = made;
    return display;
}
}

void OnScreenMessages::Log(corvane::String* text)
{
    if (!initialised)
    {
        // MakeDisplay sets instance, so EnsureCreated finds a live display and adds just the log
        // text.
        MakeDisplay();
        EnsureCreated();
    }
    corvane::Required(instance).AppendLine(text);
}

void OnScreenMessages::SetStatus(corvane::String* text)
{
    if (!EngineObject::op_Implicit(instance) || !EngineObject::op_Implicit(instance->statusText))
        return;
    instance->ShowStatus(text);
}

void OnScreenMessages::EnsureCreated()
{
    if (!EngineObject::op_Implicit(instance))
        MakeDisplay();
    initialised = true;
    // A log text that already exists is kept. No status text is made here, so SetStatus has no
    // effect until one is assigned.
    if (EngineObject::op_Implicit(instance->logText))
        return;
    auto* body = KestrumEngine::GameObject::New(corvane::String::New(kLogTextName));
    body->get_transform()->SetParent(corvane::Required(instance->holder).get_transform());
    const float width = static_cast<float>(KestrumEngine::Screen::get_width());
    // The position is a fraction of the screen, so the margin is divided by the width: at 1000
    // pixels, x is 1 - 10 / 1000 = 0.99. The width is read once, and a later change of resolution
    // does not move the text.
    body->get_transform()->set_position(KestrumEngine::Vector3(1.0f - kRightMarginPixels / width, 0.0f, 1.0f));
    auto* text = body->AddComponent<KestrumEngine::GUIText>();
    instance->logText = text;
    text->set_alignment(2);
    text->set_anchor(8);
}

void OnScreenMessages::AppendLine(corvane::String* text)
{
    // The time is set before the coroutine starts, and a running one reads it again each frame.
    // Lines at 10 s and 12 s are therefore cleared together, at the first frame from 15 s on.
    lastLogTime = KestrumEngine::Time::get_realtimeSinceStartup();
    corvane::Required(logText).set_text(
        corvane::String::Concat(logText->get_text(), text, corvane::String::New(kLineEnd)));
    if (!logClearing)
    {
        logClearing = true;
        StartCoroutine(ClearLogLater());
    }
}

// Works like AppendLine with its own time and flag, so the channels clear independently.
void OnScreenMessages::ShowStatus(corvane::String* text)
{
    lastStatusTime = KestrumEngine::Time::get_realtimeSinceStartup();
    corvane::Required(statusText).set_text(text);
    if (!statusClearing)
    {
        statusClearing = true;
        StartCoroutine(ClearStatusLater());
    }
}

corvane::Enumerator OnScreenMessages::ClearLogLater()
{
    while (KestrumEngine::Time::get_realtimeSinceStartup() - lastLogTime < kLogSeconds)
        co_yield nullptr;
    // Lowered as the wait ends, so the next line starts a new coroutine. The text is checked
    // because it may have been destroyed during the wait.
    logClearing = false;
    if (EngineObject::op_Implicit(logText))
        logText->set_text(corvane::String::New(""));
}

corvane::Enumerator OnScreenMessages::ClearStatusLater()
{
    while (KestrumEngine::Time::get_realtimeSinceStartup() - lastStatusTime < kStatusSeconds)
        co_yield nullptr;
    statusClearing = false;
    if (EngineObject::op_Implicit(statusText))
        statusText->set_text(corvane::String::New(""));
}

void OnScreenMessages::Awake()
{
    // Must come before EnsureCreated, which would otherwise find no display and make another one.
    instance = this;
    holder = get_gameObject();
    EnsureCreated();
}

void OnScreenMessages::OnDestroy()
{
    // Makes the next Log build a new display instead of using the destroyed one.
    initialised = false;
    if (instance == this)
        instance = nullptr;
}

CORVANE_DEFINE_CLASS(OnScreenMessages, GameAssembly, "", "OnScreenMessages", corvane::kClassPublic,
                     CORVANE_FIELD(logText, corvane::kFieldPublic), CORVANE_FIELD(statusText, corvane::kFieldPublic),
                     CORVANE_FIELD(logClearing, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastLogTime, corvane::kFieldPrivate),
                     CORVANE_FIELD(statusClearing, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastStatusTime, corvane::kFieldPrivate),
                     CORVANE_FIELD(holder, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(initialised, corvane::kFieldPrivate), CORVANE_METHOD(Log),
                     CORVANE_METHOD(SetStatus), CORVANE_METHOD(EnsureCreated), CORVANE_METHOD(AppendLine),
                     CORVANE_METHOD(ShowStatus), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy))
