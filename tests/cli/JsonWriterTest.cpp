#include "JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TJsonWriter, NumbersTakeTheShortestTextThatReadsBack)
{
    struct TCase
    {
        double Value;
        const char *Text;
    };
    constexpr double Inf = std::numeric_limits<double>::infinity();
    for (const TCase &c :
         {TCase{0.8, "0.8"}, TCase{0.1 + 0.2, "0.30000000000000004"}, TCase{-2.5, "-2.5"},
          TCase{1e300, "1e+300"}, TCase{5e-324, "5e-324"}, TCase{2147483647.0, "2147483647"},
          TCase{Inf, "null"}, TCase{-Inf, "null"},
          TCase{std::numeric_limits<double>::quiet_NaN(), "null"}}) {
        TJsonWriter json;
        json.Number(c.Value);
        EXPECT_EQ(json.Text(), c.Text);
    }
}

TEST(TJsonWriter, SeparatesMembersAndNests)
{
    TJsonWriter json;
    json.BeginObject();
    json.Key("a");
    json.Integer(-3);
    json.Key("b");
    json.BeginArray();
    json.EndArray();
    json.Key("c");
    json.BeginArray();
    json.Number(1);
    json.Null();
    json.BeginObject();
    json.EndObject();
    json.EndArray();
    json.Key("d");
    json.BeginObject();
    json.Key("e");
    json.String("x");
    json.EndObject();
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":-3,"b":[],"c":[1,null,{}],"d":{"e":"x"}})");
}

TEST(TJsonWriter, EscapesStrings)
{
    TJsonWriter json;
    json.String("a\"b\\c\td\n\x01 Übereinstimmung");
    EXPECT_EQ(json.Text(), R"("a\"b\\c\u0009d\u000a\u0001 Übereinstimmung")");
}

} // namespace
