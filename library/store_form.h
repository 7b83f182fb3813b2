// The binary form of the settings store: a Boost binary archive layout written and read by
// hand, so the header always carries the type sizes of the 64-bit Windows build (int 4,
// long 4, float 4, double 8) and any archive version, header sizes and entry order are read.
#pragma once

#include "library/store_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xol {

using StoreEntries = std::vector<std::pair<std::string, StoreValue>>;

// Entries without a value (std::monostate) are left out.
[[nodiscard]] std::string EncodeStoreForm(const StoreEntries& entries, std::uint64_t bucketCount);

struct StoreFormResult {
    StoreEntries entries;
    bool ok = false;
};
// Refuses a wrong signature or byte-order marker and any read past the end.
[[nodiscard]] StoreFormResult ParseStoreForm(std::string_view bytes);

} // namespace xol
