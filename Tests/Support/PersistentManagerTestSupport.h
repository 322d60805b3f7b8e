#pragma once

// Stored-object classes, fixture files and a fixture for the persistent manager's tests.

#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PathNamePersistentManager;

namespace kestrum::test
{
// A stored object of the tests: a value, a reference kept as an instance ID and one kept as a
// pointer (resolved while the object is read). Counts its constructions and threaded awakes and
// records its awakes ("awake <value> <mode>").
class StoredObject : public EditorExtension
{
public:
    StoredObject(MemoryLabel label, ObjectCreationMode mode);
    ~StoredObject() override;

    void AwakeFromLoad(int32_t mode) override;
    void AwakeFromLoadThreaded() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t value = 0;
    PPtr<Object> reference;
    DirectPtr<Object> direct;
    std::atomic<int> threadedAwakes{0};
    std::function<void(StoredObject&)> onAwake;

    // Every construction so far, from any thread.
    static std::atomic<int> s_Constructed;
    // Called inside every read of a stored object, after its fields.
    static std::function<void(StoredObject&)> s_OnRead;
};

// The registered classes: an asset (bucket 2), a game manager (bucket 0), a component (bucket 7),
// a script behaviour (derives from class 114), an abstract class and a texture.
template<int32_t ClassID>
class StoredObjectOf : public StoredObject
{
public:
    static constexpr int32_t kClassID = ClassID;
    using StoredObject::StoredObject;
    int32_t GetDynamicClassID() const override { return ClassID; }
};
constexpr int32_t kStoredAssetClassID = 311;
constexpr int32_t kStoredManagerClassID = 312;
constexpr int32_t kStoredComponentClassID = 313;
constexpr int32_t kStoredBehaviourClassID = 314;
constexpr int32_t kStoredAbstractClassID = 315;
// Derives from Texture2D: loads treat it as a texture.
constexpr int32_t kStoredTextureClassID = 316;
// Registered without a factory, like a class whose behaviour a build leaves out: known, never produced.
constexpr int32_t kStoredUnbuiltClassID = 317;

// Starts the object model and registers the classes above, once per process.
void EnsureStoredObjectClassesRegistered();

// The awakes recorded by stored objects, in order.
std::vector<std::string>& StoredObjectAwakes();

// One object of a fixture file; references are (file number, local identifier) of the file.
struct StoredEntry
{
    int64_t localIdentifier;
    int32_t value = 0;
    int32_t classID = kStoredAssetClassID;
    LocalSerializedObjectIdentifier reference{0, 0};
    LocalSerializedObjectIdentifier direct{0, 0};
    // For script behaviours: the script as (file number, local identifier); {0, 0} for none.
    LocalSerializedObjectIdentifier script{0, 0};
    // The object's stored data in place of the value and references: an object of another class.
    Bytes data = {};
};

// The stored data of a PreloadData without a name that lists the assets (file number, local
// identifier) and the names of the asset bundles they depend on.
Bytes StoredPreloadData(const std::vector<LocalSerializedObjectIdentifier>& assets,
                        const std::vector<std::string>& dependencies = {});

// A format-17 file without type trees holding the entries (in identifier order), with the paths
// as its external references 1, 2...
Bytes WriteStoredFile(const std::vector<StoredEntry>& entries, const std::vector<std::string>& externals = {});

// Destroys every object with a positive instance ID (objects of files); run-time objects belong to
// their tests.
void DestroyFileObjects();

// The object model, a file system, the asynchronous reader and a fresh persistent manager while it
// lives, with a private folder for the fixture files. Afterwards every file object is destroyed
// and the manager with it.
class PersistentManagerScope
{
public:
    PersistentManagerScope();
    ~PersistentManagerScope();
    PersistentManagerScope(const PersistentManagerScope&) = delete;
    PersistentManagerScope& operator=(const PersistentManagerScope&) = delete;

    // Writes the file under the name in the private folder and returns its path.
    std::string WriteFile(const std::string& name, const Bytes& bytes);
    std::string WriteStored(const std::string& name, const std::vector<StoredEntry>& entries,
                            const std::vector<std::string>& externals = {});

    ScopedFileSystem fileSystem;
    TemporaryFolder folder;
    PathNamePersistentManager* manager;
};

// A persistent-manager scope for each test, with shorthands.
class PersistentManagerTestBase : public ::testing::Test
{
protected:
    PersistentManagerTestBase();

    // Writes the file under the name in the test's folder and returns its path.
    std::string WriteFile(const std::string& name, const Bytes& bytes);
    std::string WriteStored(const std::string& name, const std::vector<StoredEntry>& entries,
                            const std::vector<std::string>& externals = {});
    // The loaded stored object of the path and identifier (loading it on this thread when needed).
    StoredObject* Load(const std::string& path, int64_t localIdentifier);
    int32_t IDOf(const std::string& path, int64_t localIdentifier);

    PersistentManagerScope m_Scope;
    const TemporaryFolder& m_Folder;
    PathNamePersistentManager*& m_Manager;
};
}
