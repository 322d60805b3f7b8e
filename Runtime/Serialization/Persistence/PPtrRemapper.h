#pragma once

#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Receives every object reference a remapper visits, with the meta flags in force, and returns
// the instance ID to use in its place.
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};

// Whether the remapper stores the functor's instance IDs back into the references it visits.
enum class ReferenceWriteBack
{
    kVisitOnly,
    kWriteBack,
};

// Ignores plain data and passes every object reference through a functor; with write-back on,
// the returned instance ID replaces the reference.
class PPtrRemapper final : public TransferBase, public TransferKind<kKindRemapper>
{
public:
    PPtrRemapper(GenerateIDFunctor* functor, ReferenceWriteBack writeBack, uint32_t options = kNoTransferOptions);

    template<class T>
    void Transfer(T& data, const char*, uint32_t metaFlags = kNoTransferMetaFlags)
    {
        if constexpr (SerializeTraits<T>::kMightContainReferences)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char*, uint32_t metaFlags = kNoTransferMetaFlags)
    {
        Transfer(data, name, metaFlags);
    }

    void SetVersion(int32_t) {}
    void Align() {}
    template<class T>
    void TransferBasicData(T&)
    {
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = kNoTransferMetaFlags)
    {
        typedef SerializeTraits<Container> Traits;
        typedef typename Traits::element_type Element;
        if constexpr (SerializeTraits<Element>::kMightContainReferences)
        {
            if constexpr (Traits::kIsSequence)
            {
                for (Element& element : data)
                    SerializeTraits<Element>::Transfer(element, *this);
            }
            else
            {
                // Keys may change, so the container is rebuilt from the visited elements.
                Container visited(data.get_allocator());
                for (const auto& stored : data)
                {
                    Element element(stored);
                    SerializeTraits<Element>::Transfer(element, *this);
                    Traits::Insert(visited, std::move(element));
                }
                if (m_WriteBack)
                    data.swap(visited);
            }
        }
    }

    void TransferReference(int32_t& instanceID)
    {
        const int32_t result = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        if (m_WriteBack)
            instanceID = result;
    }

    void TransferTypelessData(uint32_t&, const char*, uint32_t = kNoTransferMetaFlags) {}
    void TransferTypelessDataBytes(uint32_t, void*) {}

    // Brackets fields whose references carry extra flags: the current flags ORed with f.
    void PushMetaFlag(uint32_t metaFlags);
    void PopMetaFlag();
    uint32_t GetMetaFlags() const { return m_CurrentMetaFlags; }
    size_t GetMetaFlagDepth() const { return m_MetaFlagStack.size(); }
    bool IsWriteBack() const { return m_WriteBack; }
    GenerateIDFunctor* GetFunctor() const { return m_Functor; }

private:
    GenerateIDFunctor* m_Functor;
    dynamic_array<uint32_t> m_MetaFlagStack;
    uint32_t m_CurrentMetaFlags;
    bool m_WriteBack;
};
