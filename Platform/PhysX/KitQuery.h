#pragma once

#include "Platform/PhysX/KitMath.h"

#include <cstdint>

// Scene-query records of the kit: filter words, hit records, the filter callback and the hit
// callbacks that receive blocking and touching hits.
namespace kit3d
{
class Shape;
class RigidActor;

// Four words a host puts on every shape for its own filtering.
struct FilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
    bool operator==(const FilterData& other) const
    {
        return word0 == other.word0 && word1 == other.word1 && word2 == other.word2 && word3 == other.word3;
    }
};

// What a hit record holds, and what a query asks to be computed.
enum HitFlag : uint16_t
{
    ePOSITION = 1,
    eNORMAL = 2,
    eDISTANCE = 4,
    eUV = 8,
};

// How a filter classifies a shape or a hit.
enum class QueryHitType : int32_t
{
    eNONE = 0,
    eTOUCH = 1,
    eBLOCK = 2,
};

// Which shapes a query visits and which filter stages it runs.
enum QueryFlag : uint16_t
{
    eSTATIC = 1,
    eDYNAMIC = 2,
    ePREFILTER = 4,
    ePOSTFILTER = 8,
    eANY_HIT = 16,
    eNO_BLOCK = 32,
};

struct QueryFilterData
{
    QueryFilterData() = default;
    QueryFilterData(const FilterData& d, uint16_t f) : data(d), flags(f) {}
    FilterData data;
    uint16_t flags = eSTATIC | eDYNAMIC;
};

struct QueryHit
{
    RigidActor* actor = nullptr;
    Shape* shape = nullptr;
    // The triangle index of a mesh hit; all bits set otherwise.
    uint32_t faceIndex = 0xFFFFFFFFu;
};

struct LocationHit : QueryHit
{
    uint16_t flags = 0;
    Vec3 position;
    Vec3 normal;
    float distance = kMaxFloat;
};

struct RaycastHit : LocationHit
{
    float u = 0.0f, v = 0.0f;
};

typedef QueryHit OverlapHit;

// The host's filter: preFilter decides per shape before the exact test, postFilter per hit after it.
class QueryFilterCallback
{
public:
    virtual ~QueryFilterCallback() = default;
    virtual QueryHitType preFilter(const FilterData& filterData, const Shape* shape, const RigidActor* actor,
                                   uint16_t& queryFlags) = 0;
    virtual QueryHitType postFilter(const FilterData& filterData, const RaycastHit& hit) = 0;
};

// Receives the closest blocking hit and the touching hits of a query. Touches are written into the
// caller's buffer; whenever it is full, and once at the end when it holds any, processTouches
// receives them; answering false stops the query.
template<class Hit>
class HitCallback
{
public:
    HitCallback(Hit* touchBuffer, uint32_t touchCapacity) : touches(touchBuffer), maxNbTouches(touchCapacity) {}
    virtual ~HitCallback() = default;

    virtual bool processTouches(const Hit* buffer, uint32_t count) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    Hit block;
    bool hasBlock = false;
    Hit* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};

// Keeps what fits: the touches stay in the buffer and a full buffer ends the query.
template<class Hit>
class HitBuffer : public HitCallback<Hit>
{
public:
    HitBuffer(Hit* touchBuffer = nullptr, uint32_t touchCapacity = 0) : HitCallback<Hit>(touchBuffer, touchCapacity) {}
    bool processTouches(const Hit*, uint32_t) override { return false; }
};

typedef HitCallback<RaycastHit> RaycastCallbackBase;
typedef HitBuffer<RaycastHit> RaycastBuffer;
typedef HitCallback<OverlapHit> OverlapCallbackBase;
typedef HitBuffer<OverlapHit> OverlapBuffer;
}
