// The four archive kinds the library writes: text and binary, in and out. They are the stock
// Boost.Serialization archives plus one primitive, the UTF-16 string, written as its code-unit
// count and UTF-16LE bytes on every platform. The input archives refuse string lengths larger
// than the bytes they were given, so a damaged blob cannot make them allocate without bound.
#pragma once

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/level.hpp>

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

BOOST_CLASS_IMPLEMENTATION(std::u16string, boost::serialization::primitive_type)

namespace xol {

// Archive flags of every in-memory archive: no header, no tracking.
inline constexpr unsigned kArchiveFlags = boost::archive::no_header | boost::archive::no_tracking;

class TextOArchive : public boost::archive::text_oarchive_impl<TextOArchive> {
    friend class boost::archive::detail::interface_oarchive<TextOArchive>;
    friend class boost::archive::basic_text_oarchive<TextOArchive>;
    friend class boost::archive::save_access;

public:
    explicit TextOArchive(std::ostream& os, unsigned flags = kArchiveFlags);
    ~TextOArchive() override = default;

protected:
    using boost::archive::text_oarchive_impl<TextOArchive>::save;
    void save(const std::u16string& s);
};

class TextIArchive : public boost::archive::text_iarchive_impl<TextIArchive> {
    friend class boost::archive::detail::interface_iarchive<TextIArchive>;
    friend class boost::archive::basic_text_iarchive<TextIArchive>;
    friend class boost::archive::load_access;

public:
    // `available` is the number of bytes the stream holds; no string may claim more.
    TextIArchive(std::istream& is, std::size_t available, unsigned flags = kArchiveFlags);
    ~TextIArchive() override = default;
    [[nodiscard]] std::size_t Available() const { return available_; }

protected:
    using boost::archive::text_iarchive_impl<TextIArchive>::load;
    void load(std::string& s);
    void load(std::u16string& s);

private:
    std::size_t available_;
};

class BinaryOArchive
    : public boost::archive::binary_oarchive_impl<BinaryOArchive, std::ostream::char_type, std::ostream::traits_type> {
    using Base = boost::archive::binary_oarchive_impl<BinaryOArchive, std::ostream::char_type, std::ostream::traits_type>;
    friend class boost::archive::detail::interface_oarchive<BinaryOArchive>;
    friend class boost::archive::basic_binary_oarchive<BinaryOArchive>;
    friend class boost::archive::basic_binary_oprimitive<BinaryOArchive, std::ostream::char_type, std::ostream::traits_type>;
    friend class boost::archive::save_access;

public:
    explicit BinaryOArchive(std::ostream& os, unsigned flags = kArchiveFlags);

protected:
    using Base::save;
    void save(const std::u16string& s);
};

class BinaryIArchive
    : public boost::archive::binary_iarchive_impl<BinaryIArchive, std::istream::char_type, std::istream::traits_type> {
    using Base = boost::archive::binary_iarchive_impl<BinaryIArchive, std::istream::char_type, std::istream::traits_type>;
    friend class boost::archive::detail::interface_iarchive<BinaryIArchive>;
    friend class boost::archive::basic_binary_iarchive<BinaryIArchive>;
    friend class boost::archive::basic_binary_iprimitive<BinaryIArchive, std::istream::char_type, std::istream::traits_type>;
    friend class boost::archive::load_access;

public:
    BinaryIArchive(std::istream& is, std::size_t available, unsigned flags = kArchiveFlags);
    [[nodiscard]] std::size_t Available() const { return available_; }

protected:
    using Base::load;
    void load(std::string& s);
    void load(std::u16string& s);

private:
    std::size_t available_;
};

} // namespace xol

BOOST_SERIALIZATION_REGISTER_ARCHIVE(xol::TextOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(xol::TextIArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(xol::BinaryOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(xol::BinaryIArchive)
