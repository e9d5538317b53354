#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// libxml2's own name for its parser context.
struct _xmlParserCtxt; // NOLINT(bugprone-reserved-identifier)

// An element's attributes as libxml2 hands them over: five pointers each (local name, prefix,
// namespace URI, value, end of value). The values are not zero-terminated.
class TXmlAttributes
{
public:
    TXmlAttributes(const unsigned char **raw, int count)
        : FRaw(raw)
        , FCount(count)
    {
    }

    int Count() const { return FCount; }
    std::string_view LocalName(int i) const { return Text(FRaw[std::ptrdiff_t{5} * i]); }
    std::string_view Uri(int i) const { return Text(FRaw[std::ptrdiff_t{5} * i + 2]); }
    std::string_view Value(int i) const
    {
        const char *begin = reinterpret_cast<const char *>(FRaw[std::ptrdiff_t{5} * i + 3]);
        const char *end = reinterpret_cast<const char *>(FRaw[std::ptrdiff_t{5} * i + 4]);
        return std::string_view(begin, static_cast<std::size_t>(end - begin));
    }

private:
    static std::string_view Text(const unsigned char *text)
    {
        return text != nullptr ? std::string_view(reinterpret_cast<const char *>(text))
                               : std::string_view();
    }

    const unsigned char **FRaw;
    int FCount;
};

// The value of the attribute whose local name is local, or nullopt; with namespaceUri, only
// one of that namespace.
std::optional<std::string_view> XmlAttribute(const TXmlAttributes &attributes,
                                             std::string_view local,
                                             std::string_view namespaceUri = {});

// What a reader of one XML part does with its elements. Names arrive as namespace URI and
// local name.
class TXmlHandler
{
public:
    virtual ~TXmlHandler() = default;
    virtual void StartElement(std::string_view uri, std::string_view local,
                              const TXmlAttributes &attributes) = 0;
    virtual void EndElement(std::string_view uri, std::string_view local) = 0;
    virtual void Characters(std::string_view text) = 0;
};

// Where the parser pulls a part's bytes from: fills at most size bytes of buffer and returns
// how many, 0 at the end; may throw.
using TXmlSource = std::function<std::size_t(char *buffer, std::size_t size)>;

// Reads one XML part through libxml2's SAX parser, which pulls the bytes as it goes. A document
// type declaration is refused outright, so no entity, internal or external, is ever expanded;
// nothing is ever fetched from the network.
class TXmlStream
{
public:
    TXmlStream(TXmlHandler &handler, std::string fileName, std::string partName);
    ~TXmlStream();
    TXmlStream(const TXmlStream &) = delete;
    TXmlStream &operator=(const TXmlStream &) = delete;

    // Throws TRatingFileError naming the file, the part and the line, or what the handler or
    // the source threw.
    void Parse(const TXmlSource &source);

private:
    [[noreturn]] void ThrowNotWellFormed(int line, const std::string &reason) const;

    TXmlHandler &FHandler;
    std::string FFileName;
    std::string FPartName;
    _xmlParserCtxt *FContext = nullptr;
    const TXmlSource *FSource = nullptr;
    const unsigned char *FLastUri = nullptr;
    std::string_view FLastUriView;

    friend struct TXmlCallbacks;
    bool FRefused = false;
    std::exception_ptr FPending;
    bool FErrorKept = false;
    int FErrorLine = 0;
    std::string FErrorReason;
};
