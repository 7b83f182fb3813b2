// Layout: DOS header (e_lfanew at 0x3C) → "PE\0\0" → COFF header → optional header (PE32 or
// PE32+) with its data directories (entry 2 = resources) → section table for RVA → file offset.
// The resource tree has three levels: type, name, language; leaves are data entries (RVA, size).
#include "pe_resources.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace xol::engine {
namespace {

// Bounds on the parse: 96 sections, 4096 entries in one directory and 4096 resources in all;
// beyond them the file counts as malformed.
constexpr std::uint32_t kMaxSections = 96;
constexpr std::uint32_t kMaxEntries = 4096; // per directory
constexpr std::size_t kMaxResources = 4096;

// Little-endian reads over the file bytes; every read that would pass the end throws MalformedPe
// instead of touching memory outside the view.
class Bytes {
public:
    explicit Bytes(std::string_view file) : file_(file) {}
    std::uint16_t U16(std::uint64_t at) const {
        Need(at, 2);
        return static_cast<std::uint16_t>(Byte(at) | Byte(at + 1) << 8);
    }
    std::uint32_t U32(std::uint64_t at) const {
        Need(at, 4);
        return static_cast<std::uint32_t>(Byte(at)) | static_cast<std::uint32_t>(Byte(at + 1)) << 8 |
               static_cast<std::uint32_t>(Byte(at + 2)) << 16 | static_cast<std::uint32_t>(Byte(at + 3)) << 24;
    }
    std::string_view Slice(std::uint64_t at, std::uint64_t length) const {
        Need(at, length);
        return file_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    }
    // Compares at to the size before subtracting, so at + length is never formed and cannot wrap:
    // with 100 bytes, at 98 and length 4 give 4 > 2 and throw.
    void Need(std::uint64_t at, std::uint64_t length) const {
        if (at > file_.size() || length > file_.size() - at) throw MalformedPe("offset outside the file");
    }

private:
    unsigned Byte(std::uint64_t at) const { return static_cast<unsigned char>(file_[static_cast<std::size_t>(at)]); }
    std::string_view file_;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawPointer, rawSize;
};

// Parses the headers once: the section table used for RVA translation, plus the resource
// directory's RVA and size.
class Image {
public:
    explicit Image(std::string_view file) : bytes_(file) {
        const std::uint32_t pe = bytes_.U32(0x3C);
        if (bytes_.Slice(pe, 4) != std::string_view("PE\0\0", 4)) throw MalformedPe("no PE signature");
        const std::uint16_t sectionCount = bytes_.U16(pe + 6);
        const std::uint16_t optionalSize = bytes_.U16(pe + 20);
        // The COFF header follows the 4-byte signature: section count at pe+6, optional header
        // size at pe+20, optional header at pe+24.
        const std::uint64_t optional = pe + 24;
        const std::uint16_t magic = bytes_.U16(optional);
        std::uint64_t countAt = 0, directories = 0;
        // PE32 (0x10B) keeps the directory count at 92 and the directories at 96; PE32+ (0x20B)
        // has both 16 bytes later.
        if (magic == 0x10B) {
            countAt = optional + 92;
            directories = optional + 96;
        } else if (magic == 0x20B) {
            countAt = optional + 108;
            directories = optional + 112;
        } else {
            throw MalformedPe("unknown optional header");
        }
        if (sectionCount > kMaxSections) throw MalformedPe("absurd section count");
        // Section headers are 40 bytes each and begin where the declared optional header ends; the
        // fields read are virtual size, address, raw size and raw pointer.
        const std::uint64_t table = optional + optionalSize;
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::uint64_t at = table + 40ull * i;
            sections_.push_back({bytes_.U32(at + 12), bytes_.U32(at + 8), bytes_.U32(at + 20), bytes_.U32(at + 16)});
        }
        const std::uint32_t count = bytes_.U32(countAt);
        // The resource directory is entry 2 of 8-byte entries; it is used only when at least three
        // are declared and they fit inside the optional header, otherwise the file has no
        // resources.
        if (count > 2 && directories + 24 <= optional + optionalSize) {
            resourceRva_ = bytes_.U32(directories + 16);
            resourceSize_ = bytes_.U32(directories + 20);
        }
    }

    [[nodiscard]] bool HasResources() const { return resourceRva_ != 0 && resourceSize_ != 0; }
    [[nodiscard]] std::uint32_t ResourceRva() const { return resourceRva_; }
    [[nodiscard]] const Bytes& File() const { return bytes_; }

