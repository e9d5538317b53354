/*
 * Builds JSON text by appending to FText. FEmpty holds one flag per open object or array, true
 * until its first element, so BeforeValue can put a comma before every later element. FAfterKey
 * makes the value that follows a Key skip the comma, because the key already took it. Callers must
 * pair each Begin with its End and follow each Key with exactly one value.
 */
#include "JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>

void TJsonWriter::BeginObject()
{
    Open('{');
}

void TJsonWriter::EndObject()
{
    Close('}');
}

void TJsonWriter::BeginArray()
{
    Open('[');
}

void TJsonWriter::EndArray()
{
    Close(']');
}

void TJsonWriter::Key(std::string_view key)
{
    BeforeValue();
    AppendEscaped(key);
    FText += ':';
    FAfterKey = true;
}

void TJsonWriter::Number(double value)
{
    // JSON has no NaN or infinity, so such values are written as null.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    std::array<char, 32> buffer{};
    // to_chars gives the shortest text that reads back as the same double, which fits in 32
    // characters.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    FText.append(buffer.data(), result.ptr);
}

void TJsonWriter::Integer(std::int64_t value)
{
    BeforeValue();
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    FText.append(buffer.data(), result.ptr);
}

void TJsonWriter::String(std::string_view value)
{
    BeforeValue();
    AppendEscaped(value);
}

void TJsonWriter::Null()
{
    BeforeValue();
    FText += "null";
}

void TJsonWriter::BeforeValue()
{
    if (FAfterKey) {
        FAfterKey = false;
        return;
    }
    // A top-level value has no enclosing container and needs no comma.
    if (FEmpty.empty())
        return;
    if (!FEmpty.back())
        FText += ',';
    FEmpty.back() = false;
}

void TJsonWriter::Open(char bracket)
{
    BeforeValue();
    FText += bracket;
    FEmpty.push_back(true);
}

void TJsonWriter::Close(char bracket)
{
    FText += bracket;
    FEmpty.pop_back();
}

void TJsonWriter::AppendEscaped(std::string_view value)
{
    static constexpr char Hex[] = "0123456789abcdef";
    FText += '"';
    for (const char c : value) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            FText += '\\';
            FText += c;
        } else if (byte < 0x20) {
            FText += "\\u00";
            FText += Hex[byte >> 4];
            FText += Hex[byte & 0x0F];
        } else {
            FText += c;
        }
    }
    FText += '"';
}
