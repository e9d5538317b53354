#include "XmlStream.h"

#include "RatingFileError.h"

#include <expat.h>

#include <cstring>
#include <limits>

namespace {

constexpr char NamespaceSeparator = '|';

void SplitName(const char *name, std::string_view &uri, std::string_view &local)
{
    const std::string_view whole(name);
    const std::size_t at = whole.rfind(NamespaceSeparator);
    if (at == std::string_view::npos) {
        uri = {};
        local = whole;
    } else {
        uri = whole.substr(0, at);
        local = whole.substr(at + 1);
    }
}

} // namespace

struct TXmlCallbacks
{
    static TXmlStream &Stream(void *data) { return *static_cast<TXmlStream *>(data); }

    // No exception may unwind through expat's C frames: it is kept and thrown after the parse.
    template<class TCall> static void Guarded(void *data, TCall &&call)
    {
        TXmlStream &stream = Stream(data);
        try {
            call(stream.FHandler);
        } catch (...) {
            stream.FPending = std::current_exception();
            XML_StopParser(stream.FParser, XML_FALSE);
        }
    }

    static void Start(void *data, const char *name, const char **attributes)
    {
        std::string_view uri, local;
        SplitName(name, uri, local);
        Guarded(data, [&](TXmlHandler &h) { h.StartElement(uri, local, attributes); });
    }
    static void End(void *data, const char *name)
    {
        std::string_view uri, local;
        SplitName(name, uri, local);
        Guarded(data, [&](TXmlHandler &h) { h.EndElement(uri, local); });
    }
    static void Text(void *data, const char *text, int length)
    {
        const std::string_view chars(text, static_cast<std::size_t>(length));
        Guarded(data, [&](TXmlHandler &h) { h.Characters(chars); });
    }
    static void Doctype(void *data, const char *, const char *, const char *, int)
    {
        TXmlStream &stream = Stream(data);
        stream.FRefused = true;
        XML_StopParser(stream.FParser, XML_FALSE);
    }
};

std::string_view XmlLocalName(const char *qualified)
{
    const char *separator = std::strrchr(qualified, NamespaceSeparator);
    return separator != nullptr ? std::string_view(separator + 1) : std::string_view(qualified);
}

const char *XmlAttribute(TXmlAttributes attributes, std::string_view local,
                         std::string_view namespaceUri)
{
    for (TXmlAttributes a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
        std::string_view uri, name;
        SplitName(a[0], uri, name);
        if (name == local && (namespaceUri.empty() || uri == namespaceUri))
            return a[1];
    }
    return nullptr;
}

TXmlStream::TXmlStream(TXmlHandler &handler, std::string fileName, std::string partName)
    : FHandler(handler)
    , FFileName(std::move(fileName))
    , FPartName(std::move(partName))
    , FParser(XML_ParserCreateNS(nullptr, NamespaceSeparator))
{
    if (FParser == nullptr)
        throw std::bad_alloc();
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(FParser, &TXmlCallbacks::Start, &TXmlCallbacks::End);
    XML_SetCharacterDataHandler(FParser, &TXmlCallbacks::Text);
    XML_SetStartDoctypeDeclHandler(FParser, &TXmlCallbacks::Doctype);
    XML_SetParamEntityParsing(FParser, XML_PARAM_ENTITY_PARSING_NEVER);
}

TXmlStream::~TXmlStream()
{
    XML_ParserFree(FParser);
}

uint64_t TXmlStream::CurrentLine() const
{
    return XML_GetCurrentLineNumber(FParser);
}

void TXmlStream::Parse(const char *data, int length, bool final)
{
    if (XML_Parse(FParser, data, length, final ? XML_TRUE : XML_FALSE) != XML_STATUS_ERROR)
        return;
    if (FPending)
        std::rethrow_exception(FPending);
    const TBilingual place{"part '" + FPartName + "', line " + std::to_string(CurrentLine()),
                           "Teil '" + FPartName + "', Zeile " + std::to_string(CurrentLine())};
    if (FRefused)
        ThrowFileError(FFileName, place,
                       {"a document type declaration is refused (entities are never expanded)",
                        "eine Dokumenttyp-Deklaration wird abgelehnt (Entit\u00e4ten werden nie "
                        "aufgel\u00f6st)"});
    const std::string reason = XML_ErrorString(XML_GetErrorCode(FParser));
    ThrowFileError(FFileName, place,
                   {"the XML is not well-formed (" + reason + ")",
                    "das XML ist nicht wohlgeformt (" + reason + ")"});
}

void TXmlStream::Feed(std::string_view chunk)
{
    constexpr std::size_t largest = static_cast<std::size_t>(std::numeric_limits<int>::max());
    while (!chunk.empty()) {
        const std::size_t size = std::min(chunk.size(), largest);
        Parse(chunk.data(), static_cast<int>(size), false);
        chunk.remove_prefix(size);
    }
}

void TXmlStream::Finish()
{
    Parse(nullptr, 0, true);
}
