// Build-time tool: turns the pinned icon packages into the embedded icon resources. Each set
// becomes one compact JSON object (icon name -> list of [tag, {attribute: value}] nodes), is
// compressed as raw DEFLATE, Base64-encoded and written, with the set's licence text, into one
// generated C++ source. Sizes are checked against icons/IconVectorSources.h.
//
// Usage: brelvo-icon-resources --lucide-nodes FILE --lucide-license FILE
//            --heroicons-dir DIR --heroicons-license FILE
//            --phosphor-dir DIR --phosphor-license FILE --output FILE

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "icons/IconVectorSources.h"

namespace fs = std::filesystem;

namespace {

struct GeneratorError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct Element
{
    std::string tag;
    Attributes attributes;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw GeneratorError("cannot read " + path.string());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void appendUtf8(std::string& out, std::uint32_t code)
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

std::string decodeEntities(const std::string& text, const fs::path& file)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string::npos)
            throw GeneratorError("unterminated entity in " + file.string());
        const std::string name = text.substr(i + 1, end - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            appendUtf8(out,
                       std::uint32_t(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10)));
        } else
            throw GeneratorError("unknown entity &" + name + "; in " + file.string());
        i = end;
    }
    return out;
}

// The start tags of a small SVG file in document order (closing tags, comments, processing
// instructions and declarations skipped). Enough for the flat files of the icon packages.
std::vector<Element> startTags(const std::string& text, const fs::path& file)
{
    std::vector<Element> elements;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", i);
            if (end == std::string::npos)
                throw GeneratorError("unterminated comment in " + file.string());
            i = end + 3;
            continue;
        }
        if (i + 1 < text.size() &&
            (text[i + 1] == '/' || text[i + 1] == '?' || text[i + 1] == '!')) {
            const std::size_t end = text.find('>', i);
            if (end == std::string::npos)
                throw GeneratorError("unterminated tag in " + file.string());
            i = end + 1;
            continue;
        }
        ++i;
        Element element;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '/')
            element.tag += text[i++];
        for (;;) {
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size())
                throw GeneratorError("unterminated tag in " + file.string());
            if (text[i] == '>') {
                ++i;
                break;
            }
            if (text[i] == '/') {
                ++i;
                continue;
            }
            std::string name;
            while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' &&
                   text[i] != '/')
                name += text[i++];
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size() || text[i] != '=')
                throw GeneratorError("attribute without value in " + file.string());
            ++i;
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
                throw GeneratorError("unquoted attribute in " + file.string());
            const char quote = text[i++];
            const std::size_t end = text.find(quote, i);
            if (end == std::string::npos)
                throw GeneratorError("unterminated attribute in " + file.string());
            element.attributes.emplace_back(name, decodeEntities(text.substr(i, end - i), file));
            i = end + 1;
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

// Attributes of the root element that describe the document rather than painting.
bool isDocumentAttribute(const std::string& name)
{
    return name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name == "viewBox" ||
           name == "width" || name == "height" || name == "class" || name == "id" ||
           name == "version" || name == "role" || name.rfind("aria-", 0) == 0 ||
           name.rfind("data-", 0) == 0;
}

bool isDrawableTag(const std::string& tag)
{
    return tag == "path" || tag == "circle" || tag == "rect" || tag == "line" || tag == "ellipse" ||
           tag == "polygon" || tag == "polyline";
}

