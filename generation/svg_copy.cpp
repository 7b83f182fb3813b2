/*
 * Makes a cleaned copy of an SVG document with libxml2. It parses the bytes, removes comments,
 * editor elements and attributes and SVG <metadata>, drops the editor and metadata namespace
 * declarations that are then unused, pads the viewBox to a square and writes the tree back as
 * UTF-8. Stripping runs before the namespaces still in use are collected, so declarations used
 * only by removed nodes count as unused. A failure leaves the text empty and sets `problem`;
 * `padded` tells whether the shape was changed.
 */
#include "generation/svg_copy.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace xol {
namespace {

// Checked before parsing; it also keeps the size within the int that xmlReadMemory takes.
constexpr std::size_t kLargestSvg = 16u * 1024u * 1024u;

// What drawing editors keep for themselves: their own elements and attributes.
constexpr std::array<std::string_view, 9> kEditorNamespaces{
    "http://www.inkscape.org/namespaces/inkscape",
    "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd",
    "http://ns.adobe.com/AdobeIllustrator/10.0/",
    "http://ns.adobe.com/AdobeSVGViewerExtensions/3.0/",
    "http://ns.adobe.com/Extensibility/1.0/",
    "http://ns.adobe.com/Graphs/1.0/",
    "http://ns.adobe.com/SaveForWeb/1.0/",
    "http://ns.adobe.com/Variables/1.0/",
    "http://www.bohemiancoding.com/sketch/ns",
};
// What <metadata> holds; their declarations go once nothing uses them.
constexpr std::array<std::string_view, 3> kMetadataNamespaces{
    "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "http://creativecommons.org/ns#",
    "http://purl.org/dc/elements/1.1/",
};
constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

std::string_view Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : std::string_view{}; }

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, const xmlChar* href) {
    return href && std::find(list.begin(), list.end(), Text(href)) != list.end();
}

bool IsEditors(const xmlNs* ns) { return ns && In(kEditorNamespaces, ns->href); }

bool IsWhitespace(const xmlNode* node) {
    if (node->type != XML_TEXT_NODE) return false;
    const std::string_view text = Text(node->content);
    // Empty text counts as whitespace too.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Unlinks and frees a node, with the indentation before it.
void Remove(xmlNode* node) {
    // Only the one whitespace node directly before the element goes; the one after it stays.
    if (node->prev && IsWhitespace(node->prev)) {
        xmlNode* space = node->prev;
        xmlUnlinkNode(space);
        xmlFreeNode(space);
    }
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

bool IsMetadata(const xmlNode* node) {
    // An unprefixed <metadata> or one in the SVG namespace; the same name in another namespace
    // stays.
    return Text(node->name) == "metadata" && (!node->ns || Text(node->ns->href) == kSvgNamespace);
}

void StripAttributes(xmlNode* element) {
    for (xmlAttr* attribute = element->properties; attribute;) {
        // Saved before removal, since xmlRemoveProp frees the attribute.
        xmlAttr* next = attribute->next;
        if (IsEditors(attribute->ns)) xmlRemoveProp(attribute);
        attribute = next;
    }
}

// The element's editor attributes, and below it comments, editor elements and <metadata>.
void Strip(xmlNode* element) {
    StripAttributes(element);
    for (xmlNode* node = element->children; node;) {
        // Taken before the node may be freed; Remove frees only nodes at or before it, so `next`
        // stays valid.
        xmlNode* next = node->next;
        if (node->type == XML_COMMENT_NODE) {
            Remove(node);
        } else if (node->type == XML_ELEMENT_NODE) {
            if (IsEditors(node->ns) || IsMetadata(node)) Remove(node);
            else Strip(node);
        }
        node = next;
    }
}

void CollectUsed(const xmlNode* node, std::set<const xmlNs*>& used) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        // Namespaces are compared by pointer, that is by the declaration each node resolved to.
        if (node->ns) used.insert(node->ns);
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            if (attribute->ns) used.insert(attribute->ns);
        CollectUsed(node->children, used);
    }
}

// Drops the declarations of the editors' and metadata namespaces that nothing uses any more.
void DropUnusedDeclarations(xmlNode* node, const std::set<const xmlNs*>& used) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        // Walks the singly linked nsDef list through the link that points at each entry, so
        // removing one rewires its predecessor (or nsDef itself).
        xmlNs** link = &node->nsDef;
        while (*link) {
            xmlNs* ns = *link;
            if ((In(kEditorNamespaces, ns->href) || In(kMetadataNamespaces, ns->href)) && !used.count(ns)) {
                *link = ns->next;
                // Detached so that freeing it touches this declaration only.
                ns->next = nullptr;
                xmlFreeNs(ns);
            } else {
                link = &ns->next;
            }
        }
        DropUnusedDeclarations(node->children, used);
    }
}

