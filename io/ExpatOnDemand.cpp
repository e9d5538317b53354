// The expat functions the workbook readers call, the library opened on the first of them: only a
// workbook needs it, so a start of raterix-cli on a text table does not map it.
#include "OnDemandLibrary.h"

#include <expat.h>

namespace {

// Constant-initialized, so no constructor runs at program start; every wrapper below goes through
// this one handle.
constexpr TOnDemandLibrary Expat(RATERIX_EXPAT_SONAME);

} // namespace

#define RATERIX_EXPAT_FORWARD(name, ...) RATERIX_ON_DEMAND_FORWARD(Expat, name, __VA_ARGS__)

extern "C" {

// Takes only an error code and no parser, but it still resolves through the same handle.
const XML_LChar *XML_ErrorString(enum XML_Error code)
{
    RATERIX_EXPAT_FORWARD(XML_ErrorString, code);
}

XML_Size XML_GetCurrentLineNumber(XML_Parser parser)
{
    RATERIX_EXPAT_FORWARD(XML_GetCurrentLineNumber, parser);
}

enum XML_Error XML_GetErrorCode(XML_Parser parser)
{
    RATERIX_EXPAT_FORWARD(XML_GetErrorCode, parser);
}

// The buffer and its int length are passed as given; splitting large input into chunks is left to
// the caller.
enum XML_Status XML_Parse(XML_Parser parser, const char *text, int length, int isFinal)
{
    RATERIX_EXPAT_FORWARD(XML_Parse, parser, text, length, isFinal);
}

// Each parser the readers create comes from here, so parsers and every later call on them go
// through the one handle.
XML_Parser XML_ParserCreateNS(const XML_Char *encoding, XML_Char separator)
{
    RATERIX_EXPAT_FORWARD(XML_ParserCreateNS, encoding, separator);
}

// A parser made through the handle is also freed through it.
void XML_ParserFree(XML_Parser parser)
{
    RATERIX_EXPAT_FORWARD(XML_ParserFree, parser);
}

void XML_SetCharacterDataHandler(XML_Parser parser, XML_CharacterDataHandler handler)
{
    RATERIX_EXPAT_FORWARD(XML_SetCharacterDataHandler, parser, handler);
}

void XML_SetElementHandler(XML_Parser parser, XML_StartElementHandler start,
                           XML_EndElementHandler end)
{
    RATERIX_EXPAT_FORWARD(XML_SetElementHandler, parser, start, end);
}

int XML_SetParamEntityParsing(XML_Parser parser, enum XML_ParamEntityParsing parsing)
{
    RATERIX_EXPAT_FORWARD(XML_SetParamEntityParsing, parser, parsing);
}

void XML_SetStartDoctypeDeclHandler(XML_Parser parser, XML_StartDoctypeDeclHandler start)
{
    RATERIX_EXPAT_FORWARD(XML_SetStartDoctypeDeclHandler, parser, start);
}

void XML_SetUserData(XML_Parser parser, void *userData)
{
    RATERIX_EXPAT_FORWARD(XML_SetUserData, parser, userData);
}

enum XML_Status XML_StopParser(XML_Parser parser, XML_Bool resumable)
{
    RATERIX_EXPAT_FORWARD(XML_StopParser, parser, resumable);
}
}
