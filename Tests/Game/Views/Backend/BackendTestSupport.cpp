#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include "Game/Base/Json/NodeMapper.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/PictureDownloads.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"

namespace BackendFixtures
{
CORVANE_ASSEMBLY(BackendTestsAssembly, "GameBackendTests.dll")

namespace
{
constexpr char kReachabilityCall[] = "KestrumEngine.Application::get_internetReachability";
corvane::InternalCallFunction s_EngineReachability = nullptr;

int32_t TestReachability()
{
    return BackendTest::s_Reachability;
}

template<class Delegate>
Delegate* DelegateTo(corvane::Object* target, const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target,
                                                                 *target->GetClass().FindMethod(method, arguments)));
}

corvane::Enumerator NothingToDo()
{
    co_return;
}
}

ResponseRecorder* ResponseRecorder::New()
{
    auto* made = static_cast<ResponseRecorder*>(corvane::NewObject(corvane::ClassOf<ResponseRecorder>()));
    made->responses = System::Collections::Generic::List<BackendResponse*>::New();
    made->groups = System::Collections::Generic::List<PlayerListGroup*>::New();
    made->times = System::Collections::Generic::List<corvane::String*>::New();
    made->pictures = System::Collections::Generic::List<corvane::Object*>::New();
    made->accountResults = System::Collections::Generic::List<corvane::String*>::New();
    return made;
}

BackendResponseCallback* ResponseRecorder::Callback()
{
    return DelegateTo<BackendResponseCallback>(this, "Record", 1);
}

PlayerListCallback* ResponseRecorder::ListCallback()
{
    return DelegateTo<PlayerListCallback>(this, "RecordList", 2);
}

ServerTimeCallback* ResponseRecorder::TimeCallback()
{
    return DelegateTo<ServerTimeCallback>(this, "RecordTime", 2);
}

::PictureCallback* ResponseRecorder::PictureCallback()
{
    return DelegateTo<::PictureCallback>(this, "RecordPicture", 1);
}

AccountRequestCallback* ResponseRecorder::AccountCallback()
{
    return DelegateTo<AccountRequestCallback>(this, "RecordAccount", 2);
}

void ResponseRecorder::RecordAccount(AccountRequestResult result, corvane::Object* value)
{
    const std::string text = value != nullptr ? NodeMapper::ToNode(value)->ToText()->ToUtf8() : "null";
    accountResults->Add(corvane::String::New((std::to_string(static_cast<int32_t>(result)) + " " + text).c_str()));
    if (raiseInAccountCallback)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "the caller's callback failed");
}

void ResponseRecorder::RecordPicture(KestrumEngine::Texture2D* picture)
{
    pictures->Add(picture);
}

void ResponseRecorder::Record(BackendResponse* response)
{
    responses->Add(response);
}

void ResponseRecorder::RecordList(PlayerListGroup* group, BackendResponse* response)
{
    groups->Add(group);
    responses->Add(response);
}

void ResponseRecorder::RecordTime(bool success, System::DateTime time)
{
    times->Add(corvane::String::New(((success ? "true " : "false ") + time.Format("yyyy-MM-ddTHH:mm:ss")).c_str()));
}

RecordingTransport* RecordingTransport::New()
{
    auto* made = static_cast<RecordingTransport*>(corvane::NewObject(corvane::ClassOf<RecordingTransport>()));
    made->urls = System::Collections::Generic::List<corvane::String*>::New();
    made->headers = System::Collections::Generic::List<BackendHeaders*>::New();
    made->fields = System::Collections::Generic::List<BackendFields*>::New();
    made->callbacks = System::Collections::Generic::List<BackendResponseCallback*>::New();
    made->records = System::Collections::Generic::List<RequestRecord*>::New();
    return made;
}

KestrumEngine::Coroutine* RecordingTransport::Get(corvane::String* url, BackendHeaders* sent,
                                                  BackendResponseCallback* callback)
{
    return PostForm(url, nullptr, sent, callback);
}

KestrumEngine::Coroutine* RecordingTransport::PostForm(corvane::String* url, BackendFields* form, BackendHeaders* sent,
                                                       BackendResponseCallback* callback)
{
    urls->Add(url);
    headers->Add(sent);
    fields->Add(form);
    callbacks->Add(callback);
    records->Add(RequestRecord::New(url, nullptr, sent, callback));
    return nullptr;
}

corvane::Object* RecordingTransport::RetryLater(BackendResponseCallback*, RequestRecord*)
{
    ++retriesAsked;
    return NothingToDo();
}

std::string RecordingTransport::UrlAt(int32_t index)
{
    return urls->get_Item(index)->ToUtf8();
}

std::string RecordingTransport::FieldAt(int32_t index, const char* name)
{
    BackendFields* form = fields->get_Item(index);
    corvane::Object* value = nullptr;
    if (form == nullptr || !form->TryGetValue(corvane::String::New(name), &value))
        return "<none>";
    return value != nullptr ? static_cast<corvane::String*>(value)->ToUtf8() : "";
}

