#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "UISystem/EventSystem/IndexedUniqueList.h"
#include "UISystem/Masking/ClippingProvider.h"

// Every clipping provider of the process, asked to clip once per rebuild pass in registration
// order (a removal moves the last provider into the gap).
class ClipMaskRegistry : public corvane::Object
{
    CORVANE_CLASS(ClipMaskRegistry, corvane::Object)

    static ClipMaskRegistry* get_instance();
    // A provider registered during the pass is asked in the same pass.
    void RunClipping();
    // Null is ignored; a provider is held once.
    static void Register(IClippingProvider* provider);
    static void Unregister(IClippingProvider* provider);

    IndexedUniqueList<corvane::Object*>* m_Clippers = nullptr;
    static inline ClipMaskRegistry* s_Instance = nullptr;
};
