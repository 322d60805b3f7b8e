#include "Tests/Support/ManagerTestSupport.h"

namespace kestrum::test
{
double ManualClock::now = 0.0;

StandInObject* ProduceStandIn(int32_t classID)
{
    StandInObject* object =
        static_cast<StandInObject*>(ProduceObjectOfClass<StandInObject>(MemoryLabel::BaseObject, kCreateObjectDefault));
    object->claimedClassID = classID;
    // The claimed ID has to be in place first: GetDynamicClassID returns it, and it is still 0
    // when the constructor ends.
    object->SetClassIDFromDynamicType();
    return object;
}

StandInObject* RegisterStandIn(int32_t classID, int32_t instanceID)
{
    StandInObject* object = ProduceStandIn(classID);
    object->SetInstanceID(instanceID);
    LockObjectCreation();
    Object::RegisterLoadedInstance(object);
    UnlockObjectCreation();
    return object;
}

Bytes WriteObject(Object& object)
{
    Bytes bytes;
    VectorCacheWriter sink(bytes, kTestBlockSize);
    StreamedWriter writer(kNoTransferOptions);
    writer.GetCachedWriter().Init(&sink);
    object.Transfer(writer);
    // The cached writer has to complete before the bytes are returned, or buffered data could be
    // absent from the image.
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadObject(Object& object, const Bytes& bytes, uint32_t options)
{
    VectorCacheReader source(bytes, kTestBlockSize);
    StreamedReader reader(options, MemoryLabel::BaseObject);
    reader.GetCachedReader().Init(&source, 0, bytes.size());
    object.Transfer(reader);
    object.CheckConsistency();
}

TypeTree ObjectTypeTree(Object& object)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferOptions);
    object.Transfer(builder);
    return tree;
}

void ReadObjectConverting(Object& object, const TypeTree& stored, const Bytes& bytes)
{
    VectorCacheReader source(bytes, kTestBlockSize);
    TypeTreeConvertingReader reader;
    reader.Begin(stored, 0, bytes.size(), kNoTransferOptions, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
    object.Transfer(reader);
}
}
