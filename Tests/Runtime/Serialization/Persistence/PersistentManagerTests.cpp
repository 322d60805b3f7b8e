#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class PersistentManagerTest : public PersistentManagerTestBase
{
};

TEST_F(PersistentManagerTest, CreationMakesTheProcessWideManagerWithTheBasicConversions)
{
    EXPECT_EQ(GetPersistentManager(), m_Manager);
    EXPECT_EQ(GetInstalledPersistentManager(), m_Manager);
    EXPECT_EQ(TypeTreeConvertingReader::GetConverterCount(), 75u);
    EXPECT_NE(TypeTreeConvertingReader::FindConverter("SInt16", "UInt8"), nullptr);

    // A second manager replaces it while it lives; its destruction empties the conversions.
    PathNamePersistentManager* other = KS_NEW(PathNamePersistentManager, MemoryLabel::Manager)(2);
    EXPECT_EQ(GetPersistentManager(), other);
    KS_DELETE(other, MemoryLabel::Manager);
    EXPECT_EQ(GetPersistentManager(), nullptr);
    EXPECT_EQ(GetInstalledPersistentManager(), nullptr);
    EXPECT_EQ(TypeTreeConvertingReader::GetConverterCount(), 0u);
}

TEST_F(PersistentManagerTest, PathsIgnoreLetterCaseAndKeepTheirFirstSpelling)
{
    EXPECT_EQ(m_Manager->InsertPathName("Assets/Level.assets", false), -1);
    const int32_t first = m_Manager->InsertPathName("Assets/Level.assets", true);
    const int32_t second = m_Manager->InsertPathName("other", true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const struct
    {
        const char* path;
        bool create;
        int32_t index;
    } cases[] = {
        {"assets/level.ASSETS", false, first},
        {"ASSETS/LEVEL.ASSETS", true, first},
        {"OTHER", false, second},
        {"Assets/Level.assets ", false, -1},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(m_Manager->InsertPathName(testCase.path, testCase.create), testCase.index);
    }
    EXPECT_EQ(m_Manager->PathIDToPathName(first), CoreString("Assets/Level.assets"));
    EXPECT_EQ(m_Manager->PathIDToPathName(7), CoreString(""));

    FileIdentifier identifier;
    identifier.pathName = "OTHER";
    EXPECT_EQ(m_Manager->InsertFileIdentifier(identifier, false), second);
    const FileIdentifier stored = m_Manager->PathIDToFileIdentifier(second);
    EXPECT_EQ(stored.pathName, CoreString("other"));
    EXPECT_EQ(stored.type, 0);
    EXPECT_EQ(stored.guid, KestrumGUID());
}

TEST_F(PersistentManagerTest, PathRemapsIgnoreLetterCaseAndAnEmptyTargetRemovesThem)
{
    const std::string target = WriteFile("real resources", Bytes{1});
    m_Manager->SetPathRemap("library/kestrum default resources", "first");
    m_Manager->SetPathRemap("Library/Kestrum Default Resources", target.c_str());
    EXPECT_EQ(m_Manager->RemapToAbsolutePath("LIBRARY/kestrum default resources"), CoreString(target.c_str()));

    m_Manager->SetPathRemap("library/kestrum DEFAULT resources", "");
    // Without a pair the path is the file system's absolute path of it.
    EXPECT_EQ(m_Manager->RemapToAbsolutePath("library/kestrum default resources"),
              CoreString(PathToAbsolutePath("library/kestrum default resources").c_str()));
}

TEST_F(PersistentManagerTest, NewStoredObjectsGetEvenIDsFromTwoAndTheFloorsRaiseThem)
{
    // Each test has a fresh manager: its first mapped object gets 2.
    EXPECT_EQ(IDOf("a", 1), 2);
    EXPECT_EQ(IDOf("a", 7), 4);
    EXPECT_EQ(IDOf("A", 1), 2) << "one pair, one ID";
    EXPECT_EQ(IDOf("b", 1), 6);

    SerializedObjectIdentifier identifier{};
    ASSERT_TRUE(m_Manager->InstanceIDToSerializedObjectIdentifier(4, identifier));
    EXPECT_EQ(identifier.fileIndex, m_Manager->InsertPathName("a", false));
    EXPECT_EQ(identifier.localIdentifier, 7);
    EXPECT_FALSE(m_Manager->InstanceIDToSerializedObjectIdentifier(8, identifier));
    EXPECT_EQ(identifier.fileIndex, -1);

    m_Manager->RaiseInstanceIDFloors();
    EXPECT_EQ(IDOf("b", 2), 10002);
    EXPECT_EQ(IDOf("b", 3), 10004);
    // The run-time counter went below -10000 as well.
    Object* runtimeObject = ClassRegistry::Produce(18, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    EXPECT_LE(runtimeObject->GetInstanceID(), -10002);
    DeleteObjectImmediately(runtimeObject);
    // Raising again lowers nothing that is above the floor already.
    m_Manager->RaiseInstanceIDFloors();
    EXPECT_EQ(IDOf("b", 4), 10006);
}

TEST_F(PersistentManagerTest, StoredReferencesAreRelativeToTheFileBeingRead)
{
    const std::string shared = WriteStored("shared.assets", {{3, 30}});
    const std::string level = WriteStored("level", {{1, 10, kStoredAssetClassID, {0, 2}, {1, 3}}, {2, 20}}, {shared});
    StoredObject* first = Load(level, 1);
    ASSERT_NE(first, nullptr);
    // File number 0 is the file itself, 1 its first external reference.
    EXPECT_EQ(first->reference.GetInstanceID(), IDOf(level, 2));
    EXPECT_EQ(first->direct.Get(), Load(shared, 3));

    // Outside a read there is no file to be relative to.
    EXPECT_EQ(m_Manager->LocalSerializedObjectIdentifierToInstanceID(1, 3), 0);
    EXPECT_EQ(m_Manager->LocalSerializedObjectIdentifierToInstanceID(0, 0), 0);
    const LocalSerializedObjectIdentifier own = m_Manager->InstanceIDToLocalSerializedObjectIdentifier(IDOf(shared, 3));
    EXPECT_EQ(own.fileIndex, m_Manager->InsertPathName(shared.c_str(), false));
    EXPECT_EQ(own.localIdentifier, 3);
    EXPECT_EQ(m_Manager->InstanceIDToLocalSerializedObjectIdentifier(12345).localIdentifier, 0);
}

TEST_F(PersistentManagerTest, LoadErrorsNameTooNewForeignAndRejectedFilesOnly)
{
    const std::string good = WriteStored("good", {{1, 1}});
    Bytes tooNewBytes = WriteStoredFile({{1, 1}});
    PatchBigEndian32(tooNewBytes, 8, 18);
    const std::string tooNew = WriteFile("tooNew", tooNewBytes);
    // Sizes of zero: no header check passes.
    const std::string rejected = WriteFile("rejected", Bytes(64, 0));
    const std::string missing = m_Folder.Path() + "/missing";
    // Bytes that are no header at all read as a version far beyond any real one.
    Bytes noise(64, 0xA7);
    const std::string random = WriteFile("random", noise);
    const struct
    {
        std::string path;
        std::string error;
    } cases[] = {
        {good, ""},
        {missing, ""},
        {tooNew, "Failed to load '" + tooNew +
                     "' because its serialized file version is higher than what this version of Kestrum supports."},
        {rejected, "Unknown error occurred while loading '" + rejected + "'."},
        {random, "Failed to load '" + random + "' because it is not a serialized file."},
    };
    ConsoleCapture console;
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(std::string(m_Manager->GetLoadError(testCase.path.c_str()).c_str()), testCase.error);
        // A file that did not open is tried again on the next need.
        EXPECT_EQ(m_Manager->IsStreamLoaded(testCase.path.c_str()), testCase.path == good);
    }
    WriteStored("missing", {{1, 1}});
    EXPECT_NE(Load(missing, 1), nullptr) << "a file that appeared later opens";
}

TEST_F(PersistentManagerTest, ObjectQueriesFollowTheFileAndTheClass)
{
    const std::string path = WriteStored("objects", {{1, 1, kStoredAssetClassID},
                                                     {2, 2, kStoredAbstractClassID},
                                                     {3, 3, kStoredComponentClassID},
                                                     {4, 4, kStoredUnbuiltClassID}});
    const struct
    {
        int64_t localIdentifier;
        bool available;
        int32_t classID;
    } cases[] = {
        {1, true, kStoredAssetClassID},
        // Abstract: listed, but never produced.
        {2, false, kStoredAbstractClassID},
        {3, true, kStoredComponentClassID},
        // A registered class without an implementation in this build.
        {4, true, kStoredUnbuiltClassID},
        {5, false, -1},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.localIdentifier);
        EXPECT_EQ(m_Manager->IsObjectAvailable(IDOf(path, testCase.localIdentifier)), testCase.available);
        EXPECT_EQ(m_Manager->GetSerializedClassID(IDOf(path, testCase.localIdentifier)), testCase.classID);
        EXPECT_EQ(m_Manager->GetSerializedClassID(path.c_str(), testCase.localIdentifier), testCase.classID);
    }
    EXPECT_EQ(m_Manager->GetSerializedClassID(424242), -1);

    // Only identifiers whose class can be created are listed.
    dynamic_array<int64_t> identifiers;
    dynamic_array<int32_t> classIDs;
    m_Manager->GetAllLocalIdentifiers(path.c_str(), identifiers, &classIDs);
    EXPECT_EQ(std::vector<int64_t>(identifiers.begin(), identifiers.end()), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(std::vector<int32_t>(classIDs.begin(), classIDs.end()),
              (std::vector<int32_t>{kStoredAssetClassID, kStoredComponentClassID}));
}

TEST_F(PersistentManagerTest, LoadedInstanceIDsAtAPathAreTheMappedOnesInMemory)
{
    const std::string path = WriteStored("objects", {{1, 1}, {2, 2}, {3, 3}});
    ASSERT_NE(Load(path, 1), nullptr);
    ASSERT_NE(Load(path, 3), nullptr);
    IDOf(path, 2);
    PersistentManager::InstanceIDSet loaded;
    m_Manager->GetLoadedInstanceIDsAtPath(path.c_str(), loaded);
    EXPECT_EQ(loaded, (PersistentManager::InstanceIDSet{IDOf(path, 1), IDOf(path, 3)}));

    EXPECT_FALSE(m_Manager->RemoveObjectsFromPath("unknown"));
    const int32_t formerID = IDOf(path, 1);
    EXPECT_TRUE(m_Manager->RemoveObjectsFromPath(path.c_str()));
    loaded.clear();
    m_Manager->GetLoadedInstanceIDsAtPath(path.c_str(), loaded);
    EXPECT_TRUE(loaded.empty());
    EXPECT_NE(IDOf(path, 1), formerID) << "the file's objects are mapped anew";
}

TEST_F(PersistentManagerTest, AnExternalStreamLoadsOnceUnderItsPath)
{
    // The stored file lies inside a larger physical file, as in a bundle.
    Bytes container(40, 0xAB);
    const Bytes stored = WriteStoredFile({{1, 41}});
    container.insert(container.end(), stored.begin(), stored.end());
    container.resize(container.size() + 16, 0xCD);
    const std::string physical = WriteFile("container", container);

    ConsoleCapture console;
    EXPECT_FALSE(m_Manager->LoadExternalStream("archive:/Bundle/entry", (physical + ".none").c_str(), 0, 40,
                                               static_cast<int64_t>(40 + stored.size())));
    ASSERT_TRUE(m_Manager->LoadExternalStream("archive:/Bundle/entry", physical.c_str(), 0, 40,
                                              static_cast<int64_t>(40 + stored.size())));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("archive:/bundle/ENTRY"));
    EXPECT_TRUE(m_Manager->IsExternalStreamLoaded("archive:/Bundle/entry"));
    EXPECT_FALSE(m_Manager->IsExternalStreamLoaded("archive:/bundle/entry")) << "compared byte for byte";
    StoredObject* object = Load("archive:/Bundle/entry", 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->value, 41);

    EXPECT_EQ(console.Count("Tryng to load a stream which is already loaded."), 0);
    EXPECT_FALSE(m_Manager->LoadExternalStream("archive:/Bundle/entry", physical.c_str(), 0, 40, -1));
    EXPECT_EQ(console.Count("Tryng to load a stream which is already loaded."), 1);

    m_Manager->UnloadStream("archive:/Bundle/entry", true);
    EXPECT_FALSE(m_Manager->IsStreamLoaded("archive:/Bundle/entry"));
    EXPECT_FALSE(m_Manager->IsExternalStreamLoaded("archive:/Bundle/entry"));
}

