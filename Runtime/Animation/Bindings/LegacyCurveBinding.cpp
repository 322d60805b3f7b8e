/*
 * Gathers the distinct curves of a legacy animation, resolves each to something that can be
 * written, and writes sampled floats through the result. CurveKeySet gives every distinct key a
 * dense index, and BindCurveKeys uses that index as the slot in the bound array. For each key it
 * finds the transform, picks the target object and lets BindLegacyCurve choose a kind and an
 * address, trying fixed attribute names first and the serialized field layout last.
 * SetLegacyBoundFloat later decodes the same packed kind, so the packing at bind time and the
 * unpacking at write time must change together.
 */
#include "Runtime/Animation/Bindings/LegacyCurveBinding.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"

#include <sparsehash/dense_hash_map>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kMaterialClassID = 21;
constexpr int32_t kLightClassID = 108;
constexpr int32_t kSkinnedMeshRendererClassID = 137;
constexpr uint32_t kLegacyScriptOffsetBit = 0x80000000u;
// The shader property id takes bits 4 to 27 of a material kind.
constexpr int32_t kPropertyIdLimit = 1 << 24;

// Shifts in four bits per character and folds the top four back into the low bits, so the result
// fits in 28 bits and the next shift loses nothing. "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
uint32_t SymbolHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != 0; ++c)
    {
        // Bytes above 0x7F count as negative numbers whatever the signedness of plain char, which
        // keeps the hash of non-ASCII names the same on every platform.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// The limits themselves are off: 0.001 gives false and -0.5 gives true. NaN is off too, because
// both comparisons fail.
bool IsLegacyFloatOn(float value)
{
    return value > 0.001f || value < -0.001f;
}

ClassTypeTreeCache* s_TypeTreeCache = nullptr;

void CreateTypeTreeCache(void*)
{
    // A repeated call keeps the existing cache, and with it the trees already handed out by
    // reference.
    if (s_TypeTreeCache == nullptr)
        s_TypeTreeCache = KS_NEW(ClassTypeTreeCache, MemoryLabel::Animation)();
}

void DestroyTypeTreeCache(void*)
{
    KS_DELETE(s_TypeTreeCache, MemoryLabel::Animation);
    s_TypeTreeCache = nullptr;
}

[[maybe_unused]] const int s_TypeTreeCacheLifetime =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreateTypeTreeCache, &DestroyTypeTreeCache, 0);

// Reuses the stored hash, so a key needs its hash before it reaches the map; Insert and Find see
// to that.
struct CurveKeyHasher
{
    size_t operator()(const CurveKey& key) const { return key.hash; }
};

CurveKey MarkerKey(uint32_t hash)
{
    CurveKey key;
    key.hash = hash;
    return key;
}

// The material attribute grammar: "[index]." prefix, then "name" or "name.component".
bool ParseMaterialAttribute(const char* attribute, void*& address, int32_t& kind)
{
    // Without a prefix the index stays 0. "[2]._Color.g" gives index 2, name "_Color" and
    // component 1.
    intptr_t index = 0;
    const char* property = attribute;
    if (attribute[0] == '[')
    {
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr)
            return false;
        index = std::atoi(attribute + 1);
        property = dot + 1;
    }
    const char* dot = std::strchr(property, '.');
    int32_t base = LegacyBoundValue::kMaterialFloat;
    int32_t component = 0;
    std::string name(property, dot != nullptr ? static_cast<size_t>(dot - property) : std::strlen(property));
    if (dot != nullptr)
    {
        const char c = dot[1];
        const char last = attribute[std::strlen(attribute) - 1];
        base = LegacyBoundValue::kMaterialColorComponent;
        switch (c)
        {
        case 'r':
            if (dot[2] != 0)
                return false;
            component = 0;
            break;
        case 'g': component = 1; break;
        case 'b': component = 2; break;
        case 'a': component = 3; break;
        case 'x': component = 0; break;
        case 'y': component = 1; break;
        case 'z': component = 2; break;
        case 'w': component = 3; break;
        // One number from 0 to 3 covers both pairs, with the axis taken from the last character:
        // "_Tex.scale.x" is component 0 and "_Tex.offset.y" is component 3.
        case 's':
            base = LegacyBoundValue::kMaterialScaleOffsetComponent;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            base = LegacyBoundValue::kMaterialScaleOffsetComponent;
            component = last == 'x' ? 2 : 3;
            break;
        default: return false;
        }
    }
    const int32_t id = FastPropertyName::LookupOrRegister(name.c_str());
    // A larger id would run into the component bits, so such an attribute is refused.
    if (id < 0 || id >= kPropertyIdLimit)
        return false;
    // The base kind sits in bits 0 to 3, the id starts at bit 4 and the component at bit 28.
    // Component 2 of colour property 5 becomes 13 | 0x50 | 0x20000000 = 0x2000005D.
    kind = base | (id << 4) | (component << 28);
    // The material index travels in the pointer itself, which must not be dereferenced. Its range
    // is checked at each write, not here.
    address = reinterpret_cast<void*>(index);
    return true;
}

