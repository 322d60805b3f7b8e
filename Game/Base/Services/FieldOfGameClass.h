#pragma once

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <algorithm>
#include <cstddef>

// A serialized field that a class below the views types by an engine base class while the data
// puts a view in it: the field is declared to the runtime as holding the game class of that
// script name, found on first use, so loading and describing the data check the view's class as
// they would for a field of the view's own type, and the declaring class needs no view header.
// The view code that reads the field casts it to its class.
//
//     CORVANE_DEFINE_CLASS(Settings, ..., FieldOfGameClass<"GainLabel">(CORVANE_FIELD(labelPrefab, ...)))

// The script name of a game class, as a template argument.
template<std::size_t Length>
struct GameClassName
{
    constexpr GameClassName(const char (&name)[Length]) { std::copy_n(name, Length, text); }
    char text[Length];
};

// The game class of the script name; a name that no game class has, or a class that is not a
// BaseClass, is reported and ends the program, a declaration fault no data can mend.
const corvane::Class& FindGameClass(const char* name, const corvane::Class& baseClass);

template<GameClassName Name, class BaseClass>
const corvane::Class& GameClassNamed()
{
    static const corvane::Class& klass = FindGameClass(Name.text, corvane::ClassOf<BaseClass>());
    return klass;
}

template<GameClassName Name, class Field, std::size_t Offset>
corvane::detail::ValueFieldItem<Field, Offset> FieldOfGameClass(corvane::detail::ValueFieldItem<Field, Offset> field)
{
    field.type = corvane::TypeReference{&GameClassNamed<Name, Field>, false};
    return field;
}
