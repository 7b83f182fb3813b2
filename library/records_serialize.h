// Boost.Serialization forms of the library records: fields in their fixed order, class
// version 0, class information written on first occurrence. Used with the archives of
// library/archives.h (export files use the text kind, in-memory copies the binary kind).
#pragma once

#include "library/archives.h"
#include "library/records.h"

#include <boost/archive/archive_exception.hpp>

#include <boost/serialization/array.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>

#include <sstream>
#include <string>

namespace xol {

// Every class of these archives has version 0; a newer one is refused (the stock check is off).
inline void CheckClassVersion(unsigned int version) {
    if (version > 0)
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version);
}

} // namespace xol

namespace boost::serialization {

template <class Archive>
void serialize(Archive& ar, xol::XolBase& node, const unsigned int classVersion) {
    xol::CheckClassVersion(classVersion);
    ar & node.id & node.name & node.xolId & node.xolVersion & node.options;
}

template <class Archive>
void serialize(Archive& ar, xol::XolGroup& group, const unsigned int classVersion) {
    xol::CheckClassVersion(classVersion);
    ar & base_object<xol::XolBase>(group) & group.hasDudi & group.description & group.childrensCount & group.icon;
}

template <class Archive>
void serialize(Archive& ar, xol::XolFolder& folder, const unsigned int classVersion) {
    xol::CheckClassVersion(classVersion);
    ar & base_object<xol::XolBase>(folder) & folder.groupId & folder.folderId;
}

// imageFormat travels as a 32-bit integer and is read back into 8 bits.
template <class Archive>
void SerializeFormat(Archive& ar, xol::ImageFormat& format) {
    if constexpr (Archive::is_saving::value) {
        const std::int32_t value = static_cast<std::uint8_t>(format);
        ar & value;
    } else {
        std::int32_t value = 0;
        ar & value;
        format = static_cast<xol::ImageFormat>(static_cast<std::uint8_t>(value));
    }
}

template <class Archive>
void serialize(Archive& ar, xol::XolImage& image, const unsigned int classVersion) {
    xol::CheckClassVersion(classVersion);
    ar & base_object<xol::XolBase>(image) & image.groupId & image.folderId & image.fullPath & image.isFullPath &
        image.resizeMode & image.outSideMode & image.size;
    SerializeFormat(ar, image.imageFormat);
}

template <class Archive>
void serialize(Archive& ar, xol::sImageLgt& icon, const unsigned int classVersion) {
    xol::CheckClassVersion(classVersion);
    ar & icon.data;
    SerializeFormat(ar, icon.imageFormat);
}

} // namespace boost::serialization

namespace xol {

// One object as the text of a header-less, untracked text archive (the closing line feed included).
template <class T>
[[nodiscard]] std::string ToArchiveText(const T& value) {
    std::ostringstream os;
    {
        TextOArchive ar(os);
        ar << value;
    }
    return std::move(os).str();
}

// Reads one object back; throws boost::archive::archive_exception (or std::exception) on bad input.
template <class T>
void FromArchiveText(const std::string& text, T& value) {
    std::istringstream is(text);
    TextIArchive ar(is, text.size());
    ar >> value;
}

} // namespace xol
