/*
 * Reads an object through the type tree it was stored with, so that fields may have been moved,
 * renamed, removed or given another basic type since. BeginTransfer looks for a field among the
 * stored children of the open one, works out its position by skipping the data before it and
 * pushes an entry; the value is read or converted there, and EndTransfer pops the entry. Open
 * arrays have a second stack that counts the elements looked up. Positions are kept within the
 * object, and a length or count that does not fit marks the cache as corrupted. Begin has to run
 * before each object.
 */
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include <climits>
#include <cstring>
#include <map>

namespace
{
constexpr size_t kInitialStackCapacity = 64;
// With either flag the space a value takes depends on where it starts, so its byte size alone does
// not lead to the next value.
constexpr uint32_t kAlignmentFlags = kMetaAlignAfter | kMetaContainsAlignedData;

// True when values of this node lie back to back, so an element's position can be computed without
// walking the ones before it.
bool IsFixedSize(const TypeTreeNode& node)
{
    return node.byteSize >= 0 && (node.metaFlags & kAlignmentFlags) == 0;
}

struct TypePairLess
{
    // Compares texts, so a type name held in a tree's own buffer finds an entry registered with a
    // pointer into the common strings.
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int byStored = strcmp(a.first, b.first);
        if (byStored != 0)
            return byStored < 0;
        return strcmp(a.second, b.second) < 0;
    }
};

typedef std::pair<const std::pair<const char*, const char*>, ConversionFunction*> ConverterEntry;
class ConverterMap : public std::map<std::pair<const char*, const char*>, ConversionFunction*, TypePairLess,
                                     stl_allocator<ConverterEntry, MemoryLabel::Serialization>>
{
};

RuntimeStatic<ConverterMap> s_ConverterMap(MemoryLabel::Serialization, 16, "ConverterMap", nullptr,
                                           kRuntimeStaticCreateOnDemand, 0);

// Creates the map when needed, for registration. Lookups, clearing and counting ask for the
// existing map and treat a missing one as empty.
ConverterMap& GetConverterMap()
{
    ConverterMap* map = s_ConverterMap.Get();
    if (map == nullptr)
        map = s_ConverterMap.Create();
    return *map;
}

bool ContainsName(const FieldRenameRegistry::OldNameSet* names, const char* name)
{
    return names != nullptr && names->find(name) != names->end();
}
}

TypeTreeConvertingReader::TypeTreeConvertingReader()
    : TransferBase(kNoTransferOptions),
      m_StoredTree(nullptr),
      m_BasePosition(0),
      m_ObjectEnd(0),
      m_AlignmentOrigin(0),
      m_Fields(MemoryLabel::TempAlloc),
      m_Arrays(MemoryLabel::TempAlloc),
      m_DidReadLastField(false),
      m_ExtraRenames(nullptr),
      m_SkippedNodes(0)
{
    m_Fields.reserve(kInitialStackCapacity);
    m_Arrays.reserve(kInitialStackCapacity);
}

TypeTreeConvertingReader::~TypeTreeConvertingReader() = default;

BlockCacheReader& TypeTreeConvertingReader::Begin(const TypeTree& storedTree, uint64_t basePosition,
                                                  uint64_t objectLength, uint32_t options, MemoryLabel label,
                                                  uint64_t alignmentOrigin)
{
    // Only the address is kept, so the tree must stay alive and unchanged until the object has
    // been read.
    m_StoredTree = &storedTree;
    m_Options = options;
    m_MemoryLabel = label;
    // Positions are signed, so larger inputs are cut to the highest signed value instead of
    // turning negative.
    const uint64_t limit = static_cast<uint64_t>(INT64_MAX);
    m_BasePosition = static_cast<int64_t>(basePosition < limit ? basePosition : limit);
    // The length is compared with the room left before it is added, so the sum cannot overflow; a
    // length that goes beyond the limit ends the object at INT64_MAX.
    m_ObjectEnd = objectLength <= limit - static_cast<uint64_t>(m_BasePosition)
                      ? m_BasePosition + static_cast<int64_t>(objectLength)
                      : INT64_MAX;
    m_AlignmentOrigin = static_cast<int64_t>(alignmentOrigin < limit ? alignmentOrigin : limit);
    // Entries left by a pass that stopped early must not count as parents of the next object.
    m_Fields.clear();
    m_Arrays.clear();
    m_DidReadLastField = false;
    m_SkippedNodes = 0;
    return m_Cache;
}

