/*
 * Keeps the table of engine classes and answers lookups by ID, name and ancestry. Declarations
 * come first and store callbacks by class ID; Initialize then runs the registration functions,
 * which add the records, and turns the base chains into a bit matrix that makes an ancestry test a
 * single bit read. Produce uses a record's factory to create an object and gives it an instance
 * ID. The later callback passes walk the same declaration table, which the clean-up pass frees.
 */
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>
#include <functional>
#include <map>

namespace
{
// One bit for each pair of classes, rounded up to whole words: 327 * 327 = 106929 bits take 3342
// words.
constexpr size_t kDerivationMatrixWordCount =
    (static_cast<size_t>(ClassRegistry::kClassCount) * ClassRegistry::kClassCount + 31) / 32;
constexpr size_t kRegisteredClassWordCount = (ClassRegistry::kClassCount + 31) / 32;

// Orders names by their text rather than their address, so a lookup works with any pointer to an
// equal string. Null must not reach it, which is why both users of the name map test for null
// first.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};
}

// The registration records, the name map and the two bit sets. Created at the runtime
// initialisation before the instance-ID map and destroyed after it.
struct ClassRegistryData
{
    typedef std::map<int32_t, ClassRegistry::ClassRecord, std::less<int32_t>,
                     stl_allocator<std::pair<const int32_t, ClassRegistry::ClassRecord>, MemoryLabel::Permanent>>
        ClassMap;
    typedef std::map<const char*, int32_t, CStringLess,
                     stl_allocator<std::pair<const char* const, int32_t>, MemoryLabel::Permanent>>
        NameMap;

    // IsDerivedFrom reads the matrix through this static pointer; clearing it makes later calls
    // return false instead of reading freed words.
    ~ClassRegistryData() { ClassRegistry::s_DerivationMatrix = nullptr; }

    // Owns the records. Both byID and the base pointers inside records point into its nodes, so an
    // entry must not be erased while those are in use.
    ClassMap classes;
    // The records of the class-ID space by ID (map nodes never move): a lookup per produced
    // object is one load.
    const ClassRegistry::ClassRecord* byID[ClassRegistry::kClassCount] = {};
    NameMap names;
    dynamic_array<uint32_t> registeredClasses{MemoryLabel::BaseObject};
    dynamic_array<uint32_t> derivationMatrix{MemoryLabel::BaseObject};
};

namespace
{
RuntimeStatic<ClassRegistryData> s_Data(MemoryLabel::BaseObject, 16, "ClassRegistry", "ObjectModel",
                                        kRuntimeStaticCreateOnInitialize, 0);

// Indexed by class ID; created by the first declaration and freed by the clean-up callbacks pass.
dynamic_array<ClassRegistry::ClassDeclaration>* s_Declarations = nullptr;

// Bit 70 is bit 6 of word 2. IsDerivedFrom decodes the matrix with the same layout, so the two
// must change together.
void SetBit(dynamic_array<uint32_t>& bits, size_t bit)
{
    bits[bit >> 5] |= 1u << (bit & 31);
}

void ZeroFill(dynamic_array<uint32_t>& bits, size_t wordCount)
{
    bits.resize_uninitialized(wordCount);
    memset(bits.data(), 0, wordCount * sizeof(uint32_t));
}

// Calls the chosen callback of every declaration in ascending class-ID order; the table may grow
// while the callbacks run.
void CallDeclaredCallbacks(ClassCallbackFunction ClassRegistry::ClassDeclaration::*callback)
{
    if (s_Declarations == nullptr)
        return;
    for (size_t classID = 0; classID < s_Declarations->size(); ++classID)
    {
        // Copied out before the call, since a callback that declares a class can make the table
        // reallocate.
        const ClassCallbackFunction function = (*s_Declarations)[classID].*callback;
        if (function != nullptr)
            function();
    }
}
}

// Null until Initialize has filled the matrix.
const uint32_t* ClassRegistry::s_DerivationMatrix = nullptr;

