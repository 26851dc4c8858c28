/*
 * Turns the events of Boost.JSON's basic_parser into a value on a value_stack, and can pass one
 * large string to a base64 decoder while it is being read. Scalars and keys are pushed in text
 * order, and the end of an object or array folds its parts into one value. The nesting depth and
 * the last top-level key decide whether a string is diverted. After a complete parse the owner
 * takes the result with stack.release(). The decoder is held by plain pointer and must outlive the
 * parse.
 */
#pragma once
// The JSON parser of map files and preferences (used by their readers only).

#include <QtGlobal>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>
#include <charconv>
#include <string>
#include <string_view>

#include "document/Base64Lines.h"

namespace JsonParsing {

// Builds a Boost.JSON value as Boost.JSON's own parser does, with two differences: numbers
// with a fraction or exponent are read exactly with std::from_chars (Boost.JSON 1.81 can be
// one unit off in the last place), and when given a decoder, the string value of the
// top-level member "background" goes into the decoder instead of into the value.
class Handler {
public:
    // basic_parser takes these limits from its handler and stops with an error when a text exceeds
    // them.
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    explicit Handler(Base64Lines::Decoder* background, qsizetype sizeHint)
        : mBackground(background), mSizeHint(sizeHint) {
        // A value_stack has to be reset before the first push of a new document.
        stack.reset();
    }

    boost::json::value_stack stack;

    bool on_document_begin(boost::json::error_code&) { return true; }
    bool on_document_end(boost::json::error_code&) { return true; }
    bool on_object_begin(boost::json::error_code&) {
        // Arrays count as well as objects, so depth 1 means directly inside the outermost
        // container; a "background" key in [{"background": ""}] is at depth 2 and is left alone.
        ++mDepth;
        return true;
    }
    bool on_object_end(std::size_t n, boost::json::error_code&) {
        --mDepth;
        stack.push_object(n);
        return true;
    }
    bool on_array_begin(boost::json::error_code&) {
        ++mDepth;
        return true;
    }
    bool on_array_end(std::size_t n, boost::json::error_code&) {
        --mDepth;
        stack.push_array(n);
        return true;
    }
    bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        stack.push_chars(s);
        // A long key can arrive in pieces, and on_key() then gets just the last one, so a
        // top-level key is also gathered here to be compared whole.
        if (mDepth == 1) {
            mKey.append(s.data(), s.size());
        }
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        stack.push_key(s);
        if (mDepth == 1) {
            mKey.append(s.data(), s.size());
            // Holds until the next top-level key. Strings nested inside this member's value are
            // not mistaken for it, because they lie deeper than depth 1.
            mKeyIsBackground = mKey == "background";
            mKey.clear();
        }
        return true;
    }
    bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (diverting()) {
            startBackground();
            mBackground->feed(s.data(), s.size());
        } else {
            stack.push_chars(s);
        }
        return true;
    }
    bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (diverting()) {
            // A string that arrives in one piece comes here without any on_string_part() call, so
            // the decoder may still have to be started.
            startBackground();
            mBackground->feed(s.data(), s.size());
            mBackgroundOk = mBackground->finish();
            mInBackground = false;
            // The key has been pushed already and push_object() pairs each key with a value, so
            // one is pushed here although the text went to the decoder.
            stack.push_string({});
        } else {
            stack.push_string(s);
        }
        return true;
    }
    bool on_number_part(boost::json::string_view s, boost::json::error_code&) {
        // Gathers the pieces of a split number, because on_double() needs its whole text.
        mNumber.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code&) {
        // An integer needs no second reading. Pieces left here would end up in front of the text
        // of the next double.
        mNumber.clear();
        stack.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code&) {
        mNumber.clear();
        stack.push_uint64(u);
        return true;
    }
    bool on_double(double d, boost::json::string_view s, boost::json::error_code&) {
        std::string_view text(s.data(), s.size());
        // With pieces gathered, s is just the tail: "12." and then "5" make "12.5". Otherwise s is
        // the whole number.
        if (!mNumber.empty()) {
            mNumber.append(s.data(), s.size());
            text = mNumber;
        }
        double exact = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), exact);
        // The new result counts only when the entire text was read without error. For 1e400, which
        // no double holds, from_chars reports an error and the parser's own d is kept.
        if (ec == std::errc() && end == text.data() + text.size()) {
            d = exact;
        }
        mNumber.clear();
        stack.push_double(d);
        return true;
    }
    bool on_bool(bool b, boost::json::error_code&) {
        stack.push_bool(b);
        return true;
    }
    bool on_null(boost::json::error_code&) {
        stack.push_null();
        return true;
    }
    bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

    // The last "background" string was base64 text.
    bool backgroundOk() const { return mBackgroundOk; }
    // The parser is inside the top-level "background" string, whose text goes to the decoder.
    bool inBackground() const { return mInBackground; }

private:
    bool diverting() const { return mBackground && mDepth == 1 && mKeyIsBackground; }
    void startBackground() {
        // Runs for each piece but calls start() at the first one only, so later pieces continue
        // the same text. on_string() clears the flag, so a repeated "background" member starts the
        // decoder again.
        if (!mInBackground) {
            mInBackground = true;
            mBackground->start(mSizeHint);
        }
    }

    Base64Lines::Decoder* mBackground;
    qsizetype mSizeHint;
    int mDepth = 0;
    std::string mKey;
    std::string mNumber;
    bool mKeyIsBackground = false;
    bool mInBackground = false;
    // Stays false when no "background" string was diverted.
    bool mBackgroundOk = false;
};

using Parser = boost::json::basic_parser<Handler>;

}  // namespace JsonParsing
