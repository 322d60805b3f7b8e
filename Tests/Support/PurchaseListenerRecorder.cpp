/*
 * Two recorders turn calls into lines of text: one stands for the game's purchase listener, the
 * other takes the output of a script logger. Both keep their lines in a script list and hand them
 * over through TakeLines, which empties the list, so each Take gives only what came since the one
 * before. Create them through New and NewLogger: these attach the list, which the recording
 * methods use without a null check.
 */
#include "Tests/Support/PurchaseListenerRecorder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Logger.h"

namespace kestrum::test
{
namespace
{
// A null string becomes "(null)", so a missing id or message shows up in the recorded line.
std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

std::vector<std::string> TakeLines(System::Collections::Generic::List<corvane::String*>* lines)
{
    std::vector<std::string> taken;
    // The lines are copied into std::string before the list is cleared, so the result no longer
    // depends on the script strings.
    for (corvane::String* line : *lines)
        taken.push_back(line->ToUtf8());
    lines->Clear();
    return taken;
}

void Add(System::Collections::Generic::List<corvane::String*>* lines, const std::string& line)
{
    lines->Add(corvane::String::New(line.data(), line.size()));
}
}

PurchaseListenerRecorder* PurchaseListenerRecorder::New()
{
    auto* made =
        static_cast<PurchaseListenerRecorder*>(corvane::NewObject(corvane::ClassOf<PurchaseListenerRecorder>()));
    made->m_Calls = System::Collections::Generic::List<corvane::String*>::New();
    return made;
}

void PurchaseListenerRecorder::Note(const std::string& line)
{
    // Listener calls and notes from the test share this one list, which is what keeps their
    // relative order.
    Add(m_Calls, line);
}

void PurchaseListenerRecorder::OnSetupFailed(SetupFailureKind kind)
{
    Note("setup failed " + std::to_string(static_cast<int>(kind)));
}

PurchaseHandling PurchaseListenerRecorder::HandlePurchase(PurchaseEvent* event)
{
    // Kept besides the text line, so a test can examine the product itself later.
    m_LastPurchase = event->get_purchasedProduct();
    Note("purchase " + TextOf(m_LastPurchase->get_Id()) + " " + TextOf(m_LastPurchase->get_transactionId()));
    // The answer stays the same for each purchase until the test changes m_Answer.
    return m_Answer;
}

void PurchaseListenerRecorder::OnPurchaseFailed(Product* product, PurchaseFailureKind kind)
{
    // The kind is written as its enum number, so expected lines depend on the enum's values.
    Note("failed " + TextOf(product->get_Id()) + " " + std::to_string(static_cast<int>(kind)));
}

void PurchaseListenerRecorder::OnReady(IPurchaseControl* control, IExtensionSource* extensions)
{
    // The fields hold corvane objects, so each interface is stored as the object that owns it;
    // Control casts back to the interface.
    m_Control = OwnerOf(control);
    m_Extensions = OwnerOf(extensions);
    Note("ready");
}

std::vector<std::string> PurchaseListenerRecorder::Take()
{
    return TakeLines(m_Calls);
}

// Gives back two linked objects: the logger as the result, and through the parameter the recorder
// that receives its output. The parameter must not be null.
KestrumEngine::Logger* PurchaseLogRecorder::NewLogger(PurchaseLogRecorder** recorder)
{
    *recorder = static_cast<PurchaseLogRecorder*>(corvane::NewObject(corvane::ClassOf<PurchaseLogRecorder>()));
    (*recorder)->m_Entries = System::Collections::Generic::List<corvane::String*>::New();
    return KestrumEngine::Logger::New(*recorder);
}

void PurchaseLogRecorder::LogFormat(KestrumEngine::LogType type, KestrumEngine::Object*, corvane::String* format,
                                    corvane::Array<corvane::Object*>* arguments)
{
    // The arguments are filled in first, so a test compares finished text: type number 3, format
    // "{0} left" and argument 2 give "3|2 left". The context object is not recorded.
    Add(m_Entries, std::to_string(static_cast<int>(type)) + "|" + corvane::String::Format(format, arguments)->ToUtf8());
}

void PurchaseLogRecorder::LogException(System::Exception* exception, KestrumEngine::Object*)
{
    Add(m_Entries,
        std::string("exception|") + exception->GetClass().GetName() + ": " + TextOf(exception->get_Message()));
}

std::vector<std::string> PurchaseLogRecorder::Take()
{
    return TakeLines(m_Entries);
}

// Leaves the entries in place, unlike Take; entries already taken are no longer found. The match
// is case-sensitive.
bool PurchaseLogRecorder::Holds(const std::string& fragment)
{
    for (corvane::String* entry : *m_Entries)
    {
        if (entry->ToUtf8().find(fragment) != std::string::npos)
            return true;
    }
    return false;
}
}

// The log recorder derives in C++ from corvane::Object alone, so its ILogOutput interface and the
// two methods behind it are declared in its definition here. The listener has its interface by C++
// inheritance.
CORVANE_DEFINE_CLASS(kestrum::test::PurchaseListenerRecorder, GameAssembly, "Tests", "PurchaseListenerRecorder",
                     corvane::kClassPublic, CORVANE_FIELD(m_Answer, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Control, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Extensions, corvane::kFieldPublic),
                     CORVANE_FIELD(m_LastPurchase, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Calls, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(kestrum::test::PurchaseLogRecorder, GameAssembly, "Tests", "PurchaseLogRecorder",
                     corvane::kClassPublic, corvane::Implements<KestrumEngine::ILogOutput>(), CORVANE_METHOD(LogFormat),
                     CORVANE_METHOD(LogException), CORVANE_FIELD(m_Entries, corvane::kFieldPublic))
