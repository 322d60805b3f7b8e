/*
 * Ties the purchasing layer to the engine's frame loop and answers its questions about the
 * platform. The engine calls Start, Update and OnApplicationPause on the component: Update runs
 * the work queued in PurchasingLoop, and OnApplicationPause passes the event to the handlers
 * gathered by AddPauseHandler. The static getters forward to Application and SystemInfo and need
 * no instance, while StartRoutine needs one, since its coroutines run on the component. A
 * registrar at the end gives PurchasingLoop a function that adds this component to an object.
 */
#include "Game/Views/Purchasing/Stores/PurchasingUtility.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Stores/PurchasingLoop.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Screen/SystemInfo.h"

#include <string>

void PauseHandler::Invoke(bool paused)
{
    // The bool goes in by its address; paused is this call's own copy and lives until Invoke
    // returns.
    void* arguments[] = {&paused};
    MulticastDelegate::Invoke(arguments);
}

corvane::String* PurchasingUtility::get_persistentDataPath()
{
    return KestrumEngine::Application::get_persistentDataPath();
}

int32_t PurchasingUtility::get_platform()
{
    return KestrumEngine::Application::get_platform();
}

bool PurchasingUtility::get_isEditor()
{
    return KestrumEngine::Application::get_isEditor();
}

corvane::String* PurchasingUtility::get_operatingSystem()
{
    return KestrumEngine::SystemInfo::get_operatingSystem();
}

corvane::String* PurchasingUtility::get_deviceModel()
{
    return KestrumEngine::SystemInfo::get_deviceModel();
}

corvane::String* PurchasingUtility::get_deviceName()
{
    return KestrumEngine::SystemInfo::get_deviceName();
}

int32_t PurchasingUtility::get_deviceType()
{
    return KestrumEngine::SystemInfo::get_deviceType();
}

KestrumEngine::Coroutine* PurchasingUtility::StartRoutine(corvane::Object* routine)
{
    return StartCoroutine(routine);
}

KestrumEngine::Coroutine* PurchasingUtility::StartRoutine(corvane::Object* routine, int32_t delaySeconds)
{
    // The handle returned belongs to the waiting wrapper. The routine later gets a coroutine of
    // its own, whose handle StartAfter drops.
    return StartCoroutine(StartAfter(delaySeconds, routine));
}

corvane::Enumerator PurchasingUtility::StartAfter(int32_t delaySeconds, corvane::Object* routine)
{
    co_yield MakeSecondsDelay(delaySeconds);
    StartCoroutine(routine);
}

KestrumEngine::WaitForSeconds* PurchasingUtility::MakeSecondsDelay(int32_t seconds)
{
    return KestrumEngine::WaitForSeconds::New(static_cast<float>(seconds));
}

void PurchasingUtility::Update()
{
    PurchasingLoop::RunQueued();
}

void PurchasingUtility::AddPauseHandler(PauseHandler* handler)
{
    if (m_PauseHandlers == nullptr)
        m_PauseHandlers = PauseList::New();
    // Nothing filters duplicates: a handler added twice is called twice for each pause event.
    m_PauseHandlers->Add(handler);
}

void PurchasingUtility::OnApplicationPause(bool paused)
{
    if (m_PauseHandlers == nullptr)
        return;
    // A listener may add another while it runs.
    for (PauseHandler* handler : *m_PauseHandlers->ToArray())
        corvane::Required(handler).Invoke(paused);
}

bool PurchasingUtility::InFixedPlatformSet(int32_t platform)
{
    // Built at the first question and kept for later ones. Platform 7 is in the set and gives
    // true; 8 is not and gives false.
    if (s_FixedPlatforms == nullptr)
    {
        s_FixedPlatforms = PlatformSet::New();
        for (int32_t code : {13, 4, 0, 1, 7, 2})
            s_FixedPlatforms->Add(code);
    }
    return s_FixedPlatforms->Contains(platform);
}

void PurchasingUtility::LogFormatted(corvane::String* format, corvane::Array<corvane::Object*>* arguments)
{
    corvane::String* message = nullptr;
    try
    {
        message = corvane::String::Format(format, arguments);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Matched by exact class name: these two mean that the format and its arguments do not
        // fit, so the exception is logged in place of the message. Any other exception goes on to
        // the caller.
        const std::string name = thrown.GetException()->GetClass().GetName();
        if (name != "FormatException" && name != "ArgumentNullException")
            throw;
        KestrumEngine::Debug::Log(thrown.GetException());
        return;
    }
    // The finished message enters as the value for {0}, so braces inside it are not read as
    // placeholders again.
    KestrumEngine::Debug::Log(corvane::String::Format(corvane::String::New(kLogPrefixFormat), message));
}

void PurchasingUtility::Start()
{
    // Keeps the carrying object across scene loads, and with it the pause handlers and the
    // coroutines still running.
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

namespace
{
KestrumEngine::CorvaneBehaviour* AddPurchasingUtility(KestrumEngine::GameObject* carrier)
{
    return carrier->AddComponent<PurchasingUtility>();
}

// The store module adds the component through PurchasingLoop. Installed before main: the game's
// layer is linked whole, so every program with the store module has this file too.
struct PurchasingUtilityRegistrar
{
    PurchasingUtilityRegistrar() { PurchasingLoop::componentFactory = &AddPurchasingUtility; }
} s_PurchasingUtilityRegistrar;
}

CORVANE_DEFINE_CLASS(PauseHandler, GameAssembly, "", "PauseHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(PurchasingUtility, GameAssembly, "", "PurchasingUtility", corvane::kClassPublic,
                     CORVANE_FIELD(m_PauseHandlers, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_FixedPlatforms, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(AddPauseHandler))