int64_t TypeTreeConvertingReader::Advance(int64_t position, int64_t length)
{
    // Compared with the space left, not by adding, so a huge length cannot overflow. With the end
    // at 100 and position 96, a length of 4 gives 100, while 8 marks the cache as corrupted and
    // also returns 100, which keeps later positions inside the object.
    if (length < 0 || position > m_ObjectEnd || length > m_ObjectEnd - position)
    {
        m_Cache.MarkCorrupted();
        return m_ObjectEnd;
    }
    return position + length;
}

bool TypeTreeConvertingReader::CountFits(int64_t count, uint64_t minimumElementSize, int64_t position)
{
    // An element that stores nothing counts as one byte, so even such a count is limited by the
    // bytes left.
    const uint64_t minimum = minimumElementSize != 0 ? minimumElementSize : 1;
    const uint64_t left = position >= 0 && position < m_ObjectEnd ? static_cast<uint64_t>(m_ObjectEnd - position) : 0;
    // Dividing avoids the overflow a product could have. With 10 bytes left and elements of at
    // least 4, a count of 2 fits and 3 does not.
    if (count < 0 || static_cast<uint64_t>(count) > left / minimum)
    {
        m_Cache.MarkCorrupted();
        return false;
    }
    return true;
}

// Gives a lower bound for the bytes a value takes, used to judge counts before elements are
// walked. An array takes at least its 4-byte count, and other variable nodes the sum of their
// children: an int next to an array needs 8. Padding is left out, so the real size may be larger.
uint64_t TypeTreeConvertingReader::MinimumStoredSize(const TypeTreeIterator& node) const
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.byteSize >= 0 && (stored.metaFlags & kMetaContainsAlignedData) == 0)
        return static_cast<uint64_t>(stored.byteSize);
    if (stored.isArray)
        return 4;
    uint64_t total = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        total += MinimumStoredSize(child);
    return total;
}

// Returns the position just after the node's data and its padding, reading nothing but array
// counts on the way.
int64_t TypeTreeConvertingReader::SkipStoredNode(const TypeTreeIterator& node, int64_t position)
{
    ++m_SkippedNodes;
    const TypeTreeNode& stored = node.GetNode();
    // Padding inside the node rules out the jump, as its amount depends on the position. Padding
    // after the node does not, since it is added at the end of this function.
    if (stored.byteSize != -1 && (stored.metaFlags & kMetaContainsAlignedData) == 0)
    {
        position = Advance(position, stored.byteSize);
    }
    else if (stored.isArray)
    {
        int32_t count = 0;
        m_Cache.ReadAt(count, StreamPosition(position));
        if (ConvertEndianess())
            SwapEndianBytes(count);
        position = Advance(position, 4);
        const TypeTreeIterator sizeNode = node.FirstChild();
        const TypeTreeIterator element = sizeNode.IsNull() ? TypeTreeIterator() : sizeNode.NextSibling();
        if (!element.IsNull() && count != 0)
        {
            const TypeTreeNode& elementNode = element.GetNode();
            if (IsFixedSize(elementNode))
            {
                // A negative length makes Advance mark the cache as corrupted. The product is
                // formed in 64 bits, where two 32-bit factors cannot overflow.
                if (count < 0)
                    position = Advance(position, -1);
                else
                    position = Advance(position, static_cast<int64_t>(count) * elementNode.byteSize);
            }
            else if (const uint64_t minimum = MinimumStoredSize(element); CountFits(count, minimum, position))
            {
                // Elements that store nothing all end where the first one does (its alignment
                // included): one is skipped, whatever the count.
                const int32_t walked = minimum != 0 ? count : 1;
                for (int32_t i = 0; i < walked && !m_Cache.IsOutOfBounds(); ++i)
                    position = SkipStoredNode(element, position);
            }
            else
            {
                // CountFits has already marked the cache; going to the object's end leaves nothing
                // more to read as data.
                position = m_ObjectEnd;
            }
        }
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull() && !m_Cache.IsOutOfBounds();
             child = child.NextSibling())
            position = SkipStoredNode(child, position);
    }
    // Pads to a multiple of 4 counted from the alignment origin. At distance 6 the remainder is 2
    // and 2 bytes are added; at distance 8 the outer mask turns 4 into 0. This runs after all
    // three branches, so aligned arrays and structs are covered too.
    if ((stored.metaFlags & kMetaAlignAfter) != 0)
        position = Advance(position, (4 - ((position - m_AlignmentOrigin) & 3)) & 3);
    return position;
}

