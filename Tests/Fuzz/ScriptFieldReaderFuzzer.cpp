// The binary readers of script fields, from any bytes: one instance of a class holding a field of
// every form (numbers, a byte-backed bool, strings, value records, a matrix, a reference, arrays,
// a list, a nested class and an array of them) read through this machine's reader or the reader
// of the other byte order. Whatever the bytes, strings, arrays and lists are never left null.
//
// Input: an options byte (bit 0: the byte-swapping reader), then the data.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/BinaryStreamFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Object.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ScriptFieldPass.h"
#include "Tests/Support/TransferTestSupport.h"

using kestrum::fuzz::Bytes;

namespace ScriptFieldFuzz
{
// StartScriptFields adds this same file name to the script manager's list, so the two strings must
// stay equal.
CORVANE_ASSEMBLY(FuzzAssembly, "ScriptFieldFuzz.dll")

class Part : public corvane::Object
{
    CORVANE_CLASS(Part, corvane::Object)
    int32_t level = 0;
    corvane::String* tag = nullptr;
};

// A field added here also needs an entry in the class definition below and, if it must not be null
// after a read, a place in the final check of the fuzz target.
class Everything : public corvane::Object
{
    CORVANE_CLASS(Everything, corvane::Object)
    bool flag = false;
    int16_t small = 0;
    int64_t wide = 0;
    double ratio = 0;
    corvane::String* text = nullptr;
    KestrumEngine::Vector3 position = {};
    KestrumEngine::Matrix4x4 matrix = {};
    // May still be null after a read, as may the nested part below; the check at the end leaves
    // both out.
    KestrumEngine::Object* target = nullptr;
    corvane::Array<uint8_t>* bytes = nullptr;
    corvane::Array<corvane::String*>* texts = nullptr;
    corvane::Array<KestrumEngine::Vector3>* points = nullptr;
    System::Collections::Generic::List<int32_t>* numbers = nullptr;
    Part* part = nullptr;
    corvane::Array<Part*>* parts = nullptr;
};
}

using namespace corvane;
using ScriptFieldFuzz::Everything;
using ScriptFieldFuzz::FuzzAssembly;
using ScriptFieldFuzz::Part;

// Part is marked serializable because it is stored as a field of another class. Everything goes
// without the mark, as it is only the outermost instance handed to a pass.
CORVANE_DEFINE_CLASS(Part, FuzzAssembly, "FieldFuzz", "Part", kClassPublic | kClassSerializable,
                     CORVANE_FIELD(level, kFieldPublic), CORVANE_FIELD(tag, kFieldPublic))
CORVANE_DEFINE_CLASS(Everything, FuzzAssembly, "FieldFuzz", "Everything", kClassPublic,
                     CORVANE_FIELD(flag, kFieldPublic), CORVANE_FIELD(small, kFieldPublic),
                     CORVANE_FIELD(wide, kFieldPublic), CORVANE_FIELD(ratio, kFieldPublic),
                     CORVANE_FIELD(text, kFieldPublic), CORVANE_FIELD(position, kFieldPublic),
                     CORVANE_FIELD(matrix, kFieldPublic), CORVANE_FIELD(target, kFieldPublic),
                     CORVANE_FIELD(bytes, kFieldPublic), CORVANE_FIELD(texts, kFieldPublic),
                     CORVANE_FIELD(points, kFieldPublic), CORVANE_FIELD(numbers, kFieldPublic),
                     CORVANE_FIELD(part, kFieldPublic), CORVANE_FIELD(parts, kFieldPublic))

