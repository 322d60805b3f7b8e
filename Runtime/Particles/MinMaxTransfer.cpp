// The stored forms of the particle settings' value types, for every transfer kind.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

// The order of the calls is the stored order. Writer, readers and type tree all run this one body,
// which keeps them in step; moving a line changes the layout for all of them.
template<class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    // The state takes only two bytes, so the padding is what brings the next field back to an
    // aligned offset.
    transfer.Align();
    // The fast form is derived from what was read and never stored.
    if constexpr (TransferFunction::kIsReading)
        BuildSplitCubics();
}

// No member is derived from the others, so nothing has to be rebuilt after a read; the merged
// tables are filled on request by BuildMergedGradients.
template<class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

// The Transfer bodies are defined in a .cpp, so other sources can link only to the kinds
// instantiated here. A new transfer kind needs its own line in this list.
#define KESTRUM_INSTANTIATE_PARTICLE_VALUE_TRANSFERS(Type)                                                             \
    template void Type::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);                                                   \
    template void Type::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);                                 \
    template void Type::Transfer<StreamedReader>(StreamedReader&);                                                     \
    template void Type::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);                                       \
    template void Type::Transfer<StreamedWriter>(StreamedWriter&);

KESTRUM_INSTANTIATE_PARTICLE_VALUE_TRANSFERS(MinMaxCurve)
KESTRUM_INSTANTIATE_PARTICLE_VALUE_TRANSFERS(MinMaxGradient)
