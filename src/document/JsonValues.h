#pragma once

#include <QString>
#include <boost/json/value.hpp>
#include <optional>
#include <string_view>

// Typed values of parsed JSON, as the map file and the preferences file read them. Each reader
// takes the value found under a key (nullptr: the key is missing) and returns nothing when the
// key is missing or its value does not convert:
// - integer: a JSON integer in the 64-bit signed range, or a JSON number with a whole value in
//   that range (120.0, 1.2e2). A fraction (120.5), a string ("120"), a Boolean or null does
//   not convert.
// - number: any JSON number.
// - boolean: true or false only (not 0 or 1, not "true").
// - text: a JSON string.
namespace JsonValues {
std::optional<qint64> integer(const boost::json::value* value);
std::optional<double> number(const boost::json::value* value);
std::optional<bool> boolean(const boost::json::value* value);
std::optional<QString> text(const boost::json::value* value);

// Parses JSON text into a value; false when the text is not one valid JSON value. Numbers
// with a fraction or an exponent are read exactly (the nearest double to the text).
bool parse(std::string_view text, boost::json::value& value);
}  // namespace JsonValues