int64_t TypeTreeConvertingReader::ElementPosition(const TypeTreeIterator& element, int64_t firstPosition,
                                                  ArrayEntry& array)
{
    const int32_t k = array.elementIndex;
    const TypeTreeNode& stored = element.GetNode();
    if (IsFixedSize(stored))
        return Advance(firstPosition, static_cast<int64_t>(k) * stored.byteSize);

    // Variable elements: skip forward from the cached element (or the first), so elements read in
    // order are each skipped once.
    int32_t index = 0;
    int64_t position = firstPosition;
    // Skipping only goes forward, so a cached element after k is of no use and the walk begins at
    // the first element.
    if (array.cachedIndex <= k)
    {
        index = array.cachedIndex;
        position = array.cachedPosition;
    }
    for (; index < k && !m_Cache.IsOutOfBounds(); ++index)
        position = SkipStoredNode(element, position);
    array.cachedIndex = k;
    array.cachedPosition = position;
    return position;
}

// Opens the stored field that answers to a name. On every result but kNotFound an entry has been
// pushed and the caller owes an EndTransfer; on kNotFound the stack is unchanged and EndTransfer
// must not be called.
TypeTreeConvertingReader::LookupResult TypeTreeConvertingReader::BeginTransfer(const char* name, const char* typeName,
                                                                               ConversionFunction** converter,
                                                                               bool acceptAnyType)
{
    // Cleared first, so the caller can test it whatever the result is.
    if (converter != nullptr)
        *converter = nullptr;
    // Stays false if the field is not found; EndTransfer sets it once a field has been opened and
    // closed.
    m_DidReadLastField = false;

    if (m_Fields.empty())
    {
        const TypeTreeIterator root(m_StoredTree, 0);
        // A different root name is only reported; the read goes on with the stored root.
        if (strcmp(root.Name(), name) != 0)
            ErrorString("name != m_OldBaseType.Name ()");
        FieldEntry entry{root, typeName, m_BasePosition, 1, root.FirstChild(), m_BasePosition};
        m_Fields.push_back(entry);
        return kFoundVariable;
    }

    // Refers into the stack, so it must not be used after the push_back below, which may move the
    // entries.
    FieldEntry& parent = m_Fields.back();

    // By name in stored order from the last field found, so fields asked for in stored order cost
    // one comparison each; otherwise from the first child, by name or by an old name of the
    // field. Names are compared before anything is skipped: a field that is not stored costs no
    // walk over its siblings' data, and a found one is reached by skipping only what lies before it.
    TypeTreeIterator match;
    // Starts at the last field found and not after it, so the same name can be asked for again, as
    // happens with "data" for each array element.
    for (TypeTreeIterator child = parent.scanNode; !child.IsNull(); child = child.NextSibling())
    {
        if (strcmp(child.Name(), name) == 0)
        {
            match = child;
            break;
        }
    }
    TypeTreeIterator from = parent.scanNode;
    int64_t position = parent.scanPosition;
    if (match.IsNull())
    {
        // Old names are registered per class, so they are looked up under the type the reading
        // code expects for the parent, not under the stored type name.
        const FieldRenameRegistry::OldNameSet* extra =
            m_ExtraRenames != nullptr ? m_ExtraRenames->Find(parent.expectedType, name) : nullptr;
        const FieldRenameRegistry::OldNameSet* global = GetFieldRenameRegistry().Find(parent.expectedType, name);
        bool pastScanNode = false;
        for (TypeTreeIterator child = parent.node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            // Tells whether the match lies at or after the scan node. With children a, b, c and
            // the scan at b, a match on c is reached from b, while a match on a needs a new start
            // at the first child.
            pastScanNode = pastScanNode || child == parent.scanNode;
            const char* childName = child.Name();
            if (strcmp(childName, name) == 0 || ContainsName(extra, childName) || ContainsName(global, childName))
            {
                match = child;
                break;
            }
        }
        if (match.IsNull())
            return kNotFound;
        if (!pastScanNode)
        {
            from = parent.node.FirstChild();
            position = parent.position;
        }
    }
    // Ends because match is known to be from itself or one of its later siblings.
    for (TypeTreeIterator child = from; child != match; child = child.NextSibling())
        position = SkipStoredNode(child, position);
    int64_t matchPosition = position;

    // Saved before an element's own offset is worked out. In an array the scan position therefore
    // stays at the first element, which ElementPosition counts from.
    parent.scanNode = match;
    parent.scanPosition = matchPosition;

    // An array's element: the position of element k, k = elements looked up so far.
    if (parent.node.GetNode().isArray && match != parent.node.FirstChild() && !m_Arrays.empty())
    {
        ArrayEntry& array = m_Arrays.back();
        matchPosition = ElementPosition(match, matchPosition, array);
        // Counts lookups, so each opening of "data" moves on by one element, whether or not the
        // caller reads it.
        ++array.elementIndex;
    }

    FieldEntry entry{match, typeName, matchPosition, 1, match.FirstChild(), matchPosition};
    m_Fields.push_back(entry);

    const TypeTreeNode& stored = match.GetNode();
    // With matching type names the result also tells the caller whether the value has a fixed size
    // without padding.
    if (acceptAnyType || strcmp(match.Type(), typeName) == 0)
        return IsFixedSize(stored) ? kFoundFixedSize : kFoundVariable;
    // Stays null when no conversion is registered. The field is open in that case as well and
    // still has to be closed.
    if (converter != nullptr)
        *converter = FindConverter(match.Type(), typeName);
    return kFoundOtherType;
}

