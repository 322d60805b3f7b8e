#include "Game/Purchasing/Stores/PurchasingUtility.h"

#include "Game/GameAssembly.h"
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

void PurchasingUtility::QueueForMainThread(System::Action* action)
{
    const std::lock_guard<std::mutex> hold(s_QueueLock);
    if (s_PendingActions == nullptr)
        s_PendingActions = ActionList::New();
    s_PendingActions->Add(action);
    s_Pending.store(true, std::memory_order_seq_cst);
}

void PurchasingUtility::Update()
{
    if (!s_Pending.load(std::memory_order_seq_cst))
        return;
    corvane::Array<System::Action*>* batch = nullptr;
    {
        const std::lock_guard<std::mutex> hold(s_QueueLock);
        if (s_PendingActions == nullptr || s_PendingActions->get_Count() == 0)
            return;
        batch = s_PendingActions->ToArray();
        s_PendingActions->Clear();
        s_Pending.store(false, std::memory_order_seq_cst);
    }
    for (System::Action* action : *batch)
    {
        try
        {
            corvane::Required(action).Invoke();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            KestrumEngine::Debug::LogException(thrown.GetException());
        }
    }
}

void PurchasingUtility::AddPauseHandler(PauseHandler* handler)
{
    if (m_PauseHandlers == nullptr)
        m_PauseHandlers = PauseList::New();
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
        const std::string name = thrown.GetException()->GetClass().GetName();
        if (name != "FormatException" && name != "ArgumentNullException")
            throw;
        KestrumEngine::Debug::Log(thrown.GetException());
        return;
    }
    KestrumEngine::Debug::Log(corvane::String::Format(corvane::String::New(kLogPrefixFormat), message));
}

void PurchasingUtility::Start()
{
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

CORVANE_DEFINE_CLASS(PauseHandler, GameAssembly, "", "PauseHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(PurchasingUtility, GameAssembly, "", "PurchasingUtility", corvane::kClassPublic,
                     CORVANE_FIELD(m_PauseHandlers, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_PendingActions, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_FixedPlatforms, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(AddPauseHandler),
                     CORVANE_METHOD(QueueForMainThread))
