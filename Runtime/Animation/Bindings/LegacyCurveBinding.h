#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Transform;
class TypeTree;

// One distinct curve of the legacy component: the transform path below the component's game
// object, the animated class, the attribute and, for behaviour curves, the script.
struct CurveKey
{
    std::string path;
    int32_t classID = -1;
    std::string attribute;
    Object* script = nullptr;
    // Never 0 or 1 for a real key (those mark the set's empty and deleted keys).
    uint32_t hash = 0;
};

// The hash of a key: the symbol-table hash of the path and of the attribute, combined.
uint32_t CurveKeyHash(const char* path, const char* attribute);
bool operator==(const CurveKey& a, const CurveKey& b);

// Distinct curve keys, each with its index in order of first insertion.
class CurveKeySet
{
public:
    CurveKeySet();
    ~CurveKeySet();
    CurveKeySet(const CurveKeySet&) = delete;
    CurveKeySet& operator=(const CurveKeySet&) = delete;

    // The key's index; a key already present keeps its index. The hash is computed when 0.
    int32_t Insert(CurveKey key);
    // -1 when absent.
    int32_t Find(const CurveKey& key) const;
    size_t Size() const;
    // Every key with its index, in the set's iteration order.
    std::vector<std::pair<const CurveKey*, int32_t>> Entries() const;

private:
    struct Map;
    std::unique_ptr<Map> m_Map;
};

// What one legacy curve writes into (kind in the low 4 bits, extra data above).
struct LegacyBoundValue
{
    enum Kind : int32_t
    {
        kUnbound = 0,
        kPosition = 1,
        kRotation = 2,
        kScale = 3,
        kEulerRotation = 4,
        kFloatField = 5,
        kBoolField = 6,
        kBlendShape = 7,
        kActiveState = 8,
        kRegistryBinding = 9,
        kMaterialField = 10,
        kSpriteField = 11,
        kMaterialFloat = 12,
        kMaterialColorComponent = 13,
        kMaterialScaleOffsetComponent = 14,
    };
    int32_t targetInstanceID = 0;
    // The written field; for the material kinds the material index.
    void* targetPtr = nullptr;
    int32_t kind = kUnbound;
    uint32_t stateMask = 0;
    Object* targetObject = nullptr;
    BoundCurve genericValue;

    int32_t BaseKind() const { return kind & 0xF; }
    bool IsTransformKind() const { return BaseKind() >= kPosition && BaseKind() <= kEulerRotation; }
};

// The layouts of native classes met by the legacy binding, generated once per class.
class ClassTypeTreeCache
{
public:
    ClassTypeTreeCache();
    ~ClassTypeTreeCache();
    ClassTypeTreeCache(const ClassTypeTreeCache&) = delete;
    ClassTypeTreeCache& operator=(const ClassTypeTreeCache&) = delete;
    // The class's layout, generated from the object when the class is new.
    const TypeTree& Get(int32_t classID, Object& object);

private:
    std::map<int32_t, TypeTree*> m_Trees;
};

// The process-wide cache, or null outside the runtime's life.
ClassTypeTreeCache* GetClassTypeTreeCache();

// Binds every key of the set: one entry per key at its index (unbound keys kind 0), and the
// topmost animated transform of every branch, with the change bits they get after sampling.
void BindCurveKeys(ClassTypeTreeCache& cache, const CurveKeySet& keys, Transform& root,
                   std::vector<LegacyBoundValue>& bound, std::vector<Transform*>& animatedTransforms,
                   uint32_t& transformMask);
bool BindLegacyCurve(ClassTypeTreeCache& cache, int32_t classID, Object& target, const char* attribute, void*& address,
                     int32_t& kind);
bool BindLegacyCustomCurve(const CurveKey& key, Transform& target, void*& address, int32_t& kind, BoundCurve& generic);
// Writes one float by kind; false for kinds floats do not write and refused material indices.
bool SetLegacyBoundFloat(const LegacyBoundValue& bound, float value);
