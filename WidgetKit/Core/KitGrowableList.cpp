/*
 * Holds the parts of the growable list that do not depend on its element type: the raise helpers
 * its templates call, the image they register in, and the three generic definitions they
 * instantiate.
 */
#include "WidgetKit/Core/KitGrowableList.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "WidgetKit/WidgetKitAssembly.h"

namespace kit_detail
{
void RaiseStoreIndexOutOfRange()
{
    corvane::Raise(
        static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::IndexOutOfRangeException>())));
}

// The list's Slot calls this before its range check, so a list without a store ends here whatever
// the index.
void RaiseMissingStore()
{
    corvane::Raise(nullptr);
}

void RaiseNotSupported()
{
    corvane::Raise(
        static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::NotSupportedException>())));
}
}

corvane::Image* KitGrowableListImage()
{
    return &WidgetKitAssembly().GetImage();
}

// The names must match those the templates pass in their CorvaneStaticClass. ClassOf is handed
// over as a function, not called here.
CORVANE_DEFINE_CLASS(KitGrowableListDefinition, WidgetKitAssembly, "", "KitGrowableList`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1, &corvane::ClassOf<KitGrowableList<corvane::Object*>>))
CORVANE_DEFINE_CLASS(KitGrowableListEnumeratorDefinition, WidgetKitAssembly, "", "KitGrowableListEnumerator`1",
                     corvane::kClassPublic,
                     corvane::GenericDefinition(1, &corvane::ClassOf<KitGrowableListEnumerator<corvane::Object*>>))
CORVANE_DEFINE_CLASS(KitListComparisonDefinition, WidgetKitAssembly, "", "KitListComparison`1",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::GenericDefinition(1, &corvane::ClassOf<KitListComparison<corvane::Object*>>))