std::optional<double> Number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects text with no number at its start, as well as infinities and NaN.
    if (ec != std::errc{} || end == text.data() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A length in user units (pixels): a number with an absolute unit or none; nullopt for a
// relative unit (%, em) or no number.
std::optional<double> Pixels(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    struct Unit {
        std::string_view name;
        double pixels;
    };
    // CSS absolute units at 96 pixels per inch: "12pt" is 12 × 4/3 = 16, "2in" is 192.
    constexpr std::array<Unit, 6> kUnits{{{"px", 1.0}, {"pt", 4.0 / 3.0}, {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0}}};
    double scale = 1.0;
    for (const Unit& unit : kUnits)
        if (text.size() > unit.name.size() && text.ends_with(unit.name)) {
            scale = unit.pixels;
            text.remove_suffix(unit.name.size());
            break;
        }
    // What remains must end in a digit or a point: "50%" and "2em" end in a sign or a letter and
    // give nullopt.
    if (!text.empty() && !(std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == '.')) return std::nullopt;
    const auto number = Number(text);
    // Zero and negative lengths count as no size.
    if (!number || *number <= 0) return std::nullopt;
    return *number * scale;
}

std::vector<double> Numbers(std::string_view text) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
        if (at >= text.size()) break;
        std::size_t end = at;
        while (end < text.size() && !(text[end] == ' ' || text[end] == ',' || text[end] == '\t' || text[end] == '\n' || text[end] == '\r')) ++end;
        const auto number = Number(text.substr(at, end - at));
        // One bad token makes the whole list empty, which MakeSquare treats as an unknown shape.
        if (!number) return {};
        numbers.push_back(*number);
        at = end;
    }
    return numbers;
}

std::string Shortest(double value) {
    std::array<char, 32> buffer{};
    // to_chars without a precision writes the shortest text that reads back as the same value: 2.5
    // gives "2.5".
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

std::optional<std::string> Attribute(xmlNode* node, const char* name) {
    // Reads the attribute without a namespace and returns a copy; libxml2's buffer is freed here.
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return std::nullopt;
    std::string text(Text(value));
    xmlFree(value);
    return text;
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
    xmlSetProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value.c_str()));
}

enum class Shape { Square, Padded, Unknown };

// A drawing wider than high (or the other way) gets a viewBox grown on its short side, so it is
// centred in a square; the width and height, when given, become the larger of the two.
Shape MakeSquare(xmlNode* svg) {
    const auto viewBoxText = Attribute(svg, "viewBox");
    const auto widthText = Attribute(svg, "width"), heightText = Attribute(svg, "height");
    std::vector<double> box;
    if (viewBoxText) {
        box = Numbers(*viewBoxText);
        // A viewBox that does not hold exactly four numbers with a positive width and height is
        // left as it is.
        if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) return Shape::Unknown;
    } else {
        const auto width = widthText ? Pixels(*widthText) : std::nullopt;
        const auto height = heightText ? Pixels(*heightText) : std::nullopt;
        if (!width || !height) return Shape::Unknown;
        // Without a viewBox, one is made from the width and height in pixels: width "2in" and
        // height "1in" give 0 0 192 96.
        box = {0.0, 0.0, *width, *height};
    }
    const double w = box[2], h = box[3];
    // Sides within a millionth of the larger one count as equal.
    if (std::fabs(w - h) <= 1e-6 * std::max(w, h)) return Shape::Square;
    if (w > h) {
        // For viewBox "0 0 48 24" the top moves up by (48 − 24) / 2 = 12, giving "0 -12 48 48".
        box[1] -= (w - h) / 2.0;
        box[3] = w;
    } else {
        box[0] -= (h - w) / 2.0;
        box[2] = h;
    }
    SetAttribute(svg, "viewBox", Shortest(box[0]) + " " + Shortest(box[1]) + " " + Shortest(box[2]) + " " + Shortest(box[3]));
    if (widthText && heightText) {
        const auto width = Pixels(*widthText), height = Pixels(*heightText);
        // The larger side by pixel value keeps its own text and unit; when either side cannot be
        // read, the width's text is used for both.
        const std::string& larger = width && height && *height > *width ? *heightText : *widthText;
        SetAttribute(svg, "width", larger);
        SetAttribute(svg, "height", larger);
    } else if (widthText || heightText) {
        // A single given side is copied to the other.
        SetAttribute(svg, "width", widthText ? *widthText : *heightText);
        SetAttribute(svg, "height", widthText ? *widthText : *heightText);
    }
    return Shape::Padded;
}

} // namespace

SvgCopy CleanSvg(const std::string& bytes) {
    SvgCopy copy;
    if (bytes.size() > kLargestSvg) {
        copy.problem = "the SVG is larger than 16 MiB";
        return copy;
    }
    // No network, no entity expansion (references are written back as they came), no DTD loaded.
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "source.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    // The root's name must be svg; its namespace is not checked.
    if (!root || Text(root->name) != "svg") {
        copy.problem = "the SVG cannot be read as an XML document";
        return copy;
    }
    // These are the document's own children, outside the root, which Strip does not reach.
    for (xmlNode* node = document->children; node;) { // comments around the root element
        xmlNode* next = node->next;
        if (node->type == XML_COMMENT_NODE) Remove(node);
        node = next;
    }
    Strip(root);
    std::set<const xmlNs*> used;
    CollectUsed(root, used);
    DropUnusedDeclarations(root, used);
    switch (MakeSquare(root)) {
    case Shape::Square: break;
    case Shape::Padded: copy.padded = true; break;
    case Shape::Unknown: break; // no size of its own: shown in whatever square it is given
    }
    xmlChar* text = nullptr;
    int size = 0;
    // libxml2 allocates the output buffer, which is freed with xmlFree once copied.
    xmlDocDumpMemoryEnc(document.get(), &text, &size, "UTF-8");
    if (!text) {
        copy.problem = "the SVG cannot be written back";
        return copy;
    }
    copy.text = std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return copy;
}

} // namespace xol
