/*
 * Stores the base object's fields and then the script, so that streams and trees of this class
 * have no path.
 */
#include "Tests/Runtime/Serialization/SerializedFileTestSupport.h"

#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace kestrum::test
{
template<class TransferFunction>
void PathlessTextAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer<TransferFunction>(transfer);
    transfer.Transfer(script, "m_Script");
}

IMPLEMENT_OBJECT_TRANSFER(PathlessTextAsset)
}
