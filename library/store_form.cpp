/*
 * Writes and reads the settings store's binary layout byte by byte in the Boost binary-archive
 * arrangement. Writer appends fixed-width little-endian integers, length-prefixed byte and UTF-16
 * strings and five-byte class records; Reader consumes the same pieces, each returning false
 * rather than reading past the end. EncodeStoreForm lays down the header, the entry count and
 * bucket count, then each key followed by its type tag and value. ParseStoreForm checks the
 * signature and byte-order marker, skips the version and size bytes, and reads entries back
 * through ReadValue, which picks each value's width from its tag.
 */
#include "library/store_form.h"

#include <boost/archive/basic_archive.hpp>

#include <cstring>
#include <type_traits>

namespace xol {
namespace {

// Written length-prefixed as the first field of the form and compared exactly when reading.
constexpr std::string_view kSignature = "serialization::archive";

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

class Writer {
public:
    template <class T>
    void Int(T value) {
        using U = std::make_unsigned_t<T>;
        auto u = static_cast<U>(value);
        // Least significant byte first whatever the host order: Int<std::uint16_t>(0x1234) appends
        // 0x34 then 0x12. Signed values go through the unsigned type so the shifts are well
        // defined.
        for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    // The bit pattern is copied unchanged, so a float or double survives a write and read exactly.
    void Float(float f) { std::uint32_t u; std::memcpy(&u, &f, 4); Int(u); }
    void Double(double d) { std::uint64_t u; std::memcpy(&u, &d, 8); Int(u); }
    // An 8-byte length then the raw bytes, so a two-byte string takes 10 bytes.
    void Bytes(std::string_view s) { Int<std::uint64_t>(s.size()); out_.append(s); }
    // The length counts UTF-16 units, not bytes; each unit then takes two bytes.
    void Wide(const std::u16string& s) {
        Int<std::uint64_t>(s.size());
        for (char16_t c : s) Int<std::uint16_t>(c);
    }
    // Five zero bytes, one then four, which is why the reader skips 5 for each class record.
    void ClassRecord() { Int<std::uint8_t>(0); Int<std::uint32_t>(0); }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    template <class T>
    bool Int(T& value) {
        // pos_ never passes the end, since every advance is checked first, so the subtraction
        // cannot wrap.
        if (in_.size() - pos_ < sizeof(T)) return false;
        std::make_unsigned_t<T> u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        value = static_cast<T>(u);
        pos_ += sizeof(T);
        return true;
    }
    bool Float(float& f) { std::uint32_t u; if (!Int(u)) return false; std::memcpy(&f, &u, 4); return true; }
    bool Double(double& d) { std::uint64_t u; if (!Int(u)) return false; std::memcpy(&d, &u, 8); return true; }
    bool Bytes(std::string& s) {
        std::uint64_t n = 0;
        // The length is compared with what is left before anything is copied, so a corrupt huge
        // length fails instead of allocating.
        if (!Int(n) || n > in_.size() - pos_) return false;
        s.assign(in_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    bool Wide(std::u16string& s) {
        std::uint64_t n = 0;
        // Comparing with half the remaining bytes guarantees 2n bytes are present, so the per-unit
        // reads below cannot fail: with 5 bytes left at most 2 units are accepted.
        if (!Int(n) || n > (in_.size() - pos_) / 2) return false;
        s.resize(n);
        for (auto& c : s) {
            std::uint16_t u = 0;
            Int(u);
            c = static_cast<char16_t>(u);
        }
        return true;
    }
    bool Skip(std::size_t n) {
        if (in_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    [[nodiscard]] std::size_t Remaining() const { return in_.size() - pos_; }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
};

template <class T, std::size_t N>
bool ReadPair(Reader& r, std::array<T, N>& a) {
    for (auto& v : a)
        if (!r.Int(v)) return false;
    return true;
}

bool ReadValue(Reader& r, const std::string& tag, StoreValue& value) {
    // Each tag fixes how many bytes follow: bool and uint8_t 1, uint16_t 2, int, uint32_t and
    // float 4, double 8, the pairs twice their element. float_t and double_t are read as float and
    // double, though TypeTag writes only the plain names.
    if (tag == "bool") { std::uint8_t b = 0; if (!r.Int(b)) return false; value = b != 0; return true; }
    if (tag == "string") { std::string s; if (!r.Bytes(s)) return false; value = std::move(s); return true; }
    if (tag == "wstring") { std::u16string s; if (!r.Wide(s)) return false; value = std::move(s); return true; }
    if (tag == "int") { std::int32_t v = 0; if (!r.Int(v)) return false; value = v; return true; }
    if (tag == "uint8_t") { std::uint8_t v = 0; if (!r.Int(v)) return false; value = v; return true; }
    if (tag == "uint16_t") { std::uint16_t v = 0; if (!r.Int(v)) return false; value = v; return true; }
    if (tag == "uint32_t") { std::uint32_t v = 0; if (!r.Int(v)) return false; value = v; return true; }
    if (tag == "float" || tag == "float_t") { float v = 0; if (!r.Float(v)) return false; value = v; return true; }
    if (tag == "double" || tag == "double_t") { double v = 0; if (!r.Double(v)) return false; value = v; return true; }
    if (tag == "int2") { Int2 v{}; if (!ReadPair(r, v)) return false; value = v; return true; }
    if (tag == "uint8_t2") { Uint8x2 v{}; if (!ReadPair(r, v)) return false; value = v; return true; }
    if (tag == "uint16_t2") { Uint16x2 v{}; if (!ReadPair(r, v)) return false; value = v; return true; }
    value = std::monostate{}; // unknown tag: the entry stays without a value
    return true;
}

} // namespace

std::string_view TypeTag(const StoreValue& value) {
    // Overloaded merges the lambdas into one visitor; std::visit needs one for every alternative,
    // so a type added to StoreValue without a tag here does not compile.
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string_view{}; },
                          [](bool) { return std::string_view{"bool"}; },
                          [](const std::string&) { return std::string_view{"string"}; },
                          [](const std::u16string&) { return std::string_view{"wstring"}; },
                          [](std::int32_t) { return std::string_view{"int"}; },
                          [](std::uint8_t) { return std::string_view{"uint8_t"}; },
                          [](std::uint16_t) { return std::string_view{"uint16_t"}; },
                          [](std::uint32_t) { return std::string_view{"uint32_t"}; },
                          [](float) { return std::string_view{"float"}; },
                          [](double) { return std::string_view{"double"}; },
                          [](const Int2&) { return std::string_view{"int2"}; },
                          [](const Uint8x2&) { return std::string_view{"uint8_t2"}; },
                          [](const Uint16x2&) { return std::string_view{"uint16_t2"}; },
                      },
                      value);
}

std::string EncodeStoreForm(const StoreEntries& entries, std::uint64_t bucketCount) {
    Writer w;
    w.Bytes(kSignature);
    w.Int<std::uint16_t>(static_cast<std::uint16_t>(boost::archive::BOOST_ARCHIVE_VERSION()));
    for (std::uint8_t size : {4, 4, 4, 8}) w.Int(size); // int, long, float, double of the Windows build
    w.Int<std::int32_t>(1);                               // byte-order marker
    w.ClassRecord();                                      // the store
    w.ClassRecord();                                      // its map
    // Counted apart from the loop because entries without a value are left out, and the count must
    // match the entries that follow.
    std::uint64_t count = 0;
    for (const auto& [key, value] : entries)
        if (!std::holds_alternative<std::monostate>(value)) ++count;
    w.Int(count);
    w.Int(bucketCount);
    w.Int<std::uint32_t>(0); // item version
    bool first = true;
    // The class records of the entry and value precede only the first entry written, whichever key
    // that is; ParseStoreForm expects them only before entry 0.
    for (const auto& [key, value] : entries) {
        if (std::holds_alternative<std::monostate>(value)) continue;
        if (first) w.ClassRecord(); // the entry
        w.Bytes(key);
        if (first) w.ClassRecord(); // the value
        first = false;
        w.Bytes(TypeTag(value));
        // The generic lambda takes the remaining numbers (int32_t and the unsigned widths) at
        // their own size; bool, float and double match their own lambdas, which are preferred over
        // the template.
        std::visit(Overloaded{
                       [](std::monostate) {},
                       [&](bool b) { w.Int<std::uint8_t>(b ? 1 : 0); },
                       [&](const std::string& s) { w.Bytes(s); },
                       [&](const std::u16string& s) { w.Wide(s); },
                       [&](float f) { w.Float(f); },
                       [&](double d) { w.Double(d); },
                       [&](const Int2& a) { w.Int(a[0]); w.Int(a[1]); },
                       [&](const Uint8x2& a) { w.Int(a[0]); w.Int(a[1]); },
                       [&](const Uint16x2& a) { w.Int(a[0]); w.Int(a[1]); },
                       [&](auto number) { w.Int(number); },
                   },
                   value);
    }
    return w.Take();
}

StoreFormResult ParseStoreForm(std::string_view bytes) {
    StoreFormResult result;
    Reader r(bytes);
    std::string signature;
    std::int32_t marker = 0;
    // Every failure returns with ok false; entries read before the failure stay in result.entries.
    if (!r.Bytes(signature) || signature != kSignature) return result;
    // Skips the 2 version bytes and the four type-size bytes, so any version and sizes are read;
    // only the marker value 1 is insisted on.
    if (!r.Skip(2 + 4) || !r.Int(marker) || marker != 1) return result; // any version and sizes
    std::uint64_t count = 0, buckets = 0;
    std::uint32_t itemVersion = 0;
    // Two class records of five bytes each, then the count, the bucket count (read and not used)
    // and the item version.
    if (!r.Skip(5 + 5) || !r.Int(count) || !r.Int(buckets) || !r.Int(itemVersion)) return result;
    // Each entry has at least an 8-byte key length and an 8-byte tag length, so a count above a
    // sixteenth of what remains is refused before looping: 160 bytes left allow at most 10
    // entries.
    if (count > r.Remaining() / 16) return result; // every entry needs at least two lengths
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key, tag;
        StoreValue value;
        // Only the first entry is preceded by class records, as the writer lays them down.
        if (i == 0 && !r.Skip(5)) return result;
        if (!r.Bytes(key)) return result;
        if (i == 0 && !r.Skip(5)) return result;
        if (!r.Bytes(tag) || !ReadValue(r, tag, value)) return result;
        result.entries.emplace_back(std::move(key), std::move(value));
    }
    // ok is set only once every entry was read; bytes after the last entry are ignored.
    result.ok = true;
    return result;
}

} // namespace xol
