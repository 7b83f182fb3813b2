/*
 * Wraps a libxml2 text writer that writes into an in-memory buffer, with State owning both and one
 * ok flag. Once any libxml2 call returns a negative result, every later Open, Attribute, Text and
 * Close call is skipped and Finish returns nullopt instead of partial text. Finish ends the
 * document, flushes, releases the writer and copies the buffer out.
 */
#include "generation/xml_text.h"

#include <libxml/xmlwriter.h>

namespace xol {

namespace {

// The pointer lives only as long as the string; each caller passes a temporary that lasts through
// the one libxml2 call it is given to.
const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

struct BufferFree {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};
struct WriterFree {
    void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
};

} // namespace

// Members are destroyed in reverse order, so the writer is freed before the buffer it writes into;
// ok turns false at the first failed call and never turns true again.
struct XmlText::State {
    std::unique_ptr<xmlBuffer, BufferFree> buffer{xmlBufferCreate()};
    std::unique_ptr<xmlTextWriter, WriterFree> writer;
    bool ok = true;
    bool declaration = true;

    void Check(int result) {
        if (result < 0) ok = false;
    }
};

XmlText::XmlText(bool declaration) : state_(std::make_unique<State>()) {
    state_->declaration = declaration;
    if (!state_->buffer) {
        state_->ok = false;
        return;
    }
    state_->writer.reset(xmlNewTextWriterMemory(state_->buffer.get(), 0));
    if (!state_->writer) {
        state_->ok = false;
        return;
    }
    state_->Check(xmlTextWriterSetIndent(state_->writer.get(), 1));
    state_->Check(xmlTextWriterSetIndentString(state_->writer.get(), reinterpret_cast<const xmlChar*>("    ")));
    if (declaration) state_->Check(xmlTextWriterStartDocument(state_->writer.get(), "1.0", "utf-8", nullptr));
}

XmlText::~XmlText() = default;

void XmlText::Open(std::string_view element) {
    if (state_->ok) state_->Check(xmlTextWriterStartElement(state_->writer.get(), Chars(std::string(element))));
}

void XmlText::Attribute(std::string_view name, std::string_view value) {
    if (state_->ok)
        state_->Check(xmlTextWriterWriteAttribute(state_->writer.get(), Chars(std::string(name)), Chars(std::string(value))));
}

void XmlText::Text(std::string_view text) {
    if (state_->ok) state_->Check(xmlTextWriterWriteString(state_->writer.get(), Chars(std::string(text))));
}

void XmlText::Close() {
    if (state_->ok) state_->Check(xmlTextWriterEndElement(state_->writer.get()));
}

std::optional<std::string> XmlText::Finish() {
    if (!state_->ok) return std::nullopt;
    // Ends every open element (and the document), then flushes into the buffer.
    if (state_->declaration) state_->Check(xmlTextWriterEndDocument(state_->writer.get()));
    else while (xmlTextWriterEndElement(state_->writer.get()) > 0) {}
    state_->Check(xmlTextWriterFlush(state_->writer.get()));
    // The writer is released before the buffer is read, and the second ok check catches a failed
    // end or flush.
    state_->writer.reset();
    if (!state_->ok) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(state_->buffer.get())),
                      static_cast<std::size_t>(xmlBufferLength(state_->buffer.get())));
    // Without a declaration the result is a fragment, so trailing newlines and spaces left by
    // indentation are trimmed and it fits on an HTML head line.
    if (!state_->declaration) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    }
    return text;
}

std::string XmlEmptyElement(std::string_view element, const std::vector<std::pair<std::string, std::string>>& attributes) {
    XmlText text(false);
    text.Open(element);
    for (const auto& [name, value] : attributes) text.Attribute(name, value);
    text.Close();
    // A failed writer gives an empty string, not nullopt.
    return text.Finish().value_or(std::string());
}

} // namespace xol
