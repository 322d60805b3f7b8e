/*
 * Supplies stored objects, builds the files that hold them and sets up a persistent manager to
 * load them. WriteStoredFile turns entries into bytes, the scope writes these to its folder, and
 * Load goes from path and identifier to an instance ID and on to the object, whose Transfer reads
 * the fields. The awake list and the read hook are shared by the whole process, so each scope
 * resets them when it starts.
 */
#include "Tests/Support/PersistentManagerTestSupport.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <map>

namespace kestrum::test
{
// This code never resets the counter, so a test has to compare it with a value taken earlier.
std::atomic<int> StoredObject::s_Constructed{0};
std::function<void(StoredObject&)> StoredObject::s_OnRead;

StoredObject::StoredObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
    s_Constructed.fetch_add(1);
}

StoredObject::~StoredObject() = default;

void StoredObject::AwakeFromLoad(int32_t mode)
{
    // Recorded before onAwake runs, so the callback already finds its own entry; value 7 with mode
    // 3 gives "awake 7 3".
    StoredObjectAwakes().push_back("awake " + std::to_string(value) + " " + std::to_string(mode));
    if (onAwake)
        onAwake(*this);
}

void StoredObject::AwakeFromLoadThreaded()
{
    threadedAwakes.fetch_add(1);
}

// The one body serves every kind of transfer, so the field order here is the stored layout.
// WriteStoredFile appends the same fields by hand and must change along with it.
template<class TransferFunction>
void StoredObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(reference, "reference");
    transfer.Transfer(direct, "direct");
    // Decided at compile time, so writers and tree builders contain no call to the hook.
    if constexpr (TransferFunction::kIsReading)
    {
        if (s_OnRead)
            s_OnRead(*this);
    }
}

IMPLEMENT_OBJECT_TRANSFER(StoredObject)

