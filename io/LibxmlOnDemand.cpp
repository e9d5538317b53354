// The libxml2 functions the workbook readers call, the library opened on the first of them: only
// a workbook needs it, so a start of raterix-cli on a text table does not map it.
#include "OnDemandLibrary.h"

#include <libxml/parser.h>

namespace {

constexpr TOnDemandLibrary Libxml(RATERIX_LIBXML2_SONAME);

} // namespace

#define RATERIX_LIBXML_FORWARD(name, ...) RATERIX_ON_DEMAND_FORWARD(Libxml, name, __VA_ARGS__)

extern "C" {

void xmlInitParser(void)
{
    RATERIX_LIBXML_FORWARD(xmlInitParser);
}

xmlParserCtxtPtr xmlCreateIOParserCtxt(xmlSAXHandlerPtr sax, void *userData,
                                       xmlInputReadCallback read, xmlInputCloseCallback close,
                                       void *context, xmlCharEncoding encoding)
{
    RATERIX_LIBXML_FORWARD(xmlCreateIOParserCtxt, sax, userData, read, close, context, encoding);
}

int xmlCtxtUseOptions(xmlParserCtxtPtr context, int options)
{
    RATERIX_LIBXML_FORWARD(xmlCtxtUseOptions, context, options);
}

int xmlParseDocument(xmlParserCtxtPtr context)
{
    RATERIX_LIBXML_FORWARD(xmlParseDocument, context);
}

void xmlStopParser(xmlParserCtxtPtr context)
{
    RATERIX_LIBXML_FORWARD(xmlStopParser, context);
}

void xmlFreeParserCtxt(xmlParserCtxtPtr context)
{
    RATERIX_LIBXML_FORWARD(xmlFreeParserCtxt, context);
}
}