void TypeTreeConvertingReader::EndTransfer()
{
    // The parent's position is not touched: the next field is found from the parent's scan
    // position, so it does not matter how much of this one was read.
    if (!m_Fields.empty())
        m_Fields.resize_uninitialized(m_Fields.size() - 1);
    m_DidReadLastField = true;
}

// Opens the array and reads its count. If it returns false nothing is open, and EndArrayTransfer
// must not be called.
bool TypeTreeConvertingReader::BeginArrayTransfer(const char* name, const char* typeName, int32_t& count)
{
    if (BeginTransfer(name, typeName, nullptr, false) == kNotFound)
        return false;

    ConversionFunction* converter = nullptr;
    const LookupResult result =
        BeginTransfer(GetCommonString(kCommonSize), GetCommonString(kCommonInt), &converter, false);
    if (result != kNotFound)
    {
        // Starts from the caller's value, which is kept for the check below if the stored size
        // type has no converter.
        int32_t stored = count;
        if (result > 0)
            ReadStoredValue(stored);
        else if (converter != nullptr)
            converter(&stored, *this);
        const TypeTreeIterator sizeNode = CurrentField().node;
        // Goes from the start of the size value, so the result is the first element's position
        // however the count was read, including padding after it.
        const int64_t elementsStart = SkipStoredNode(sizeNode, CurrentField().position);
        // Closes the size field only; the array's own entry stays open for its elements.
        EndTransfer();

        // The stored count must fit in the rest of the object before anything is sized by it.
        const TypeTreeIterator element = sizeNode.NextSibling();
        const uint64_t minimum = element.IsNull() ? 1 : MinimumStoredSize(element);
        // A count that does not fit becomes 0, so the caller sizes nothing by it and reads no
        // elements.
        count = CountFits(stored, minimum, elementsStart) ? stored : 0;
        // Elements that store nothing are all read at one position: were there anything inside
        // them to read (an inner array above all), every element would read the same bytes again,
        // and the work would grow with the count squared. Only elements without fields may
        // come in any number.
        if (count > 0 && minimum == 0 && !element.FirstChild().IsNull())
        {
            m_Cache.MarkCorrupted();
            count = 0;
        }
    }

    // Begins at element 0 with a cached index past any element asked for, so the first lookup of a
    // variable element starts from the first position.
    ArrayEntry entry{0, -1, INT32_MAX};
    m_Arrays.push_back(entry);
    return true;
}

void TypeTreeConvertingReader::EndArrayTransfer()
{
    // Drops the array's counter together with its field, so an enclosing array goes on with its
    // own count.
    if (!m_Arrays.empty())
        m_Arrays.resize_uninitialized(m_Arrays.size() - 1);
    EndTransfer();
}

// Moves the open entry to another element of the same node without a new lookup. Everything the
// previous element changed is reset: its expected version goes back to 1 and its fields are
// searched from the first child again.
void TypeTreeConvertingReader::PositionCurrentElement(int64_t position)
{
    FieldEntry& field = CurrentField();
    field.position = position;
    field.expectedVersion = 1;
    field.scanNode = field.node.FirstChild();
    field.scanPosition = position;
}

