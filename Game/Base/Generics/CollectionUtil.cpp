/*
 * Holds the parts of the collection helpers that need no template: the draw behind the shuffles,
 * and the chunk count and argument error behind the split.
 */
#include "Game/Base/Generics/CollectionUtil.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Services/Random.h"

int32_t CollectionUtil::DrawIndex(int32_t n)
{
    return KestrumEngine::Random::Range(0, n);
}

int32_t CollectionUtil::ChunkCount(int32_t length, int32_t chunkSize)
{
    // Cast before dividing, as integer division would drop the rest: 10 by 4 gives 2.5 and so 3
    // chunks.
    return KestrumEngine::Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(chunkSize));
}

void CollectionUtil::RaiseChunkSizeTooSmall()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                            "The chunk size must be at least 1.");
}

CORVANE_DEFINE_CLASS(CollectionUtil, GameAssembly, "", "CollectionUtil",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_METHOD(DrawIndex),
                     CORVANE_METHOD(ChunkCount))