void appendJsonString(std::string& out, const std::string& text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                static const char digits[] = "0123456789abcdef";
                out += "\\u00";
                out += digits[byte >> 4];
                out += digits[byte & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// One icon file: every drawable element, with the root's painting attributes copied onto it
// (an element's own attribute wins over the root's of the same name).
std::vector<Element> iconNodes(const fs::path& file, const std::string& expectedViewBox)
{
    const std::vector<Element> tags = startTags(readFile(file), file);
    if (tags.empty() || tags.front().tag != "svg")
        throw GeneratorError("no svg root in " + file.string());
    const Element& root = tags.front();
    Attributes inherited;
    bool viewBoxMatches = false;
    for (const auto& [name, value] : root.attributes) {
        if (name == "viewBox")
            viewBoxMatches = value == expectedViewBox;
        if (!isDocumentAttribute(name))
            inherited.emplace_back(name, value);
    }
    if (!viewBoxMatches)
        throw GeneratorError("unexpected view box in " + file.string());

    std::vector<Element> nodes;
    for (std::size_t i = 1; i < tags.size(); ++i) {
        if (!isDrawableTag(tags[i].tag))
            throw GeneratorError("unsupported element <" + tags[i].tag + "> in " + file.string());
        Element node{tags[i].tag, inherited};
        for (const auto& attribute : tags[i].attributes) {
            const auto same =
                std::find_if(node.attributes.begin(), node.attributes.end(),
                             [&](const auto& a) { return a.first == attribute.first; });
            if (same != node.attributes.end())
                same->second = attribute.second;
            else
                node.attributes.push_back(attribute);
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::string tableJson(const std::map<std::string, std::vector<Element>>& icons)
{
    std::string out = "{";
    bool firstIcon = true;
    for (const auto& [name, nodes] : icons) {
        if (!firstIcon)
            out += ',';
        firstIcon = false;
        appendJsonString(out, name);
        out += ":[";
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            if (n > 0)
                out += ',';
            out += '[';
            appendJsonString(out, nodes[n].tag);
            out += ",{";
            for (std::size_t a = 0; a < nodes[n].attributes.size(); ++a) {
                if (a > 0)
                    out += ',';
                appendJsonString(out, nodes[n].attributes[a].first);
                out += ':';
                appendJsonString(out, nodes[n].attributes[a].second);
            }
            out += "}]";
        }
        out += ']';
    }
    out += '}';
    return out;
}

std::vector<fs::path> svgFiles(const fs::path& folder)
{
    if (!fs::is_directory(folder))
        throw GeneratorError("missing icon folder " + folder.string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string heroiconsJson(const fs::path& folder, std::int64_t& iconCount)
{
    std::map<std::string, std::vector<Element>> icons;
    for (const char* style : {"outline", "solid"})
        for (const fs::path& file : svgFiles(folder / style))
            icons[std::string(style) + "/" + file.stem().string()] = iconNodes(file, "0 0 24 24");
    iconCount = std::int64_t(icons.size());
    return tableJson(icons);
}

std::string phosphorJson(const fs::path& folder, std::int64_t& iconCount)
{
    std::map<std::string, std::vector<Element>> icons;
    for (const std::string weight : {"bold", "duotone", "fill", "light", "regular", "thin"}) {
        const std::string suffix = "-" + weight;
        for (const fs::path& file : svgFiles(folder / weight)) {
            std::string name = file.stem().string();
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                name.erase(name.size() - suffix.size());
            icons[weight + "/" + name] = iconNodes(file, "0 0 256 256");
        }
    }
    iconCount = std::int64_t(icons.size());
    return tableJson(icons);
}

std::string rawDeflate(const std::string& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw GeneratorError("cannot start compression");
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw GeneratorError("compression failed");
    return out;
}

std::string base64Lines(const std::string& data)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t group = std::uint32_t(static_cast<unsigned char>(data[i])) << 16;
        if (i + 1 < data.size())
            group |= std::uint32_t(static_cast<unsigned char>(data[i + 1])) << 8;
        if (i + 2 < data.size())
            group |= std::uint32_t(static_cast<unsigned char>(data[i + 2]));
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[group & 63] : '=';
        column += 4;
        if (column == 76) {
            out += '\n';
            column = 0;
        }
    }
    return out;
}

// A C++ string literal split into lines; every byte outside printable ASCII is an octal escape.
std::string cppLiteral(const std::string& text)
{
    std::string out = "\n    \"";
    std::size_t column = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F || c == '?') {
            // Octal escapes always take three digits so that a following digit stays apart;
            // '?' is escaped to rule out trigraphs.
            out += '\\';
            out += char('0' + (byte >> 6));
            out += char('0' + ((byte >> 3) & 7));
            out += char('0' + (byte & 7));
        } else {
            out += c;
        }
        if (c == '\n' || ++column >= 96) {
            out += "\"\n    \"";
            column = 0;
        }
    }
    out += "\"";
    return out;
}

void checkSize(const char* what, std::int64_t actual, std::int64_t declared)
{
    if (actual != declared)
        throw GeneratorError(std::string(what) + " is " + std::to_string(actual) +
                             ", but icons/IconVectorSources.h declares " +
                             std::to_string(declared) +
                             " (update the declared numbers after changing an icon package)");
}

void writeResource(std::ostringstream& out, const std::string& name, const std::string& text)
{
    out << "const char " << name << "[] =" << cppLiteral(text) << ";\n";
    out << "const std::size_t " << name << "Length = sizeof(" << name << ") - 1;\n\n";
}

void writeIfChanged(const fs::path& path, const std::string& content)
{
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
        std::ostringstream buffer;
        buffer << existing.rdbuf();
        if (buffer.str() == content)
            return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw GeneratorError("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    const auto option = [&](const std::string& name) {
        const auto found = options.find(name);
        if (found == options.end())
            throw GeneratorError("missing option " + name);
        return fs::path(found->second);
    };

    try {
        const std::string lucide = readFile(option("--lucide-nodes"));
        const std::string lucideLicense = readFile(option("--lucide-license"));
        std::int64_t heroiconsCount = 0;
        const std::string heroicons = heroiconsJson(option("--heroicons-dir"), heroiconsCount);
        const std::string heroiconsLicense = readFile(option("--heroicons-license"));
        std::int64_t phosphorCount = 0;
        const std::string phosphor = phosphorJson(option("--phosphor-dir"), phosphorCount);
        const std::string phosphorLicense = readFile(option("--phosphor-license"));

        namespace S = IconVectorSources;
        checkSize("the Lucide node table", std::int64_t(lucide.size()), S::lucideNodeBytes);
        checkSize("the Lucide licence", std::int64_t(lucideLicense.size()), S::lucideLicenseBytes);
        checkSize("the Heroicons icon count", heroiconsCount, S::heroiconsIconCount);
        checkSize("the Heroicons node table", std::int64_t(heroicons.size()),
                  S::heroiconsNodeBytes);
        checkSize("the Heroicons licence", std::int64_t(heroiconsLicense.size()),
                  S::heroiconsLicenseBytes);
        checkSize("the Phosphor icon count", phosphorCount, S::phosphorIconCount);
        checkSize("the Phosphor node table", std::int64_t(phosphor.size()), S::phosphorNodeBytes);
        checkSize("the Phosphor licence", std::int64_t(phosphorLicense.size()),
                  S::phosphorLicenseBytes);

        std::ostringstream out;
        out << "// Generated by brelvo-icon-resources from the pinned icon packages. Do not edit.\n"
               "#include \"icons/IconVectorResources.h\"\n\n"
               "namespace IconVectorResources {\n\n";
        writeResource(out, "lucideNodesBase64", base64Lines(rawDeflate(lucide)));
        writeResource(out, "lucideLicense", lucideLicense);
        writeResource(out, "heroiconsNodesBase64", base64Lines(rawDeflate(heroicons)));
        writeResource(out, "heroiconsLicense", heroiconsLicense);
        writeResource(out, "phosphorNodesBase64", base64Lines(rawDeflate(phosphor)));
        writeResource(out, "phosphorLicense", phosphorLicense);
        out << "} // namespace IconVectorResources\n";
        writeIfChanged(option("--output"), out.str());
    } catch (const std::exception& error) {
        std::cerr << "brelvo-icon-resources: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