    // File offset of an RVA whose `length` bytes all lie in one section's raw data.
    [[nodiscard]] std::uint64_t Offset(std::uint64_t rva, std::uint64_t length) const {
        for (const Section& s : sections_) {
            // An RVA matches a section up to the larger of its virtual and raw size, computed in
            // 64 bits; the first match decides. Data reaching past the raw bytes throws rather
            // than trying another section. Example: a section at 0x1000 with raw data at 0x400
            // maps RVA 0x1010 to offset 0x410.
            const std::uint64_t span = std::max(s.virtualSize, s.rawSize);
            if (rva < s.virtualAddress || rva >= s.virtualAddress + span) continue;
            const std::uint64_t inside = rva - s.virtualAddress;
            if (inside + length > s.rawSize) throw MalformedPe("data past its section");
            const std::uint64_t offset = s.rawPointer + inside;
            bytes_.Need(offset, length);
            return offset;
        }
        throw MalformedPe("address in no section");
    }

private:
    Bytes bytes_;
    std::vector<Section> sections_;
    std::uint32_t resourceRva_ = 0, resourceSize_ = 0;
};

// A clear high bit in name marks an integer id; a set high bit in target marks a subdirectory.
// Both fields keep the remaining 31 bits.
struct Entry {
    std::uint32_t name;
    bool isId;
    bool isDirectory;
    std::uint32_t target; // offset from the start of the resource tree
};

class Tree {
public:
    explicit Tree(const Image& image) : image_(image) {}

    std::vector<Entry> Directory(std::uint32_t offset) {
        // Each directory offset may be read only once per Tree, which stops cycles and also
        // refuses a subdirectory shared by two parents.
        if (!visited_.insert(offset).second) throw MalformedPe("resource directory loop");
        const std::uint64_t at = image_.Offset(static_cast<std::uint64_t>(image_.ResourceRva()) + offset, 16);
        const Bytes& file = image_.File();
        // The 16-byte directory header ends with the named and id entry counts, and their 8-byte
        // entries follow it.
        const std::uint32_t count = static_cast<std::uint32_t>(file.U16(at + 12)) + file.U16(at + 14);
        if (count > kMaxEntries) throw MalformedPe("absurd entry count");
        if (count == 0) return {};
        const std::uint64_t first = image_.Offset(static_cast<std::uint64_t>(image_.ResourceRva()) + offset + 16, 8ull * count);
        std::vector<Entry> entries;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t name = file.U32(first + 8ull * i);
            const std::uint32_t target = file.U32(first + 8ull * i + 4);
            entries.push_back({name & 0x7FFFFFFF, (name & 0x80000000) == 0, (target & 0x80000000) != 0, target & 0x7FFFFFFF});
        }
        return entries;
    }

    // A leaf's RVA is image-relative, not tree-relative, so it goes straight through Offset; the
    // returned view points into the file bytes.
    std::string_view Data(std::uint32_t offset) {
        const std::uint64_t at = image_.Offset(static_cast<std::uint64_t>(image_.ResourceRva()) + offset, 16);
        const std::uint32_t rva = image_.File().U32(at);
        const std::uint32_t size = image_.File().U32(at + 4);
        return image_.File().Slice(image_.Offset(rva, size), size);
    }

private:
    const Image& image_;
    std::set<std::uint32_t> visited_;
};

// Walks the name and language levels under one type, keeping only the first language of each name;
// a name with no languages adds nothing.
void Collect(Tree& tree, const Entry& type, std::vector<PeResource>& out) {
    if (!type.isDirectory) throw MalformedPe("type without names");
    for (const Entry& name : tree.Directory(type.target)) {
        if (!name.isDirectory) throw MalformedPe("name without languages");
        const auto languages = tree.Directory(name.target);
        if (languages.empty()) continue;
        if (languages.front().isDirectory) throw MalformedPe("language level too deep");
        out.push_back({type.name, tree.Data(languages.front().target)});
        if (out.size() > kMaxResources) throw MalformedPe("absurd resource count");
    }
}

} // namespace

bool LooksLikePe(std::string_view file) noexcept {
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return false;
    try {
        const Bytes bytes(file);
        const std::uint32_t pe = bytes.U32(0x3C);
        return bytes.Slice(pe, 4) == std::string_view("PE\0\0", 4);
    } catch (...) {
        return false;
    }
}

std::vector<PeResource> ReadPeResources(std::string_view file) {
    if (!LooksLikePe(file)) throw MalformedPe("not a PE file");
    const Image image(file);
    std::vector<PeResource> resources;
    if (!image.HasResources()) return resources;
    Tree tree(image);
    const auto types = tree.Directory(0);
    // Icons are gathered before bitmaps whatever their order in the root, and only types named by
    // integer id count.
    for (const std::uint32_t wanted : {kResourceIcon, kResourceBitmap})
        for (const Entry& type : types)
            if (type.isId && type.name == wanted) Collect(tree, type, resources);
    return resources;
}

} // namespace xol::engine
