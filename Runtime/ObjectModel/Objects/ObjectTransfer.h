#pragma once

// Declares, inside an engine class, its one Transfer template and the six transfer slots of Object
// it overrides. Their definitions come from IMPLEMENT_OBJECT_TRANSFER (Serialization/TransferSlots.h)
// where the template is defined: the class's source file, or for the object model's own classes,
// which sit below serialization, Serialization/ObjectModelTransfers.cpp.
#define DECLARE_OBJECT_TRANSFER()                                                                                      \
    template<class TransferFunction>                                                                                   \
    void Transfer(TransferFunction& transfer);                                                                         \
    void Transfer(StreamedWriter& transfer) override;                                                                  \
    void Transfer(StreamedReader& transfer) override;                                                                  \
    void Transfer(PPtrRemapper& transfer) override;                                                                    \
    void Transfer(TypeTreeBuilder& transfer) override;                                                                 \
    void Transfer(SwappedStreamedReader& transfer) override;                                                           \
    void Transfer(TypeTreeConvertingReader& transfer) override;