std::string RecordingTransport::HeaderAt(int32_t index, const char* name)
{
    corvane::String* value = nullptr;
    if (!headers->get_Item(index)->TryGetValue(corvane::String::New(name), &value))
        return "<none>";
    return value != nullptr ? value->ToUtf8() : "<null>";
}

void RecordingTransport::Answer(int32_t index, int32_t status, const std::string& body, const std::string& error)
{
    corvane::String* url = urls->get_Item(index);
    corvane::String* errorText = error.empty() ? nullptr : corvane::String::New(error.c_str());
    BackendClient::LogCompletion(url, errorText, records->get_Item(index));
    BackendClient::Dispatch(url, status, corvane::String::New(body.c_str()), errorText, BackendHeaders::New(),
                            callbacks->get_Item(index), records->get_Item(index));
}

void RecordingTransport::AnswerWithHeaders(int32_t index, int32_t status, const std::string& body,
                                           BackendHeaders* answerHeaders)
{
    corvane::String* url = urls->get_Item(index);
    BackendClient::LogCompletion(url, nullptr, records->get_Item(index));
    BackendClient::Dispatch(url, status, corvane::String::New(body.c_str()), nullptr, answerHeaders,
                            callbacks->get_Item(index), records->get_Item(index));
}

void BackendTest::SetUp()
{
    GameFixture::SetUp();
    s_Reachability = 2;
    s_EngineReachability = corvane::LookupInternalCall(kReachabilityCall);
    corvane::ScriptRuntimeAddInternalCall(kReachabilityCall, reinterpret_cast<const void*>(&TestReachability));
    KestrumEngine::ForgetBoundInternalCalls();
    m_Settings = KestrumEngine::GameObject::New(corvane::String::New("Settings"))->AddComponent<AppSettings>();
    m_Settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    m_Settings->data->backendBaseAddress = corvane::String::New(kBaseAddress);
    m_Settings->data->backendApplicationId = corvane::String::New("app-7");
    m_Settings->data->backendSigningValue = corvane::String::New("shared-signing-value");
    AppSettings::s_Instance = m_Settings;
    AccountRecord::ResetForNewSession();
    m_Transport = RecordingTransport::New();
    BackendClient::set_Transport(m_Transport);
    BackendClient::SessionError = nullptr;
    BackendSessionState::Account = nullptr;
    BackendSessionState::groups = nullptr;
    BackendSessionState::Reset();
    SocialLogin::accessToken = nullptr;
    PictureDownloads::Reset();
    ServerClock::Reset();
    ServerClock::Synced = nullptr;
}

void BackendTest::TearDown()
{
    ServerClock::Reset();
    ServerClock::Synced = nullptr;
    BackendClient::set_Transport(nullptr);
    BackendClient::SessionError = nullptr;
    AccountRecord::ResetForNewSession();
    AppSettings::s_Instance = nullptr;
    KestrumEngine::Object::DestroyImmediate(m_Settings->get_gameObject());
    corvane::ScriptRuntimeAddInternalCall(kReachabilityCall, s_EngineReachability);
    KestrumEngine::ForgetBoundInternalCalls();
    GameFixture::TearDown();
}

BackendHeaders* BackendTest::Authorization(const char* value)
{
    auto* headers = BackendHeaders::New();
    headers->Add(corvane::String::New(BackendProtocol::kAuthorizationHeader), corvane::String::New(value));
    return headers;
}

corvane::String* BackendTest::Text(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}
}

CORVANE_DEFINE_CLASS(BackendFixtures::ResponseRecorder, BackendFixtures::BackendTestsAssembly, "Tests",
                     "ResponseRecorder", corvane::kClassPublic, CORVANE_FIELD(responses, corvane::kFieldPrivate),
                     CORVANE_FIELD(groups, corvane::kFieldPrivate), CORVANE_FIELD(times, corvane::kFieldPrivate),
                     CORVANE_FIELD(pictures, corvane::kFieldPrivate), CORVANE_METHOD(RecordPicture),
                     CORVANE_FIELD(accountResults, corvane::kFieldPrivate), CORVANE_METHOD(RecordAccount),
                     CORVANE_METHOD(Record), CORVANE_METHOD(RecordList), CORVANE_METHOD(RecordTime))
CORVANE_DEFINE_CLASS(BackendFixtures::RecordingTransport, BackendFixtures::BackendTestsAssembly, "Tests",
                     "RecordingTransport", corvane::kClassPublic, CORVANE_FIELD(urls, corvane::kFieldPrivate),
                     CORVANE_FIELD(headers, corvane::kFieldPrivate), CORVANE_FIELD(fields, corvane::kFieldPrivate),
                     CORVANE_FIELD(callbacks, corvane::kFieldPrivate), CORVANE_FIELD(records, corvane::kFieldPrivate))