TEST_F(PersistentManagerTest, UnloadingUnusedFilesKeepsExternalStreamsAndFilesWithDestroyedObjects)
{
    const std::string plain = WriteStored("plain", {{1, 1}});
    const std::string withDestroyed = WriteStored("destroyed", {{1, 2}, {2, 3}});
    const std::string stream = WriteStored("stream", {{1, 4}});
    ASSERT_TRUE(m_Manager->LoadExternalStream("stream", stream.c_str(), 0));
    StoredObject* kept = Load(plain, 1);
    ASSERT_NE(kept, nullptr);
    StoredObject* destroyed = Load(withDestroyed, 1);
    ASSERT_NE(destroyed, nullptr);
    DeleteObjectImmediately(destroyed);

    ConsoleCapture console;
    m_Manager->UnloadUnusedSerializedFiles();
    EXPECT_EQ(console.Count("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)\n"), 1);
    EXPECT_FALSE(m_Manager->IsStreamLoaded(plain.c_str()));
    EXPECT_TRUE(m_Manager->IsStreamLoaded(withDestroyed.c_str()));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("stream"));

    // The mapping stays, and the file reopens on the next need.
    EXPECT_EQ(Load(plain, 1), kept);
    EXPECT_TRUE(m_Manager->IsObjectAvailable(kept->GetInstanceID()));
    EXPECT_TRUE(m_Manager->IsStreamLoaded(plain.c_str()));
}

