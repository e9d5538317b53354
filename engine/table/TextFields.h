#pragma once

#include <cstddef>
#include <string_view>

// The field and line rules that pasted text and its interpretation share.

inline bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

inline bool IsFieldEnd(char c)
{
    return c == '\t' || IsLineBreak(c);
}

// The closing quote of a quoted field whose text starts at p, or the end of its line when there
// is none; two quotes in a row stand for one and do not close it.
inline const char *QuotedFieldEnd(const char *p, const char *end)
{
    while (p < end && !IsLineBreak(*p)) {
        if (*p == '"') {
            if (p + 1 < end && p[1] == '"') {
                p += 2;
                continue;
            }
            break;
        }
        ++p;
    }
    return p;
}

// The one splitter of pasted text. Fields end at a tab; lines at CR LF, CR or LF; a tab at the
// end of a line leaves a final empty field. A field opening with a double quote runs to the
// closing quote, tabs included, and whatever follows that quote up to the next tab is a further
// field; doubled quotes inside stay doubled. The reader makes each field's value:
//   reader.Plain(p, end)    reads a field from p, leaving p at its end (a tab or line break),
//                           so a number can be read in the pass that finds where it stops;
//   reader.Quoted(inside)   the text between the quotes;
//   reader.Empty()          the empty field after a line's last tab.
// onField(line, field, value, bytesLeft) returns false to stop.
template<class TReader, class TOnField>
void ForEachPastedField(std::string_view text, TReader &&reader, TOnField &&onField)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    for (std::size_t line = 0; p < end; ++line) {
        std::size_t field = 0;
        while (p < end && !IsLineBreak(*p)) {
            if (*p == '"') {
                const char *close = QuotedFieldEnd(p + 1, end);
                auto value =
                    reader.Quoted(std::string_view(p + 1, static_cast<std::size_t>(close - p - 1)));
                p = close < end && *close == '"' ? close + 1 : close;
                if (!onField(line, field++, value, static_cast<std::size_t>(end - p)))
                    return;
            } else {
                auto value = reader.Plain(p, end);
                if (!onField(line, field++, value, static_cast<std::size_t>(end - p)))
                    return;
            }
            if (p < end && *p == '\t') {
                ++p;
                if ((p == end || IsLineBreak(*p)) &&
                    !onField(line, field++, reader.Empty(), static_cast<std::size_t>(end - p)))
                    return;
            }
        }
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
}
