// Turns the translators' catalogues (Qt Linguist .ts files) into a C++ table that the program
// carries in its read-only data, so no layer loads a file at start-up and raterix-cli stays free
// of Qt. Reads the subset of the format that Linguist writes: contexts of messages with a source
// and a translation; unfinished or vanished translations count as missing.
//
// raterix-catalogue <output.cpp> <code>=<file.ts> ... [pseudo:<code>=<file.ts>]
// A pseudo catalogue brackets every source text of the given file.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

struct TMessage
{
    std::string Context;
    std::string Source;
    std::string Translation;
    bool Finished = true;
};

class TTsReader
{
public:
    explicit TTsReader(std::string text)
        : FText(std::move(text))
    {
    }

    std::vector<TMessage> Messages()
    {
        std::vector<TMessage> messages;
        std::string context;
        TMessage message;
        std::string *field = nullptr;
        while (FAt < FText.size()) {
            if (FText[FAt] != '<') {
                const size_t end = FText.find('<', FAt);
                const std::string_view raw(FText.data() + FAt, Until(end) - FAt);
                if (field)
                    *field += Decoded(raw);
                FAt = Until(end);
                continue;
            }
            if (Skip("<?", "?>") || Skip("<!--", "-->") || Skip("<!", ">"))
                continue;
            const size_t close = FText.find('>', FAt);
            if (close == std::string::npos)
                Fail("an unclosed tag");
            std::string tag = FText.substr(FAt + 1, close - FAt - 1);
            FAt = close + 1;
            const bool empty = !tag.empty() && tag.back() == '/';
            if (empty)
                tag.pop_back();
            const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n"));
            if (name == "name" || name == "source" || name == "translation") {
                std::string *target = name == "name"     ? &context
                                      : name == "source" ? &message.Source
                                                         : &message.Translation;
                target->clear();
                field = empty ? nullptr : target;
                if (name == "translation") {
                    // Linguist keeps the unreviewed and the dropped with the finished ones.
                    message.Finished = tag.find("type=\"unfinished\"") == std::string::npos &&
                                       tag.find("type=\"vanished\"") == std::string::npos &&
                                       tag.find("type=\"obsolete\"") == std::string::npos;
                }
            } else if (name == "/name" || name == "/source" || name == "/translation") {
                field = nullptr;
            } else if (name == "message") {
                message = TMessage{};
            } else if (name == "/message") {
                message.Context = context;
                messages.push_back(message);
            }
        }
        return messages;
    }

private:
    size_t Until(size_t end) const { return end == std::string::npos ? FText.size() : end; }

    bool Skip(std::string_view open, std::string_view close)
    {
        if (FText.compare(FAt, open.size(), open) != 0)
            return false;
        const size_t end = FText.find(close, FAt + open.size());
        if (end == std::string::npos)
            Fail("an unclosed markup");
        FAt = end + close.size();
        return true;
    }

    static void AppendUtf8(std::string &out, unsigned long code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::string Decoded(std::string_view raw) const
    {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const size_t semicolon = raw.find(';', i);
            if (semicolon == std::string_view::npos)
                Fail("an unfinished entity");
            const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (entity.size() > 1 && entity[0] == '#')
                AppendUtf8(out, entity[1] == 'x'
                                    ? std::stoul(std::string(entity.substr(2)), nullptr, 16)
                                    : std::stoul(std::string(entity.substr(1)), nullptr, 10));
            else
                Fail("an unknown entity &" + std::string(entity) + ";");
            i = semicolon;
        }
        return out;
    }

    [[noreturn]] void Fail(const std::string &what) const
    {
        throw std::runtime_error(what + " near byte " + std::to_string(FAt));
    }

    std::string FText;
    size_t FAt = 0;
};

// Octal escapes of three digits end where they must, whatever character follows.
std::string CppLiteral(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entries sorted by context and source, as the lookup's binary search needs them.
void WriteTable(std::ostream &out, size_t number, std::vector<TMessage> messages,
                const std::string &path)
{
    std::sort(messages.begin(), messages.end(), [](const TMessage &a, const TMessage &b) {
        return std::tie(a.Context, a.Source) < std::tie(b.Context, b.Source);
    });
    for (size_t i = 1; i < messages.size(); ++i) {
        if (messages[i].Context == messages[i - 1].Context &&
            messages[i].Source == messages[i - 1].Source)
            throw std::runtime_error(path + ": \"" + messages[i].Source + "\" twice in context " +
                                     messages[i].Context);
    }
    out << "\nconst TCatalogueEntry Entries" << number << "[] = {\n";
    for (const TMessage &message : messages) {
        if (!message.Finished || message.Translation.empty())
            continue;
        out << "    {" << CppLiteral(message.Context) << ", " << CppLiteral(message.Source) << ",\n"
            << "     " << CppLiteral(message.Translation) << "},\n";
    }
    out << "};\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: raterix-catalogue <output.cpp> [pseudo:]<code>=<file.ts> ...\n";
        return 2;
    }
    try {
        std::ostringstream out;
        out << "// Generated from the catalogues in translations/: edit those, not this.\n"
               "#include \"CatalogueTables.h\"\n\nnamespace {\n";
        std::vector<std::string> codes;
        for (int i = 2; i < argc; ++i) {
            std::string argument = argv[i];
            const bool pseudo = argument.rfind("pseudo:", 0) == 0;
            if (pseudo)
                argument.erase(0, 7);
            const size_t equals = argument.find('=');
            if (equals == std::string::npos)
                throw std::runtime_error("expected <code>=<file.ts>: " + argument);
            const std::string path = argument.substr(equals + 1);
            std::vector<TMessage> messages = TTsReader(ReadFile(path)).Messages();
            if (pseudo) {
                for (TMessage &message : messages) {
                    message.Translation = "[" + message.Source + "]";
                    message.Finished = true;
                }
            }
            WriteTable(out, codes.size(), std::move(messages), path);
            codes.push_back(argument.substr(0, equals));
        }
        out << "\n} // namespace\n\nstd::span<const TCatalogue> Catalogues()\n{\n"
               "    static const TCatalogue catalogues[] = {\n";
        for (size_t i = 0; i < codes.size(); ++i)
            out << "        {" << CppLiteral(codes[i]) << ", Entries" << i << "},\n";
        out << "    };\n    return catalogues;\n}\n";
        // Rewritten only when changed, so a touched catalogue rebuilds one object.
        const std::string text = out.str();
        std::ifstream old(argv[1], std::ios::binary);
        std::ostringstream oldText;
        oldText << old.rdbuf();
        if (!old || oldText.str() != text) {
            old.close();
            std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
            file << text;
            if (!file)
                throw std::runtime_error(std::string("cannot write ") + argv[1]);
        }
    } catch (const std::exception &error) {
        std::cerr << "raterix-catalogue: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
