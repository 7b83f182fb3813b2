/*
 * Defines the four archive classes over Boost.Serialization's stock text and binary templates,
 * plus the one primitive they add, the UTF-16 string. Strings go out as a code-unit count followed
 * by little-endian byte pairs. On the input side, each count is checked against the byte total
 * given at construction before anything is allocated; a failed check or a short read throws
 * archive_exception input_stream_error.
 */
#include "library/archives.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/archive/impl/basic_binary_oarchive.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/basic_text_oarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>
#include <boost/archive/impl/text_oarchive_impl.ipp>

namespace boost::archive {
template class detail::archive_serializer_map<xol::TextOArchive>;
template class basic_text_oarchive<xol::TextOArchive>;
template class text_oarchive_impl<xol::TextOArchive>;
template class detail::archive_serializer_map<xol::TextIArchive>;
template class basic_text_iarchive<xol::TextIArchive>;
template class text_iarchive_impl<xol::TextIArchive>;
template class detail::archive_serializer_map<xol::BinaryOArchive>;
template class basic_binary_oprimitive<xol::BinaryOArchive, std::ostream::char_type, std::ostream::traits_type>;
template class basic_binary_oarchive<xol::BinaryOArchive>;
template class binary_oarchive_impl<xol::BinaryOArchive, std::ostream::char_type, std::ostream::traits_type>;
template class detail::archive_serializer_map<xol::BinaryIArchive>;
template class basic_binary_iprimitive<xol::BinaryIArchive, std::istream::char_type, std::istream::traits_type>;
template class basic_binary_iarchive<xol::BinaryIArchive>;
template class binary_iarchive_impl<xol::BinaryIArchive, std::istream::char_type, std::istream::traits_type>;
} // namespace boost::archive

namespace xol {
namespace {

[[noreturn]] void ThrowStreamError() {
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
}

std::string Utf16LeBytes(const std::u16string& s) {
    std::string bytes;
    bytes.reserve(s.size() * 2);
    for (const char16_t unit : s) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::u16string FromUtf16LeBytes(const std::string& bytes) {
    // The size is halved downward, so an odd trailing byte is dropped: 5 bytes give 2 units.
    std::u16string s(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return s;
}

} // namespace

TextOArchive::TextOArchive(std::ostream& os, unsigned flags) : text_oarchive_impl<TextOArchive>(os, flags) {
    // init writes the Boost header only when no_header is absent; the default kArchiveFlags
    // include it.
    if (0 == (flags & boost::archive::no_header)) init();
}

void TextOArchive::save(const std::u16string& s) {
    const std::size_t size = s.size();
    *this->This() << size;
    // The count goes through the stock text output, then the raw bytes go straight to the stream
    // unescaped; the reader skips the one separator with is.get().
    this->This()->newtoken();
    const std::string bytes = Utf16LeBytes(s);
    os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TextIArchive::TextIArchive(std::istream& is, std::size_t available, unsigned flags)
    : text_iarchive_impl<TextIArchive>(is, flags), available_(available) {
    if (0 == (flags & boost::archive::no_header)) init();
}

void TextIArchive::load(std::string& s) {
    std::size_t size = 0;
    *this->This() >> size;
    is.get(); // the separating space
    // Checked before resize, so a damaged count cannot allocate more than the stream holds.
    if (size > available_) ThrowStreamError();
    s.resize(size);
    if (size > 0) is.read(s.data(), static_cast<std::streamsize>(size));
    // A short read sets failbit, so a truncated string throws the same exception as an oversized
    // count.
    if (is.fail()) ThrowStreamError();
}

void TextIArchive::load(std::u16string& s) {
    std::size_t size = 0;
    *this->This() >> size;
    is.get();
    // Each unit costs two bytes, so the bound halves: with 10 bytes available, a count of 6
    // throws. Dividing the limit, rather than doubling size, cannot overflow.
    if (size > available_ / 2) ThrowStreamError();
    std::string bytes(size * 2, '\0');
    if (size > 0) is.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (is.fail()) ThrowStreamError();
    s = FromUtf16LeBytes(bytes);
}

BinaryOArchive::BinaryOArchive(std::ostream& os, unsigned flags) : Base(os, flags) { init(flags); }

void BinaryOArchive::save(const std::u16string& s) {
    // A fixed eight-byte count, copied by save_binary in host byte order, unlike the string bytes
    // that follow it.
    const std::uint64_t size = s.size();
    save_binary(&size, sizeof size);
    const std::string bytes = Utf16LeBytes(s);
    save_binary(bytes.data(), bytes.size());
}

BinaryIArchive::BinaryIArchive(std::istream& is, std::size_t available, unsigned flags)
    : Base(is, flags), available_(available) {
    init(flags);
}

void BinaryIArchive::load(std::string& s) {
    std::uint64_t size = 0;
    load_binary(&size, sizeof size);
    if (size > available_) ThrowStreamError();
    s.resize(size);
    // load_binary throws on a short stream, so no separate fail check follows.
    if (size > 0) load_binary(s.data(), size);
}

void BinaryIArchive::load(std::u16string& s) {
    std::uint64_t size = 0;
    load_binary(&size, sizeof size);
    if (size > available_ / 2) ThrowStreamError();
    std::string bytes(size * 2, '\0');
    if (size > 0) load_binary(bytes.data(), bytes.size());
    s = FromUtf16LeBytes(bytes);
}

} // namespace xol