void TypeTreeConvertingReader::ReadBlockAt(void* destination, size_t length, int64_t position)
{
    m_Cache.ReadDirectAt(destination, length, StreamPosition(position));
}

void TypeTreeConvertingReader::SetVersion(int32_t version)
{
    if (!m_Fields.empty())
        CurrentField().expectedVersion = version;
}

bool TypeTreeConvertingReader::IsStoredVersionCurrent() const
{
    // The expected version is 1 until SetVersion is called, so a class that sets none is current
    // for nodes stored with version 1. With no field open the answer is false.
    return !m_Fields.empty() && CurrentField().node.GetNode().version == CurrentField().expectedVersion;
}

bool TypeTreeConvertingReader::IsStoredVersion(int32_t version) const
{
    return !m_Fields.empty() && CurrentField().node.GetNode().version == version;
}

bool TypeTreeConvertingReader::IsStoredVersionAtMost(int32_t version) const
{
    return !m_Fields.empty() && CurrentField().node.GetNode().version <= version;
}

void TypeTreeConvertingReader::SetExpectedType(const char* typeName)
{
    // Changes the class name under which old names of this field's children are looked up; the
    // stored type stays as it is.
    if (!m_Fields.empty())
        CurrentField().expectedType = typeName;
}

void TypeTreeConvertingReader::TransferReference(int32_t& instanceID)
{
    // Without remapping the file index field carries the instance ID itself, so it starts from the
    // present value; with remapping, a missing file index counts as 0.
    int32_t fileIndex = NeedsInstanceIDRemapping() ? 0 : instanceID;
    int64_t pathID = 0;
    TransferWithTypeString(fileIndex, "m_FileID", GetCommonString(kCommonInt));
    // Saved at once, because the next transfer overwrites the flag.
    const bool fileIndexRead = DidReadLastField();
    TransferWithTypeString(pathID, "m_PathID", GetCommonString(kCommonSInt64));
    const bool pathIDRead = DidReadLastField();
    // With neither field stored, the caller's reference keeps its value.
    if (!fileIndexRead && !pathIDRead)
        return;
    instanceID = NeedsInstanceIDRemapping() ? LocalFileAndPathIDToInstanceID(fileIndex, pathID) : fileIndex;
}

void TypeTreeConvertingReader::TransferTypelessData(uint32_t& count, const char* name, uint32_t)
{
    int32_t stored = 0;
    // Only the count is taken here and the array is closed again. The bytes follow through
    // ReadTypelessDataBytes.
    if (BeginArrayTransfer(name, GetCommonString(kCommonTypelessData), stored))
    {
        count = static_cast<uint32_t>(stored > 0 ? stored : 0);
        EndArrayTransfer();
    }
    else
    {
        count = 0;
    }
}

void TypeTreeConvertingReader::ReadTypelessDataBytes(uint32_t length, void* data)
{
    if (length == 0 || data == nullptr)
        return;
    // No position is passed, so this depends on where the cache was left after the count; no other
    // read may come in between.
    m_Cache.ReadDirect(data, length);
}

void TypeTreeConvertingReader::RegisterConverter(const char* storedType, const char* expectedType,
                                                 ConversionFunction* function)
{
    // insert keeps an existing entry, so the first function registered for a pair stays. The name
    // pointers are stored as given and must remain valid as long as the entry does.
    GetConverterMap().insert(std::make_pair(std::make_pair(storedType, expectedType), function));
}

ConversionFunction* TypeTreeConvertingReader::FindConverter(const char* storedType, const char* expectedType)
{
    const ConverterMap* map = s_ConverterMap.Get();
    if (map == nullptr)
        return nullptr;
    const auto found = map->find(std::make_pair(storedType, expectedType));
    return found != map->end() ? found->second : nullptr;
}

void TypeTreeConvertingReader::ClearConverters()
{
    // Empties the map but keeps the object, so converters can be registered again later.
    if (ConverterMap* map = s_ConverterMap.Get())
        map->clear();
}

size_t TypeTreeConvertingReader::GetConverterCount()
{
    const ConverterMap* map = s_ConverterMap.Get();
    return map != nullptr ? map->size() : 0;
}