namespace
{
// The IDs are template parameters because DeclareClass is given a plain function without
// arguments. StoredObjectOf adds no data members, so the size of StoredObject serves for each
// class.
template<int32_t ClassID, int32_t BaseClassID, bool Abstract = false>
void RegisterStoredClass()
{
    // Static, so the characters passed to the registry outlive this call. Each instantiation has
    // its own string, such as "StoredObject311".
    static const std::string name = "StoredObject" + std::to_string(ClassID);
    ClassRegistry::RegisterClass(ClassID, BaseClassID, name.c_str(), static_cast<int32_t>(sizeof(StoredObject)),
                                 Abstract ? &ProduceAbstractClass : &ProduceObjectOfClass<StoredObjectOf<ClassID>>,
                                 Abstract);
}

// Appends the low byte first whatever the byte order of the machine: 311 becomes 37 01 00 00 in
// hexadecimal. The cast to unsigned gives negative values well-defined bits, so -1 becomes four FF
// bytes.
void AppendInt32(Bytes& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

void AppendInt64(Bytes& bytes, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}
}

void EnsureStoredObjectClassesRegistered()
{
    static const bool registered = [] {
        EnsureObjectModelStarted();
        ClassRegistry::DeclareClass(kStoredAssetClassID, &RegisterStoredClass<kStoredAssetClassID, 18>, nullptr,
                                    nullptr, nullptr);
        ClassRegistry::DeclareClass(kStoredManagerClassID, &RegisterStoredClass<kStoredManagerClassID, 6>, nullptr,
                                    nullptr, nullptr);
        ClassRegistry::DeclareClass(kStoredComponentClassID, &RegisterStoredClass<kStoredComponentClassID, 2>, nullptr,
                                    nullptr, nullptr);
        ClassRegistry::DeclareClass(kStoredBehaviourClassID, &RegisterStoredClass<kStoredBehaviourClassID, 114>,
                                    nullptr, nullptr, nullptr);
        ClassRegistry::DeclareClass(kStoredTextureClassID, &RegisterStoredClass<kStoredTextureClassID, 28>, nullptr,
                                    nullptr, nullptr);
        ClassRegistry::DeclareClass(kStoredAbstractClassID, &RegisterStoredClass<kStoredAbstractClassID, 18, true>,
                                    nullptr, nullptr, nullptr);
        ClassRegistry::DeclareClass(
            kStoredUnbuiltClassID,
            [] { ClassRegistry::RegisterClass(kStoredUnbuiltClassID, 18, "StoredUnbuiltObject", 0, nullptr, false); },
            nullptr, nullptr, nullptr);
        // Starting the object model has already initialised the registry once; this second run
        // takes in the classes declared since then.
        ClassRegistry::Initialize();
        return true;
    }();
    (void)registered;
}

std::vector<std::string>& StoredObjectAwakes()
{
    static std::vector<std::string> awakes;
    return awakes;
}

Bytes StoredPreloadData(const std::vector<LocalSerializedObjectIdentifier>& assets,
                        const std::vector<std::string>& dependencies)
{
    Bytes bytes;
    // The length of an empty name, which has no characters and needs no padding.
    AppendInt32(bytes, 0);
    AppendInt32(bytes, static_cast<int32_t>(assets.size()));
    for (const LocalSerializedObjectIdentifier& asset : assets)
    {
        AppendInt32(bytes, asset.fileIndex);
        AppendInt64(bytes, asset.localIdentifier);
    }
    AppendInt32(bytes, static_cast<int32_t>(dependencies.size()));
    for (const std::string& name : dependencies)
    {
        AppendInt32(bytes, static_cast<int32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        // Pads each name to a multiple of four, counted from the start of the data. Everything
        // before the names is a multiple of four long, so a five-letter name gets three zero
        // bytes.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    return bytes;
}

// Type trees are off, so the file carries no description of its fields and the data must match
// what the classes read.
Bytes WriteStoredFile(const std::vector<StoredEntry>& entries, const std::vector<std::string>& externals)
{
    SerializedFileWriter writer(17);
    writer.SetTypeTreesEnabled(false);
    // One type per class, and per script for behaviours.
    std::map<std::pair<int32_t, int32_t>, int32_t> types;
    std::vector<std::pair<int32_t, int64_t>> scripts;
    for (const StoredEntry& entry : entries)
    {
        int32_t scriptIndex = -1;
        if (entry.script.localIdentifier != 0)
        {
            // The size before the addition is the new script's index, so the first script gets 0;
            // entries without a script keep -1.
            scriptIndex = static_cast<int32_t>(scripts.size());
            scripts.emplace_back(entry.script.fileIndex, entry.script.localIdentifier);
            writer.AddScriptType(entry.script.fileIndex, entry.script.localIdentifier);
        }
        // Two plain assets share the key (311, -1) and therefore one type, while a behaviour with
        // a script gets a type of its own.
        const auto key = std::make_pair(entry.classID, scriptIndex);
        if (types.find(key) == types.end())
        {
            SerializedFileType type;
            type.classID = entry.classID;
            type.scriptTypeIndex = static_cast<int16_t>(scriptIndex);
            types[key] = writer.AddType(type);
        }
        SerializedFileObject object;
        object.pathID = entry.localIdentifier;
        object.typeID = types[key];
        // Empty data means that the value and references are written, so an entry cannot ask for
        // an object of zero bytes.
        if (!entry.data.empty())
        {
            object.data = entry.data;
        }
        else
        {
            // Same order as StoredObject::Transfer: 4 bytes for the value and 12 for each
            // reference, 28 in all.
            AppendInt32(object.data, entry.value);
            AppendInt32(object.data, entry.reference.fileIndex);
            AppendInt64(object.data, entry.reference.localIdentifier);
            AppendInt32(object.data, entry.direct.fileIndex);
            AppendInt64(object.data, entry.direct.localIdentifier);
        }
        writer.AddObject(object);
    }
    // The order counts: entries refer to the first path as file number 1, the second as 2.
    for (const std::string& path : externals)
    {
        SerializedFileExternal external;
        external.pathName = path;
        writer.AddExternal(external);
    }
    return writer.Write();
}

void DestroyFileObjects()
{
    dynamic_array<int32_t> loaded(MemoryLabel::TempAlloc);
    // The IDs are gathered into an array first, so destroying objects does not disturb the search.
    FindInstanceIDsOfClass(Object::kClassID, loaded, FoundObjectOrder::kUnsorted);
    for (const int32_t instanceID : loaded)
    {
        if (instanceID > 0)
            DestroyObjectFromInstanceID(instanceID);
    }
}

// The file system and the folder are members, so they already exist when this body runs. Awakes
// and a hook left by an earlier test are dropped here.
PersistentManagerScope::PersistentManagerScope()
{
    EnsureStoredObjectClassesRegistered();
    CreateAsyncReadManager();
    manager = PathNamePersistentManager::Create();
    StoredObjectAwakes().clear();
    StoredObject::s_OnRead = nullptr;
}

// Tears down in reverse: objects go while their manager still exists, and the manager goes before
// the asynchronous reader. The hook is cleared first because it may refer to locals of a test that
// has ended. The folder and the file system follow after this body.
PersistentManagerScope::~PersistentManagerScope()
{
    StoredObject::s_OnRead = nullptr;
    DestroyFileObjects();
    KS_DELETE(manager, MemoryLabel::Manager);
    DestroyAsyncReadManager();
}

std::string PersistentManagerScope::WriteFile(const std::string& name, const Bytes& bytes)
{
    return WriteFixtureFile(folder.Path(), name, bytes);
}

std::string PersistentManagerScope::WriteStored(const std::string& name, const std::vector<StoredEntry>& entries,
                                                const std::vector<std::string>& externals)
{
    return WriteFile(name, WriteStoredFile(entries, externals));
}

// Both references point into m_Scope, which is declared first and so is constructed before them.
// m_Manager refers to the scope's pointer itself, so a manager that a test puts there is the one
// the scope deletes.
PersistentManagerTestBase::PersistentManagerTestBase() : m_Folder(m_Scope.folder), m_Manager(m_Scope.manager) {}

std::string PersistentManagerTestBase::WriteFile(const std::string& name, const Bytes& bytes)
{
    return m_Scope.WriteFile(name, bytes);
}

std::string PersistentManagerTestBase::WriteStored(const std::string& name, const std::vector<StoredEntry>& entries,
                                                   const std::vector<std::string>& externals)
{
    return m_Scope.WriteStored(name, entries, externals);
}

int32_t PersistentManagerTestBase::IDOf(const std::string& path, int64_t localIdentifier)
{
    return m_Manager->GetInstanceIDFromPathAndFileID(path.c_str(), localIdentifier);
}

StoredObject* PersistentManagerTestBase::Load(const std::string& path, int64_t localIdentifier)
{
    // The cast is unchecked, so the identifier must belong to one of the StoredObject classes; a
    // null result stays null.
    return static_cast<StoredObject*>(InstanceIDToObject(IDOf(path, localIdentifier)));
}
}
