#include "XmlStream.h"

#include "RatingFileError.h"

#include <libxml/parser.h>

#include <algorithm>
#include <mutex>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("XmlStream", english);
}

} // namespace

namespace {

// The short reasons the readers gave before libxml2 took over, for the faults met most often;
// any other keeps libxml2's own words.
std::string Reason(const xmlError &error)
{
    switch (error.code) {
    case XML_ERR_TAG_NAME_MISMATCH:
        return "mismatched tag";
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_TAG_NOT_FINISHED:
        return "no element found";
    case XML_ERR_DOCUMENT_END:
        return "junk after document element";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return "undefined entity";
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return "duplicate attribute";
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
        return "unbound prefix";
    case XML_ERR_INVALID_CHAR:
        return "not well-formed (invalid token)";
    default:
        break;
    }
    std::string message = error.message != nullptr ? error.message : "unknown error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

void InitLibxml()
{
    // libxml2 wants its global state set up once before any parser, from any thread.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

} // namespace

struct TXmlCallbacks
{
    static TXmlStream &Stream(void *data) { return *static_cast<TXmlStream *>(data); }
    static std::string_view View(const xmlChar *text)
    {
        return text != nullptr ? std::string_view(reinterpret_cast<const char *>(text))
                               : std::string_view();
    }

    // Namespace names come from libxml2's dictionary, one pointer per name, and are long: each
    // is measured once.
    static std::string_view Uri(TXmlStream &stream, const xmlChar *uri)
    {
        if (uri != stream.FLastUri) {
            stream.FLastUri = uri;
            stream.FLastUriView = View(uri);
        }
        return stream.FLastUriView;
    }

    // No exception may unwind through libxml2's C frames: it is kept and thrown after the parse.
    template<class TCall> static void Guarded(void *data, TCall &&call)
    {
        TXmlStream &stream = Stream(data);
        if (stream.FPending) {
            xmlStopParser(stream.FContext);
            return;
        }
        try {
            call(stream.FHandler);
        } catch (...) {
            stream.FPending = std::current_exception();
            xmlStopParser(stream.FContext);
        }
    }

    static void Start(void *data, const xmlChar *local, const xmlChar *, const xmlChar *uri, int,
                      const xmlChar **, int attributeCount, int, const xmlChar **attributes)
    {
        const TXmlAttributes list(attributes, attributeCount);
        const std::string_view space = Uri(Stream(data), uri);
        Guarded(data, [&](TXmlHandler &h) { h.StartElement(space, View(local), list); });
    }
    static void End(void *data, const xmlChar *local, const xmlChar *, const xmlChar *uri)
    {
        const std::string_view space = Uri(Stream(data), uri);
        Guarded(data, [&](TXmlHandler &h) { h.EndElement(space, View(local)); });
    }
    static void Text(void *data, const xmlChar *text, int length)
    {
        const std::string_view chars(reinterpret_cast<const char *>(text),
                                     static_cast<std::size_t>(length));
        Guarded(data, [&](TXmlHandler &h) { h.Characters(chars); });
    }
    static void Doctype(void *data, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        TXmlStream &stream = Stream(data);
        stream.FRefused = true;
        xmlStopParser(stream.FContext);
    }
    // Never printed: the first is kept, since libxml2 reports the faults that follow from it too.
    static void Error(void *data, xmlErrorPtr error)
    {
        TXmlStream &stream = Stream(data);
        if (error == nullptr || error->level < XML_ERR_ERROR || stream.FErrorKept)
            return;
        stream.FErrorKept = true;
        stream.FErrorLine = error->line;
        stream.FErrorReason = Reason(*error);
    }

    // A source that throws ends the input; the next callback stops the parser, and the
    // exception is thrown after the parse.
    static int Read(void *data, char *buffer, int size)
    {
        TXmlStream &stream = Stream(data);
        if (stream.FPending)
            return 0;
        try {
            return static_cast<int>((*stream.FSource)(buffer, static_cast<std::size_t>(size)));
        } catch (...) {
            stream.FPending = std::current_exception();
            return 0;
        }
    }
};

std::optional<std::string_view> XmlAttribute(const TXmlAttributes &attributes,
                                             std::string_view local, std::string_view namespaceUri)
{
    for (int i = 0; i < attributes.Count(); ++i) {
        if (attributes.LocalName(i) == local &&
            (namespaceUri.empty() || attributes.Uri(i) == namespaceUri))
            return attributes.Value(i);
    }
    return std::nullopt;
}

TXmlStream::TXmlStream(TXmlHandler &handler, std::string fileName, std::string partName)
    : FHandler(handler)
    , FFileName(std::move(fileName))
    , FPartName(std::move(partName))
{
    InitLibxml();
}

TXmlStream::~TXmlStream()
{
    if (FContext != nullptr)
        xmlFreeParserCtxt(FContext);
}

void TXmlStream::ThrowNotWellFormed(int line, const std::string &reason) const
{
    const std::string number = std::to_string(std::max(line, 1));
    ThrowFileError(FFileName, Text("part '%1', line %2").Arg({FPartName, number}),
                   Text("the XML is not well-formed (%1)").Arg({reason}));
}

void TXmlStream::Parse(const TXmlSource &source)
{
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &TXmlCallbacks::Start;
    sax.endElementNs = &TXmlCallbacks::End;
    sax.characters = &TXmlCallbacks::Text;
    sax.ignorableWhitespace = &TXmlCallbacks::Text;
    sax.cdataBlock = &TXmlCallbacks::Text;
    sax.internalSubset = &TXmlCallbacks::Doctype;
    sax.serror = &TXmlCallbacks::Error;
    FSource = &source;
    FContext = xmlCreateIOParserCtxt(&sax, this, &TXmlCallbacks::Read, nullptr, this,
                                     XML_CHAR_ENCODING_NONE);
    if (FContext == nullptr)
        throw std::bad_alloc();
    // No XML_PARSE_HUGE: libxml2's limits on depth and on the length of names and texts hold.
    // No XML_PARSE_NOENT or XML_PARSE_DTDLOAD: nothing is substituted or loaded.
    xmlCtxtUseOptions(FContext, XML_PARSE_NONET);
    const int result = xmlParseDocument(FContext);
    if (FPending)
        std::rethrow_exception(FPending);
    if (FRefused) {
        const std::string line =
            std::to_string(FContext->input != nullptr ? std::max(FContext->input->line, 1) : 1);
        ThrowFileError(
            FFileName, Text("part '%1', line %2").Arg({FPartName, line}),
            Text("a document type declaration is refused (entities are never expanded)"));
    }
    if (FErrorKept)
        ThrowNotWellFormed(FErrorLine, FErrorReason);
    if (result != 0 || FContext->wellFormed == 0 || FContext->nsWellFormed == 0)
        ThrowNotWellFormed(FContext->lastError.line, Reason(FContext->lastError));
}
