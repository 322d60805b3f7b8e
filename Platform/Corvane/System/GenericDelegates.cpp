/*
 * Registers the definitions behind the generic delegates, each with its instance over Object*.
 * Action1 and Action2 need separate C++ names because class templates cannot share one name with
 * different parameter counts; the registered names differ only after the backtick.
 */
#include "Platform/Corvane/System/GenericDelegates.h"

using namespace corvane;

CORVANE_DEFINE_CLASS(System::PredicateDefinition, CoreLibrary, "System", "Predicate`1", kClassPublic | kClassSealed,
                     GenericDefinition(1, &ClassOf<System::Predicate<Object*>>))
CORVANE_DEFINE_CLASS(System::ComparisonDefinition, CoreLibrary, "System", "Comparison`1", kClassPublic | kClassSealed,
                     GenericDefinition(1, &ClassOf<System::Comparison<Object*>>))
CORVANE_DEFINE_CLASS(System::Action1Definition, CoreLibrary, "System", "Action`1", kClassPublic | kClassSealed,
                     GenericDefinition(1, &ClassOf<System::Action1<Object*>>))
CORVANE_DEFINE_CLASS(System::Action2Definition, CoreLibrary, "System", "Action`2", kClassPublic | kClassSealed,
                     GenericDefinition(2, &ClassOf<System::Action2<Object*, Object*>>))
