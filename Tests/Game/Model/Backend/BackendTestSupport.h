#pragma once

#include "Game/Model/Backend/AccountRequest.h"
#include "Game/Model/Backend/BackendTransport.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Support/GameFixture.h"

#include <cstdint>
#include <string>

class AppSettings;
class PlayerListGroup;
class PlayerListCallback;
class PictureCallback;
class ServerTimeCallback;
namespace KestrumEngine
{
class Texture2D;
}

namespace BackendFixtures
{
corvane::Assembly& BackendTestsAssembly();

// Keeps every response handed to its callback, in order.
class ResponseRecorder : public corvane::Object
{
    CORVANE_CLASS(ResponseRecorder, corvane::Object)

    static ResponseRecorder* New();
    BackendResponseCallback* Callback();
    PlayerListCallback* ListCallback();
    ServerTimeCallback* TimeCallback();
    ::PictureCallback* PictureCallback();
    AccountRequestCallback* AccountCallback();
    void Record(BackendResponse* response);
    void RecordList(PlayerListGroup* group, BackendResponse* response);
    void RecordTime(bool success, System::DateTime time);
    void RecordPicture(KestrumEngine::Texture2D* picture);
    // "<code> <value's JSON text>"; a callback told to raise raises after noting.
    void RecordAccount(AccountRequestResult result, corvane::Object* value);

    int32_t Count() { return responses->get_Count(); }
    BackendResponse* At(int32_t index) { return responses->get_Item(index); }

    System::Collections::Generic::List<BackendResponse*>* responses = nullptr;
    System::Collections::Generic::List<PlayerListGroup*>* groups = nullptr;
    System::Collections::Generic::List<corvane::String*>* times = nullptr;
    System::Collections::Generic::List<corvane::Object*>* pictures = nullptr;
    System::Collections::Generic::List<corvane::String*>* accountResults = nullptr;
    bool raiseInAccountCallback = false;
};

// A transport that only notes what it is asked to send; a test answers through Answer.
class RecordingTransport : public IBackendTransport
{
    CORVANE_CLASS(RecordingTransport, IBackendTransport)

    static RecordingTransport* New();
    KestrumEngine::Coroutine* Get(corvane::String* url, BackendHeaders* headers,
                                  BackendResponseCallback* callback) override;
    KestrumEngine::Coroutine* PostForm(corvane::String* url, BackendFields* fields, BackendHeaders* headers,
                                       BackendResponseCallback* callback) override;
    corvane::Object* RetryLater(BackendResponseCallback* callback, RequestRecord* record) override;

    int32_t Count() { return urls->get_Count(); }
    std::string UrlAt(int32_t index);
    // The field's text of the sending (empty when it had no such field), or "<none>".
    std::string FieldAt(int32_t index, const char* name);
    std::string HeaderAt(int32_t index, const char* name);
    // Ends the sending as the HTTP transport would: completion logged, response dispatched.
    void Answer(int32_t index, int32_t status, const std::string& body, const std::string& error = "");
    // The same with the answer's headers (name, value pairs).
    void AnswerWithHeaders(int32_t index, int32_t status, const std::string& body, BackendHeaders* answerHeaders);

    System::Collections::Generic::List<corvane::String*>* urls = nullptr;
    System::Collections::Generic::List<BackendHeaders*>* headers = nullptr;
    System::Collections::Generic::List<BackendFields*>* fields = nullptr;
    System::Collections::Generic::List<BackendResponseCallback*>* callbacks = nullptr;
    System::Collections::Generic::List<RequestRecord*>* records = nullptr;
    int32_t retriesAsked = 0;
};

// The game fixture with an endpoint record (base address kBaseAddress), a fresh account record,
// session state and server clock, the recording transport installed and the reachability of the
// network set by the test (reachable at first).
class BackendTest : public kestrum::test::GameFixture
{
public:
    // What the engine answers for the network's reachability (0: not reachable).
    static inline int32_t s_Reachability = 2;

protected:
    void SetUp() override;
    void TearDown() override;

    // Headers holding only the authorisation header with the value.
    static BackendHeaders* Authorization(const char* value);
    static corvane::String* Text(const std::string& text);

    static constexpr char kBaseAddress[] = "http://backend.test";
    RecordingTransport* m_Transport = nullptr;
    AppSettings* m_Settings = nullptr;
};
}
