#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

struct XML_ParserStruct;

// An attribute list as expat hands it over: name, value, name, value, ..., null.
using TXmlAttributes = const char **;

// An element's or attribute's name as expat hands it over, without its namespace.
std::string_view XmlLocalName(const char *qualified);

// The value of the attribute whose local name (after the namespace) is local, or nullptr; with
// namespaceUri, only one of that namespace.
const char *XmlAttribute(TXmlAttributes attributes, std::string_view local,
                         std::string_view namespaceUri = {});

// What a reader of one XML part does with its elements. Names arrive as namespace URI and
// local name.
class TXmlHandler
{
public:
    virtual ~TXmlHandler() = default;
    virtual void StartElement(std::string_view uri, std::string_view local,
                              TXmlAttributes attributes) = 0;
    virtual void EndElement(std::string_view uri, std::string_view local) = 0;
    virtual void Characters(std::string_view text) = 0;
};

// Feeds one XML part through expat, chunk by chunk. A document type declaration is refused
// outright, so no entity, internal or external, is ever expanded.
class TXmlStream
{
public:
    TXmlStream(TXmlHandler &handler, std::string fileName, std::string partName);
    ~TXmlStream();
    TXmlStream(const TXmlStream &) = delete;
    TXmlStream &operator=(const TXmlStream &) = delete;

    // Throws TRatingFileError naming the file, the part and the line.
    void Feed(std::string_view chunk);
    void Finish();
    uint64_t CurrentLine() const;

private:
    void Parse(const char *data, int length, bool final);

    TXmlHandler &FHandler;
    std::string FFileName;
    std::string FPartName;
    XML_ParserStruct *FParser;

    friend struct TXmlCallbacks;
    bool FRefused = false;
    std::exception_ptr FPending;
};