TEST_F(PersistentManagerTest, AnObjectDestroyedForGoodIsNeverLoadedAgain)
{
    const std::string path = WriteStored("objects", {{1, 1}, {2, 2}});
    StoredObject* forGood = Load(path, 1);
    StoredObject* forNow = Load(path, 2);
    ASSERT_NE(forGood, nullptr);
    ASSERT_NE(forNow, nullptr);
    const int32_t forGoodID = forGood->GetInstanceID();
    // A persistent object deleted at once is destroyed for good (mode 1); one destroyed by ID only
    // loses its mapping (mode 0).
    DeleteObjectImmediately(forGood);
    DestroyObjectFromInstanceID(forNow->GetInstanceID());

    EXPECT_FALSE(m_Manager->IsObjectAvailable(forGoodID));
    EXPECT_EQ(InstanceIDToObject(IDOf(path, 1)), nullptr);
    StoredObject* again = Load(path, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->value, 2);
    dynamic_array<int64_t> identifiers;
    m_Manager->GetAllLocalIdentifiers(path.c_str(), identifiers);
    EXPECT_EQ(std::vector<int64_t>(identifiers.begin(), identifiers.end()), std::vector<int64_t>{2});

    // Forgetting the destroyed list with the stream makes the object loadable again.
    m_Manager->UnloadStream(path.c_str(), true);
    EXPECT_NE(Load(path, 1), nullptr);
}

