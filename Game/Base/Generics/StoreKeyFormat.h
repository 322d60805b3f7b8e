#pragma once

// The fixed texts from which a key-value store forms the keys of its lists and records. Saved data
// is found again only under exactly these texts, so they never change once written. Lists begin
// with kArrayPrefix and records with kRecordPrefix, so neither meets the other or a plain key.
//
//   count of list k             kArrayPrefix + k + kCountSuffix
//   element i of list k         kArrayPrefix + k + kIndexSeparator + i (plain decimal digits)
//   marker of record r          kRecordPrefix + r
//   field f of record r         kRecordPrefix + r + kFieldSeparator + f
namespace StoreKeyFormat
{
inline constexpr char kArrayPrefix[] = "[]";
inline constexpr char kCountSuffix[] = "#count";
inline constexpr char kIndexSeparator[] = "#";
inline constexpr char kRecordPrefix[] = "{}";
inline constexpr char kFieldSeparator[] = ".";
}