Object* ProduceAbstractClass(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

void ClassRegistry::DeclareClass(int32_t classID, RegisterClassFunction registerClass,
                                 ClassCallbackFunction postInitialize, ClassCallbackFunction graphicsInitialize,
                                 ClassCallbackFunction cleanup)
{
    // The ID is used as an index into the table, so a negative one has no place in it.
    if (classID < 0)
    {
        LogAtF(kLogModeInternalError, "", 0, "ClassID: %d cannot be declared.", classID);
        return;
    }
    if (s_Declarations == nullptr)
        s_Declarations = KS_NEW(dynamic_array<ClassDeclaration>, MemoryLabel::BaseObject)(MemoryLabel::Permanent);
    const size_t index = static_cast<size_t>(classID);
    if (s_Declarations->size() <= index)
    {
        const size_t oldSize = s_Declarations->size();
        s_Declarations->resize_uninitialized(index + 1);
        // The resize leaves new entries uninitialised, and the passes call whatever is not null.
        // Declaring ID 7 in a table of 3 clears entries 3 to 7, so the skipped IDs count as
        // undeclared.
        memset(s_Declarations->data() + oldSize, 0, (index + 1 - oldSize) * sizeof(ClassDeclaration));
    }
    ClassDeclaration& entry = (*s_Declarations)[index];
    // An ID counts as taken when at least one callback is set; a declaration with four nulls looks
    // the same as none.
    if (entry.registerClass != nullptr || entry.postInitialize != nullptr || entry.graphicsInitialize != nullptr ||
        entry.cleanup != nullptr)
    {
        LogAtF(kLogModeInternalError, "", 0, "ClassID: %d is already registered. ClassID's have to be unique", classID);
    }
    entry = ClassDeclaration{registerClass, postInitialize, graphicsInitialize, cleanup};
}

// The first registration of an ID wins, unlike DeclareClass, where the last one does. The name is
// kept as a pointer in the record and as a map key, so its text must outlive the registry.
void ClassRegistry::RegisterClass(int32_t classID, int32_t baseClassID, const char* name, int32_t instanceSize,
                                  ObjectFactoryFunction factory, bool isAbstract)
{
    ClassRegistryData* data = s_Data.Create();
    if (data->classes.find(classID) != data->classes.end())
        return;
    // The base has to be registered before the derived class. Otherwise this stays null, is not
    // filled in later, and the class loses its ancestors in the matrix.
    const ClassRecord* base = baseClassID >= 0 ? FindClass(baseClassID) : nullptr;
    const auto added =
        data->classes.emplace(classID, ClassRecord{base, factory, classID, name, instanceSize, isAbstract});
    if (classID >= 0 && classID < kClassCount)
        data->byID[classID] = &added.first->second;
    // If two classes share a name, the one registered last is found by it.
    if (name != nullptr)
        data->names[name] = classID;
}

const ClassRegistry::ClassRecord* ClassRegistry::FindClass(int32_t classID)
{
    const ClassRegistryData* data = s_Data.Get();
    if (data == nullptr)
        return nullptr;
    // Within the class-ID space the array is complete, so a null there means unregistered and the
    // map need not be searched.
    if (classID >= 0 && classID < kClassCount)
        return data->byID[classID];
    const auto found = data->classes.find(classID);
    return found != data->classes.end() ? &found->second : nullptr;
}

void ClassRegistry::Initialize()
{
    if (s_Declarations != nullptr)
    {
        // A registration function may declare more classes: the bound is read again every time.
        for (size_t classID = 0; classID < s_Declarations->size(); ++classID)
        {
            // The pointer is copied because the call may grow the table. A class declared during
            // the loop is reached by this pass only if its ID is above the current one.
            const RegisterClassFunction registerClass = (*s_Declarations)[classID].registerClass;
            if (registerClass != nullptr)
                registerClass();
        }
    }

    // The bits are built after all registration functions have run, so the base chains are
    // complete. A class registered later is missing from the matrix until this runs again.
    ClassRegistryData* data = s_Data.Create();
    ZeroFill(data->derivationMatrix, kDerivationMatrixWordCount);
    ZeroFill(data->registeredClasses, kRegisteredClassWordCount);
    for (int32_t classID = 0; classID < kClassCount; ++classID)
    {
        const ClassRecord* record = FindClass(classID);
        if (record == nullptr)
            continue;
        SetBit(data->registeredClasses, static_cast<size_t>(classID));
        // Every record on the base chain is registered: the class derives from each of them.
        for (const ClassRecord* ancestor = record; ancestor != nullptr; ancestor = ancestor->base)
        {
            // The row is the class and the column its ancestor. For class 4 with base 2 this sets
            // bit 4 * 327 + 4 = 1312 for itself and 4 * 327 + 2 = 1310 for the base, the latter
            // being bit 30 of word 40.
            if (ancestor->classID >= 0 && ancestor->classID < kClassCount)
                SetBit(data->derivationMatrix, static_cast<size_t>(classID * kClassCount + ancestor->classID));
        }
    }
    // Published once the matrix is full. It points into the array's own storage, so the array must
    // not be resized afterwards without setting it again.
    s_DerivationMatrix = data->derivationMatrix.data();
}

void ClassRegistry::CallPostInitializeCallbacks()
{
    CallDeclaredCallbacks(&ClassDeclaration::postInitialize);
}

void ClassRegistry::CallGraphicsInitializeCallbacks()
{
    CallDeclaredCallbacks(&ClassDeclaration::graphicsInitialize);
}

void ClassRegistry::CallCleanupCallbacks()
{
    CallDeclaredCallbacks(&ClassDeclaration::cleanup);
    // Freed after the callbacks, which are read from it, and with the label it was allocated with.
    // The null below turns further passes into no-ops.
    KS_DELETE(s_Declarations, MemoryLabel::BaseObject);
    s_Declarations = nullptr;
}

Object* ClassRegistry::Produce(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClass(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    // An abstract class has a factory too, but one that returns null, so the result is tested
    // before the object is used.
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        // The ID must be on the object before it is registered, as both calls below take nothing
        // but the object.
        object->SetInstanceID(instanceID);
        object->SetClassIDFromDynamicType();
        if (mode == kCreateObjectDefault)
            Object::RegisterInstanceID(object);
        else if (mode == kCreateObjectDefaultNoLock)
            Object::RegisterLoadedInstance(object);
        // Objects created for a load are registered when they are integrated.
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        object->SetInstanceID(AllocateRuntimeInstanceID());
        Object::RegisterLoadedInstance(object);
    }
    else
    {
        Object::RegisterWithNewInstanceID(object);
    }
    return object;
}

const char* ClassRegistry::ClassIDToName(int32_t classID)
{
    const ClassRecord* record = FindClass(classID);
    return record != nullptr && record->name != nullptr ? record->name : "";
}

int32_t ClassRegistry::NameToClassID(const char* name)
{
    const ClassRegistryData* data = s_Data.Get();
    // A null name is refused here because the map's comparison would pass it to strcmp.
    if (data == nullptr || name == nullptr)
        return -1;
    const auto found = data->names.find(name);
    return found != data->names.end() ? found->second : -1;
}

int32_t ClassRegistry::GetSuperClassID(int32_t classID)
{
    const ClassRecord* record = FindClass(classID);
    // The result 0 does not tell an unregistered class from one without a base.
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

void ClassRegistry::FindAllDerivedClasses(int32_t baseClassID, dynamic_array<int32_t>& result, DerivedClasses which)
{
    const ClassRegistryData* data = s_Data.Get();
    if (data == nullptr)
        return;
    // The map iterates in ascending ID order, which gives the result its order. Matches are
    // appended to what result already holds, and IsDerivedFrom is true for the base itself, so it
    // is listed unless it is abstract and only concrete classes are wanted.
    for (const auto& [classID, record] : data->classes)
    {
        if (IsDerivedFrom(classID, baseClassID) && !(which == DerivedClasses::kConcreteOnly && record.isAbstract))
            result.push_back(classID);
    }
}