// Returns the first channel whose name matches exactly, or -1 when the target is no skinned
// renderer, has no mesh or lacks the name. The index reflects the channel order at bind time.
int32_t BlendShapeChannel(Object& target, const char* channelName)
{
    auto* renderer = dynamic_cast<SkinnedMeshRenderer*>(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const auto& channels = mesh->GetBlendShapeData().channels;
    for (size_t i = 0; i < channels.size(); ++i)
    {
        const char* name = channels[i].name.GetText();
        if (name != nullptr && std::strcmp(name, channelName) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// A UInt8 counts as a bool only when meta flag 0x100 is set. The two reference kinds can be bound,
// but SetLegacyBoundFloat returns false for them.
int32_t KindOfTypeName(const TypeTreeIterator& node)
{
    const char* type = node.Type();
    if (std::strcmp(type, "float") == 0)
        return LegacyBoundValue::kFloatField;
    if (std::strcmp(type, "bool") == 0)
        return LegacyBoundValue::kBoolField;
    if (std::strcmp(type, "UInt8") == 0 && (node.GetNode().metaFlags & 0x100u) != 0)
        return LegacyBoundValue::kBoolField;
    if (std::strcmp(type, "PPtr<Material>") == 0)
        return LegacyBoundValue::kMaterialField;
    if (std::strcmp(type, "PPtr<Sprite>") == 0)
        return LegacyBoundValue::kSpriteField;
    return LegacyBoundValue::kUnbound;
}

bool BindThroughTypeTree(const TypeTree& tree, Object& target, const char* attribute, void*& address, int32_t& kind)
{
    const TypeTreeIterator node = FindTypeTreeNodeByPath(TypeTreeIterator(&tree, 0), attribute);
    // -1 has to be ruled out first: as an unsigned number it has the top bit set and would pass
    // for a script offset below.
    if (!node || node.ByteOffset() == -1)
        return false;
    const int32_t found = KindOfTypeName(node);
    if (found == LegacyBoundValue::kUnbound)
        return false;
    const uint32_t offset = static_cast<uint32_t>(node.ByteOffset());
    char* base = reinterpret_cast<char*>(&target);
    // An offset of 0x80000018 means 0x18 bytes into the script instance, not into the native
    // object. A behaviour without an instance has no such memory, so the bind fails.
    if ((offset & kLegacyScriptOffsetBit) != 0)
    {
        auto* behaviour = dynamic_cast<CorvaneBehaviour*>(&target);
        ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            return false;
        base = reinterpret_cast<char*>(const_cast<corvane::Object*>(instance));
    }
    address = base + (offset & ~kLegacyScriptOffsetBit);
    kind = found;
    return true;
}

// Appends the topmost marked transform of every branch, parents before children.
void CollectMarked(Transform& transform, const std::unordered_set<Transform*>& marked, std::vector<Transform*>& out)
{
    if (marked.count(&transform) != 0)
    {
        out.push_back(&transform);
        // Stopping here leaves out marked descendants: with A, A/B and C marked, only A and C are
        // appended.
        return;
    }
    for (Transform* child : transform.GetChildren())
        CollectMarked(*child, marked, out);
}
}

// Class and script are not hashed, so keys that differ only there collide and operator== tells
// them apart. Equal strings cancel out and give 4. Results 0 and 1 are raised to 2 to stay clear
// of the marker keys.
uint32_t CurveKeyHash(const char* path, const char* attribute)
{
    const uint32_t hash = SymbolHash(path) ^ 4u ^ SymbolHash(attribute);
    return hash < 2 ? 2 : hash;
}

bool operator==(const CurveKey& a, const CurveKey& b)
{
    return a.hash == b.hash && a.classID == b.classID && a.path == b.path && a.attribute == b.attribute &&
           a.script == b.script;
}

struct CurveKeySet::Map
{
    google::dense_hash_map<CurveKey, int32_t, CurveKeyHasher> map{1024};
};

CurveKeySet::CurveKeySet() : m_Map(std::make_unique<Map>())
{
    // dense_hash_map needs its empty key before the first insert and a deleted key before any
    // erase, and no real key may equal either.
    m_Map->map.set_empty_key(MarkerKey(0));
    m_Map->map.set_deleted_key(MarkerKey(1));
}

CurveKeySet::~CurveKeySet() = default;

int32_t CurveKeySet::Insert(CurveKey key)
{
    if (key.hash == 0)
        key.hash = CurveKeyHash(key.path.c_str(), key.attribute.c_str());
    // Read before the insert, so a new key gets the next free index, while an existing entry is
    // left alone and its index returned. No member erases keys, so the indices run from 0 to
    // Size() - 1 without gaps, as BindCurveKeys needs.
    const int32_t next = static_cast<int32_t>(m_Map->map.size());
    return m_Map->map.insert(std::make_pair(std::move(key), next)).first->second;
}

int32_t CurveKeySet::Find(const CurveKey& key) const
{
    CurveKey lookup = key;
    if (lookup.hash == 0)
        lookup.hash = CurveKeyHash(lookup.path.c_str(), lookup.attribute.c_str());
    const auto found = m_Map->map.find(lookup);
    return found != m_Map->map.end() ? found->second : -1;
}

size_t CurveKeySet::Size() const
{
    return m_Map->map.size();
}

// The pointers lead into the table itself, so an Insert that makes it grow invalidates them.
std::vector<std::pair<const CurveKey*, int32_t>> CurveKeySet::Entries() const
{
    std::vector<std::pair<const CurveKey*, int32_t>> entries;
    for (const auto& entry : m_Map->map)
        entries.emplace_back(&entry.first, entry.second);
    return entries;
}

ClassTypeTreeCache::ClassTypeTreeCache() = default;

ClassTypeTreeCache::~ClassTypeTreeCache()
{
    for (auto& entry : m_Trees)
        KS_DELETE(entry.second, MemoryLabel::TypeTree);
}

const TypeTree& ClassTypeTreeCache::Get(int32_t classID, Object& object)
{
    // A new class starts with a null slot, filled from the first object seen; later objects reuse
    // that layout. This suits only classes whose objects all share one layout. The cache owns the
    // tree.
    TypeTree*& tree = m_Trees[classID];
    if (tree == nullptr)
    {
        tree = KS_NEW(TypeTree, MemoryLabel::TypeTree)(MemoryLabel::TypeTree);
        GenerateTypeTree(object, *tree, 0);
    }
    return *tree;
}

ClassTypeTreeCache* GetClassTypeTreeCache()
{
    return s_TypeTreeCache;
}

// kind is read as well as written, so callers must initialise it: kRegistryBinding on entry means
// the binding is already done, and address is left as it is. An attribute of a game object or
// transform that matches no fixed name goes on to the type tree.
bool BindLegacyCurve(ClassTypeTreeCache& cache, int32_t classID, Object& target, const char* attribute, void*& address,
                     int32_t& kind)
{
    if (kind == LegacyBoundValue::kRegistryBinding)
        return true;
    address = nullptr;
    if (classID == kGameObjectClassID && std::strcmp(attribute, "m_IsActive") == 0)
    {
        kind = LegacyBoundValue::kActiveState;
        address = &target;
        return true;
    }
    if (classID == kTransformClassID)
    {
        auto& transform = static_cast<Transform&>(target);
        // Rotation and Euler curves share one address, so only the kind tells how the sampled
        // value is to be read.
        const struct
        {
            const char* name;
            int32_t kind;
            void* address;
        } channels[] = {
            {"m_LocalPosition", LegacyBoundValue::kPosition, transform.GetAnimatedLocalPosition()},
            {"m_LocalScale", LegacyBoundValue::kScale, transform.GetAnimatedLocalScale()},
            {"m_LocalRotation", LegacyBoundValue::kRotation, transform.GetAnimatedLocalRotation()},
            {"m_LocalEuler", LegacyBoundValue::kEulerRotation, transform.GetAnimatedLocalRotation()},
        };
        for (const auto& channel : channels)
        {
            if (std::strcmp(attribute, channel.name) == 0)
            {
                kind = channel.kind;
                address = channel.address;
                return true;
            }
        }
    }
    // BindCurveKeys passes the renderer as target here. Falling through after a failure would
    // search the renderer's layout and cache it under the material class, hence the return on both
    // paths.
    if (classID == kMaterialClassID)
    {
        kind = LegacyBoundValue::kUnbound;
        if (ParseMaterialAttribute(attribute, address, kind))
            return true;
        address = nullptr;
        kind = LegacyBoundValue::kUnbound;
        return false;
    }
    if (classID == kSkinnedMeshRendererClassID && std::strncmp(attribute, "blendShape.", 11) == 0)
    {
        const int32_t channel = BlendShapeChannel(target, attribute + 11);
        if (channel >= 0)
        {
            // Channel 3 is stored as 7 | 48 = 55, and 55 >> 4 gives it back at write time.
            kind = LegacyBoundValue::kBlendShape | (channel << 4);
            address = &target;
            return true;
        }
    }
    kind = LegacyBoundValue::kUnbound;
    if (classID == CorvaneBehaviour::kClassID)
    {
        // Every script has a layout of its own.
        TypeTree tree(MemoryLabel::TypeTree);
        // The tree can be local because only an address and a kind leave the call.
        GenerateTypeTree(target, tree, 0);
        return BindThroughTypeTree(tree, target, attribute, address, kind);
    }
    return BindThroughTypeTree(cache.Get(classID, target), target, attribute, address, kind);
}

// Resolves the key through the binding registry. The result lives in generic, address stays null,
// and the kind set here makes a following BindLegacyCurve return at once.
bool BindLegacyCustomCurve(const CurveKey& key, Transform& target, void*& address, int32_t& kind, BoundCurve& generic)
{
    const GenericBinding binding =
        MakeGenericBinding(key.path.c_str(), key.classID, key.script != nullptr ? key.script->GetInstanceID() : 0,
                           key.attribute.c_str(), false);
    generic = BoundCurve{};
    if (ResolveBinding(binding, target, generic) == -1)
        return false;
    address = nullptr;
    kind = LegacyBoundValue::kRegistryBinding;
    return true;
}

void BindCurveKeys(ClassTypeTreeCache& cache, const CurveKeySet& keys, Transform& root,
                   std::vector<LegacyBoundValue>& bound, std::vector<Transform*>& animatedTransforms,
                   uint32_t& transformMask)
{
    bound.assign(keys.Size(), LegacyBoundValue());
    animatedTransforms.clear();
    transformMask = 0;
    std::unordered_set<Transform*> marked;
    for (const auto& [key, index] : keys.Entries())
    {
        LegacyBoundValue& entry = bound[index];
        entry = LegacyBoundValue();
        Transform* transform =
            key->path.empty() ? &root : root.FindDescendantByPath(key->path.c_str(), PathLookupChildren::kAny);
        if (transform == nullptr || transform->GetGameObjectPtr() == nullptr)
            continue;
        Kestrum::GameObject& gameObject = *transform->GetGameObjectPtr();
        void* address = nullptr;
        int32_t kind = LegacyBoundValue::kUnbound;
        Object* target = nullptr;
        BoundCurve generic;
        // Light curves get their target from the registry result. Material curves target the
        // renderer of the game object, through which the material is later reached by index.
        if (key->classID == kLightClassID)
        {
            if (!BindLegacyCustomCurve(*key, *transform, address, kind, generic))
                continue;
            target = generic.targetObject;
        }
        else if (key->classID == kMaterialClassID)
            target = gameObject.QueryComponentDerivedFrom(Renderer::kClassID);
        else if (key->classID == kGameObjectClassID)
            target = &gameObject;
        else
            target = FindComponentOfClassAndScript(gameObject, key->classID, key->script);
        if (target == nullptr || !BindLegacyCurve(cache, key->classID, *target, key->attribute.c_str(), address, kind))
            continue;
        // Reached only after a successful bind, so a failed curve marks nothing. Other transform
        // attributes mark the transform but add no change bit.
        if (key->classID == kTransformClassID)
        {
            marked.insert(transform);
            if (key->attribute == "m_LocalRotation" || key->attribute == "m_LocalEuler")
                transformMask |= kRotationChanged;
            else if (key->attribute == "m_LocalPosition")
                transformMask |= kPositionChanged;
            else if (key->attribute == "m_LocalScale")
                transformMask |= kScaleChanged;
        }
        entry.targetInstanceID = target->GetInstanceID();
        entry.targetPtr = address;
        entry.kind = kind;
        entry.targetObject = target;
        if (kind == LegacyBoundValue::kRegistryBinding)
            entry.genericValue = generic;
    }
    // Walking from the root once all keys are handled makes the order follow the hierarchy instead
    // of the hash order of the keys.
    CollectMarked(root, marked, animatedTransforms);
}

// The unchecked casts rely on kind and targetObject having been set together by the binding.
// Transform and object reference kinds end in the default case.
bool SetLegacyBoundFloat(const LegacyBoundValue& bound, float value)
{
    switch (bound.BaseKind())
    {
    case LegacyBoundValue::kFloatField: *static_cast<float*>(bound.targetPtr) = value; return true;
    case LegacyBoundValue::kBoolField:
        *static_cast<uint8_t*>(bound.targetPtr) = IsLegacyFloatOn(value) ? 1 : 0;
        return true;
    case LegacyBoundValue::kBlendShape:
        static_cast<SkinnedMeshRenderer*>(bound.targetObject)->SetBlendShapeWeight(bound.kind >> 4, value);
        return true;
    case LegacyBoundValue::kActiveState:
        static_cast<Kestrum::GameObject*>(bound.targetObject)->SetActive(IsLegacyFloatOn(value));
        return true;
    case LegacyBoundValue::kRegistryBinding: SetBoundFloat(bound.genericValue, value); return true;
    case LegacyBoundValue::kMaterialFloat:
    case LegacyBoundValue::kMaterialColorComponent:
    case LegacyBoundValue::kMaterialScaleOffsetComponent:
    {
        auto* renderer = static_cast<Renderer*>(bound.targetObject);
        // Checked before any copy of a material is made.
        const intptr_t index = reinterpret_cast<intptr_t>(bound.targetPtr);
        if (index < 0 || index >= renderer->GetMaterialCount())
            return false;
        Material* material = renderer->GetMaterialForModification(static_cast<int32_t>(index));
        if (material == nullptr)
            return false;
        // Undoes the packing of ParseMaterialAttribute: 0x2000005D gives property 5 and component
        // 2, the blue channel.
        const FastPropertyName name((bound.kind >> 4) & (kPropertyIdLimit - 1));
        const int component = (bound.kind >> 28) & 3;
        if (bound.BaseKind() == LegacyBoundValue::kMaterialFloat)
            material->SetFloat(name, value);
        else if (bound.BaseKind() == LegacyBoundValue::kMaterialColorComponent)
            material->SetColorIndexed(name, component, value);
        else
            material->SetTextureScaleOrOffsetComponent(name, component, value);
        return true;
    }
    default: return false;
    }
}