TEST_F(PersistentManagerTest, ALiveObjectWithoutThePersistentMarkKeepsItsMapping)
{
    const std::string path = WriteStored("objects", {{1, 1}});
    StoredObject* object = Load(path, 1);
    ASSERT_NE(object, nullptr);
    const int32_t instanceID = object->GetInstanceID();
    object->SetIsPersistent(false);
    m_Manager->MakeObjectUnpersistent(instanceID, UnpersistMode::kDestroyStoredObject);
    SerializedObjectIdentifier identifier{};
    EXPECT_TRUE(m_Manager->InstanceIDToSerializedObjectIdentifier(instanceID, identifier));

    object->SetIsPersistent(true);
    m_Manager->MakeObjectUnpersistent(instanceID, UnpersistMode::kForgetBinding);
    EXPECT_FALSE(m_Manager->InstanceIDToSerializedObjectIdentifier(instanceID, identifier));
    EXPECT_FALSE(object->IsPersistent());
}

TEST_F(PersistentManagerTest, CleanupDestroysTheManagerAndTheAsynchronousReader)
{
    ASSERT_NE(Load(WriteStored("objects", {{1, 1}}), 1), nullptr);
    m_Manager = nullptr;
    CleanupPersistentManager();
    EXPECT_EQ(GetPersistentManager(), nullptr);
    EXPECT_EQ(TypeTreeConvertingReader::GetConverterCount(), 0u);
    EXPECT_EQ(GetAsyncReadManager(), nullptr);
}
}
