// The transfers of the value types several classes embed, instantiated once for every transfer
// kind that uses them.

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/Serialization/MathSerializeTraits.h"
#include "Runtime/Serialization/StreamedReader.h"
#include "Runtime/Serialization/StreamedWriter.h"
#include "Runtime/Serialization/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTreeConvertingReader.h"

template<class T>
template<class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kMetaHideInEditor);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kMetaHideInEditor);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kMetaHideInEditor);
    transfer.Transfer(m_RotationOrder, "m_RotationOrder", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsReading)
        ResetCache();
}

template void AnimationCurveTpl<float>::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void AnimationCurveTpl<float>::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
template void AnimationCurveTpl<float>::Transfer<StreamedReader>(StreamedReader&);
template void AnimationCurveTpl<float>::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void AnimationCurveTpl<float>::Transfer<StreamedWriter>(StreamedWriter&);
