// The export file (.xolDudi): record blobs back to back, the compressed footer listing them,
// and a 12-byte trailer (footer offset u64, footer size u32, little-endian). Each blob is a
// header-less, untracked text archive of one object, compressed as one zlib stream (level 9).
#pragma once

#include "library/archives.h"
#include "library/codec.h"
#include "library/records_serialize.h"

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_member.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

inline constexpr std::string_view kGroupTag = "xolGrp";
inline constexpr std::string_view kFolderTag = "xolFld";
inline constexpr std::string_view kImageTag = "xolImg";
inline constexpr std::size_t kTrailerSize = 12;
// No blob of an export file may inflate beyond this.
inline constexpr std::size_t kExportInflateLimit = 64u * 1024u * 1024u;

struct FileExInFragment {
    std::string xolId;
    std::string xolVersion;
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    std::string tag;
    bool operator==(const FileExInFragment&) const = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int classVersion) {
        CheckClassVersion(classVersion);
        ar & xolId & xolVersion & offset & size & tag;
    }
};

// The fragment list, serialised as a standard sequence (count, item version, elements); the
// reader refuses a count larger than the remaining text could hold.
struct FragmentList {
    std::vector<FileExInFragment> items;

    template <class Archive>
    void save(Archive& ar, const unsigned int) const {
        const boost::serialization::collection_size_type count(items.size());
        const boost::serialization::item_version_type itemVersion(0);
        ar << count << itemVersion;
        for (const auto& item : items) ar << item;
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int classVersion) {
        CheckClassVersion(classVersion);
        boost::serialization::collection_size_type count;
        boost::serialization::item_version_type itemVersion;
        ar >> count >> itemVersion;
        if (static_cast<std::size_t>(count) > ar.Available() / 10)
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
        items.clear();
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            FileExInFragment item;
            ar >> item;
            items.push_back(std::move(item));
        }
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

struct FileExportFooter {
    std::string date;
    std::string version = "1.0.0";
    FragmentList fragments;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int classVersion) {
        CheckClassVersion(classVersion);
        ar & date & version & fragments;
    }
};

// A blob: the object's archive text, deflated.
template <class T>
[[nodiscard]] CodecResult EncodeBlob(const T& value) {
    return Deflate(ToArchiveText(value));
}

// Reads a blob back; false on any inflate or archive failure (never throws).
template <class T>
[[nodiscard]] bool DecodeBlob(std::string_view blob, T& value) {
    const auto text = Inflate(blob, kExportInflateLimit);
    if (!text.ok()) return false;
    try {
        T decoded;
        FromArchiveText(text.bytes, decoded);
        value = std::move(decoded);
        return true;
    } catch (...) {
        return false;
    }
}

// The trailer bytes for a footer at `offset` of `size` bytes.
[[nodiscard]] std::string EncodeTrailer(std::uint64_t offset, std::uint32_t size);

} // namespace xol
