/*
 * Converts parsed JSON values to typed optionals, and parses text into such a value. integer()
 * gives nothing rather than a rounded or clamped result, while number() accepts the rounding that
 * a double brings. parse() runs the handler without a decoder, so a "background" string stays in
 * the value like any other.
 */
#include "document/JsonValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "document/JsonParser.h"

namespace JsonValues {

std::optional<qint64> integer(const boost::json::value* value) {
    if (!value) {
        return std::nullopt;
    }
    if (value->is_int64()) {
        return value->get_int64();
    }
    if (value->is_uint64()) {
        const std::uint64_t u = value->get_uint64();
        // 9223372036854775807 still converts; 9223372036854775808 does not fit a qint64 and gives
        // nothing.
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return static_cast<qint64>(u);
        }
        return std::nullopt;
    }
    if (value->is_double()) {
        const double d = value->get_double();
        // 2^63 is exactly representable; the range of qint64 is [-2^63, 2^63).
        constexpr double kLimit = 9223372036854775808.0;
        // The range has to be tested before the cast, which is undefined for a double outside it.
        // 120.0 and -2^63 pass, 120.5 fails the trunc test and 2^63 the upper bound.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -kLimit && d < kLimit) {
            return static_cast<qint64>(d);
        }
    }
    return std::nullopt;
}

std::optional<double> number(const boost::json::value* value) {
    if (!value) {
        return std::nullopt;
    }
    if (value->is_double()) {
        return value->get_double();
    }
    if (value->is_int64()) {
        // Above 2^53 not every integer has a double: 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(value->get_int64());
    }
    if (value->is_uint64()) {
        return static_cast<double>(value->get_uint64());
    }
    return std::nullopt;
}

std::optional<bool> boolean(const boost::json::value* value) {
    if (value && value->is_bool()) {
        return value->get_bool();
    }
    return std::nullopt;
}

std::optional<QString> text(const boost::json::value* value) {
    if (value && value->is_string()) {
        const boost::json::string& s = value->get_string();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    return std::nullopt;
}

bool parse(std::string_view text, boost::json::value& value) {
    try {
        JsonParsing::Parser parser(boost::json::parse_options{}, nullptr, 0);
        boost::json::error_code ec;
        // The false says that no more text follows, so a text cut short is an error. A count below
        // the size means that something is left after the value.
        const size_t used = parser.write_some(false, text.data(), text.size(), ec);
        if (ec || used != text.size()) {
            return false;
        }
        // Assigned only once the checks have passed, so a text they reject leaves the caller's
        // value as it was.
        value = parser.handler().stack.release();
        return true;
    } catch (const std::exception&) {
        return false;  // out of memory, or a string longer than Boost.JSON holds
    }
}

}  // namespace JsonValues
