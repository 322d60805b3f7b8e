#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Logging/LogOutput.h"

#include <string>
#include <vector>

namespace KestrumEngine
{
class Logger;
}
class Product;

namespace kestrum::test
{
// The game's side of purchasing in tests: notes each call as a line ("ready", "setup failed 1",
// "purchase <id> <transaction id>", "failed <id> 2") and answers purchases with the handling the
// test sets. It keeps the control and the extensions it is handed.
class PurchaseListenerRecorder : public corvane::Object, public IPurchaseListener
{
    CORVANE_CLASS(PurchaseListenerRecorder, corvane::Object)

public:
    static PurchaseListenerRecorder* New();

    void OnSetupFailed(SetupFailureKind kind) override;
    PurchaseHandling HandlePurchase(PurchaseEvent* event) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) override;
    void OnReady(IPurchaseControl* control, IExtensionSource* extensions) override;

    // The calls since the last Take.
    std::vector<std::string> Take();
    IPurchaseControl* Control() { return dynamic_cast<IPurchaseControl*>(m_Control); }
    // Adds a line of another party, so a test sees the order of both.
    void Note(const std::string& line);

    PurchaseHandling m_Answer = PurchaseHandling::Complete;
    corvane::Object* m_Control = nullptr;
    corvane::Object* m_Extensions = nullptr;
    Product* m_LastPurchase = nullptr;
    System::Collections::Generic::List<corvane::String*>* m_Calls = nullptr;
};

// A script logger whose entries the test reads back as "<type>|<text>" (exceptions
// "exception|<class>: <message>").
class PurchaseLogRecorder : public corvane::Object
{
    CORVANE_CLASS(PurchaseLogRecorder, corvane::Object)

public:
    // A logger over a new recorder.
    static KestrumEngine::Logger* NewLogger(PurchaseLogRecorder** recorder);

    void LogFormat(KestrumEngine::LogType type, KestrumEngine::Object* context, corvane::String* format,
                   corvane::Array<corvane::Object*>* arguments);
    void LogException(System::Exception* exception, KestrumEngine::Object* context);

    std::vector<std::string> Take();
    // Whether any entry so far holds the fragment.
    bool Holds(const std::string& fragment);

    System::Collections::Generic::List<corvane::String*>* m_Entries = nullptr;
};
}