namespace
{
constexpr uint8_t kSwapped = 1;

template<uint16_t kKind>
using FieldPass = kestrum::test::ScriptFieldPass<kKind>;

// The runtime, the script manager with the engine's and this target's assemblies, and the
// binary field commands: once per process.
void StartScriptFields()
{
    // The initializer of a function-local static runs once, on the first call, so later inputs
    // skip the whole setup. The returned value only gives the static something to hold.
    static const bool started = [] {
        kestrum::test::EnsureCorvaneStarted();
        kestrum::test::EnsureObjectModelStarted();
        auto* manager = static_cast<CorvaneManager*>(
            ClassRegistry::Produce(CorvaneManager::kClassID, 0, MemoryLabel::ScriptManager, kCreateObjectDefault));
        // Both names have to be in the list before AwakeFromLoad is called on the manager, and the
        // runtime and object model have to be started before the manager is produced.
        manager->GetAssemblyNames().emplace_back("KestrumEngine.dll");
        manager->GetAssemblyNames().emplace_back("ScriptFieldFuzz.dll");
        manager->AwakeFromLoad(0);
        InstallScriptFieldCommandListBuilder();
        RegisterBinaryStreamFieldCommands();
        return true;
    }();
    (void)started;
}

// Makes a new instance on each call, so no field value carries over from one input to the next.
// The script runtime must have been started first.
Everything* NewEverything()
{
    return static_cast<Everything*>(ScriptingObjectNew(&Everything::CorvaneStaticClass()));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    StartScriptFields();
    const uint8_t options = data[0];
    // Empty when the input is just the options byte; the null checks below apply to that case as
    // well.
    const Bytes bytes(data + 1, data + size);
    Everything* read = NewEverything();
    // Both passes wrap the same instance, but only one is run. The kind given to the pass has to
    // agree with the reader type it is run with.
    FieldPass<kTransferStreamedReader> plain{read};
    FieldPass<kTransferSwappedStreamedReader> swapped{read};
    if ((options & kSwapped) != 0)
        kestrum::test::ReadStreamed<SwappedStreamedReader>(swapped, bytes);
    else
        kestrum::test::ReadStreamed<StreamedReader>(plain, bytes);
    kestrum::fuzz::Require(read->text != nullptr && read->bytes != nullptr && read->texts != nullptr &&
                           read->points != nullptr && read->numbers != nullptr && read->parts != nullptr);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // Needed here too, since seeds may be written without any input having run.
    StartScriptFields();
    Everything* filled = NewEverything();
    filled->small = -3;
    // Eight different bytes, so a change of byte order shows: swapped, it reads as
    // 0x0807060504030201.
    filled->wide = 0x0102030405060708;
    filled->ratio = 0.25;
    filled->text = String::New("seed");
    filled->position = {1.0f, 2.0f, 3.0f};
    filled->matrix.m01 = 5.0f;
    filled->bytes = Array<uint8_t>::New(5);
    // Only the first element gets a string. The second, both elements of the parts array, the list
    // and the single part are not set here, so the writer meets unfilled references too.
    filled->texts = Array<String*>::New(2);
    (*filled->texts)[0] = String::New("a");
    filled->points = Array<KestrumEngine::Vector3>::New(2);
    filled->parts = Array<Part*>::New(2);
    FieldPass<kTransferStreamedWriter> writing{filled};
    const Bytes data = kestrum::test::WriteStreamed(writing);
    // The data is the same for both seeds and not swapped for the second. The swapping reader
    // therefore sees other numbers: a 32-bit 5 becomes 0x05000000, which is 83886080, so large
    // counts are tried from the start.
    for (uint8_t options : {uint8_t{0}, kSwapped})
    {
        Bytes input = {options};
        input.insert(input.end(), data.begin(), data.end());
        seeds.Add(options == 0 ? "everything" : "everything-swapped", input);
    }
    // Nothing is filled in, so the writer starts from the null pointers and zeros of the
    // declarations.
    FieldPass<kTransferStreamedWriter> empty{NewEverything()};
    Bytes input = {0};
    const Bytes emptyData = kestrum::test::WriteStreamed(empty);
    input.insert(input.end(), emptyData.begin(), emptyData.end());
    seeds.Add("empty", input);
}
