/*
 * Classifies a record's options column by trying to inflate it with the blob codec under a bound.
 * The other two functions derive their results from that state: PlainOptions takes its bytes, and
 * BoundedOptionsColumn takes its TooLarge test.
 */
#include "library/options_column.h"

#include "library/codec.h"

namespace xol {

namespace {

// The codec's archive around the bytes: the decimal length, a space and a closing line feed.
constexpr std::size_t kArchiveOverhead = 32;

} // namespace

OptionsColumn ReadOptionsColumn(std::string_view column) {
    if (column.empty()) return {};
    CodecResult plain = decompress(column, kOptionsLimit + kArchiveOverhead);
    if (plain.ok()) {
        if (plain.bytes.size() > kOptionsLimit) return {OptionsColumnState::TooLarge, {}};
        return {plain.bytes.empty() ? OptionsColumnState::Empty : OptionsColumnState::Ours, std::move(plain.bytes)};
    }
    // A column the codec cannot read is kept as foreign bytes only if it fits kOptionsLimit
    // itself, so 70 KiB of unreadable bytes reads as TooLarge.
    if (plain.overLimit || column.size() > kOptionsLimit) return {OptionsColumnState::TooLarge, {}};
    return {OptionsColumnState::Foreign, std::string(column)};
}

std::string PlainOptions(std::string_view column) { return ReadOptionsColumn(column).bytes; }

std::string BoundedOptionsColumn(std::string column) {
    return ReadOptionsColumn(column).state == OptionsColumnState::TooLarge ? std::string() : std::move(column);
}

} // namespace xol
