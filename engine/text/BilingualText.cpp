#include "BilingualText.h"

TBilingual operator+(const TBilingual &a, const TBilingual &b)
{
    return {a.English + b.English, a.German + b.German};
}

TBilingual LinePlace(uint64_t line)
{
    const std::string number = std::to_string(line);
    return {"line " + number, "Zeile " + number};
}

TBilingual LinesPlace(uint64_t first, uint64_t second)
{
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    return {"lines " + a + " and " + b, "Zeilen " + a + " und " + b};
}
