#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>
#include <utility>

// The game's static array and list utilities: a search tolerant of a missing array, in-place
// shuffles over the shared random generator, and a split into fixed-size chunks.
class CollectionUtil : public corvane::Object
{
    CORVANE_CLASS(CollectionUtil, corvane::Object)

    // The first index whose element equals the value by T's default equality (texts by content,
    // a null value matching the first null element); -1 for a null or empty array or no match.
    template<class T>
    static int32_t IndexOf(corvane::Array<T>* array, T value)
    {
        if (array == nullptr)
            return -1;
        for (size_t i = 0; i < array->GetLength(); ++i)
        {
            if (System::Collections::Generic::DefaultEquals(array->UncheckedAt(i), value))
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    // Permutes the list in place: from the last position down to position 1, swaps with a
    // position drawn from [0, n - 1] by the engine's shared generator (n - 1 draws in all).
    // Any list with get_Count, get_Item and set_Item; a null list raises the null-reference error.
    template<class TList>
    static void Shuffle(TList* list)
    {
        TList& items = corvane::Required(list);
        for (int32_t n = items.get_Count(); n >= 2; --n)
        {
            const int32_t k = DrawIndex(n);
            auto picked = items.get_Item(k);
            items.set_Item(k, items.get_Item(n - 1));
            items.set_Item(n - 1, picked);
        }
    }
    template<class T>
    static void Shuffle(corvane::Array<T>* array)
    {
        corvane::Array<T>& items = corvane::Required(array);
        for (int32_t n = items.get_Length(); n >= 2; --n)
        {
            const int32_t k = DrawIndex(n);
            std::swap(items[static_cast<size_t>(k)], items[static_cast<size_t>(n - 1)]);
        }
    }

    // The array cut into new arrays of chunkSize elements in order, the last one holding the rest.
    // A null array raises the null-reference error; a chunk size below 1 the argument error.
    template<class T>
    static System::Collections::Generic::List<corvane::Array<T>*>* SplitIntoChunks(corvane::Array<T>* array,
                                                                                   int32_t chunkSize)
    {
        corvane::Array<T>& items = corvane::Required(array);
        if (chunkSize < 1)
            RaiseChunkSizeTooSmall();
        const int32_t length = items.get_Length();
        const int32_t count = ChunkCount(length, chunkSize);
        auto* chunks = System::Collections::Generic::List<corvane::Array<T>*>::New(count);
        for (int32_t c = 0; c < count; ++c)
        {
            // Computed in 64 bits: the last start plus a chunk may pass the int32 range.
            const int64_t start = static_cast<int64_t>(c) * chunkSize;
            int64_t size = length;
            if (length > chunkSize)
                size = start + chunkSize < length ? chunkSize : length - start;
            auto* chunk = corvane::Array<T>::New(size);
            for (int64_t i = 0; i < size; ++i)
                chunk->UncheckedAt(static_cast<size_t>(i)) = items.UncheckedAt(static_cast<size_t>(start + i));
            chunks->Add(chunk);
        }
        return chunks;
    }

    // Random::Range (0, n) over the shared generator.
    static int32_t DrawIndex(int32_t n);
    // The ceiling of the single-precision quotient length / chunk size, as Mathf.CeilToInt gives it.
    static int32_t ChunkCount(int32_t length, int32_t chunkSize);
    [[noreturn]] static void RaiseChunkSizeTooSmall();
};
