#pragma once

// Registers, in the engine-wide former-name table, the former names that script classes give
// their fields with KestrumEngine.Serialization.FormerlySerializedAsAttribute, under the name of
// every class that has the field (its own and derived ones), so that the converting and JSON
// readers find data stored under an old field name. Runs once at scripting start-up, before any
// data is read; the table is only read afterwards.
void RegisterScriptFormerFieldNames();
