// OptionCodec: how one option of an options struct travels between its forms: the stored JSON
// value, the text a flag, a set file or an editor field gives, and back. The option tables
// (library/template_options.cpp) hold one per row; library/option_codecs.h makes them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace xol {

template <class Options>
struct OptionCodec {
    // A stored JSON value into the options; false when it cannot be used (the options unchanged).
    bool (*read)(Options& options, const nlohmann::json& value);
    // The option's JSON value; null when it has none (no background, the default ICO frames).
    nlohmann::json (*value)(const Options& options);
    // A text form (already trimmed) into the options; false when refused (the options unchanged).
    bool (*parse)(Options& options, std::string_view text);
    // The text form the editors show ("" where the option has no value).
    std::string (*text)(const Options& options);
};

} // namespace xol
