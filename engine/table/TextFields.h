#pragma once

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
