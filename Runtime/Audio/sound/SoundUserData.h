#pragma once

#include "Runtime/CoreServices/Containers/WeakPtrSharedData.h"

#include <cstdint>

// Typed user data handed to the audio kit with a sound or a channel: code that reads it back from
// the kit accepts the object only when the tag is the one of the type it expects.
struct SoundUserDataGeneric
{
    uint32_t typeTag;
    void* object;
    const char* typeName;

    // The CRC-32 of the type's name text, computed once per name by the caller.
    static uint32_t TagOfTypeName(const char* typeName);

    template<class T>
    static T* Get(void* userData)
    {
        const SoundUserDataGeneric* record = static_cast<const SoundUserDataGeneric*>(userData);
        if (record == nullptr || record->typeTag != T::GetUserDataTag())
            return nullptr;
        return static_cast<T*>(record->object);
    }
};

// The reference record shared by the handles of one sound or channel object: the object holds one
// reference and clears the pointer when it goes, every handle holds one more.
template<class T>
class WeakPtr
{
public:
    class SharedData : public WeakPtrSharedData
    {
    public:
        SharedData(T* object, MemoryLabel label) : WeakPtrSharedData(label), m_Object(object) {}
        virtual T* GetObject() const { return m_Object; }
        void Clear() { m_Object = nullptr; }

    private:
        T* m_Object;
    };
};
