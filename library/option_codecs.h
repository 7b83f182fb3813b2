// The kinds of option values, each a codec over one member of an options struct: a colour (with
// or without alpha), a text, a list of allowed sides, a whole number or a number in a range (some values with names), a
// boolean, and a choice among names (optional or not). A table row names its member and bounds; e.g.
// `CodecOf<WholeCodec<&TemplateOptions::icoPngFrom, 1, 256>>()`. For library sources only.
#pragma once

#include "library/option_codec.h"
#include "library/option_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol::option_codecs {

using Json = nlohmann::json;

// The owner and the type of a member pointer.
template <auto Member>
struct MemberOf;
template <class Owner_, class Type_, Type_ Owner_::*Member>
struct MemberOf<Member> {
    using Owner = Owner_;
    using Type = Type_;
};
template <auto Member>
using OwnerOf = typename MemberOf<Member>::Owner;

[[nodiscard]] inline bool IsColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

[[nodiscard]] inline std::optional<long> WholeNumber(std::string_view text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

[[nodiscard]] inline std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

[[nodiscard]] inline std::optional<bool> Boolean(std::string_view text) {
    const std::string lower = LowerAscii(text);
    if (lower == "true" || lower == "on" || lower == "yes" || lower == "1") return true;
    if (lower == "false" || lower == "off" || lower == "no" || lower == "0") return false;
    return std::nullopt;
}

template <std::size_t N>
[[nodiscard]] std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return i;
    return std::nullopt;
}

// "#RRGGBB" or "#AARRGGBB" in a std::string; empty (or the text "none") for none. Stored as
// given, typed in upper case.
template <auto Member>
struct ColourCodec {
    using Options = OwnerOf<Member>;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_string() || !IsColour(value.get<std::string>())) return false;
        o.*Member = value.get<std::string>();
        return true;
    }
    static Json Value(const Options& o) { return (o.*Member).empty() ? Json(nullptr) : Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        if (text.empty() || LowerAscii(text) == "none") {
            (o.*Member).clear();
            return true;
        }
        if (!IsColour(text)) return false;
        std::string colour(text);
        for (std::size_t i = 1; i < colour.size(); ++i)
            colour[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(colour[i])));
        o.*Member = std::move(colour);
        return true;
    }
    static std::string Text(const Options& o) { return o.*Member; }
};

// "#RRGGBB" in a std::string; empty (or the text "none") for none. Typed in upper case.
template <auto Member>
struct OpaqueColourCodec {
    using Options = OwnerOf<Member>;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_string() || value.get<std::string>().size() != 7 || !IsColour(value.get<std::string>())) return false;
        o.*Member = value.get<std::string>();
        return true;
    }
    static Json Value(const Options& o) { return (o.*Member).empty() ? Json(nullptr) : Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        if (text.size() != 7) return ColourCodec<Member>::Parse(o, text) && (o.*Member).empty();
        return ColourCodec<Member>::Parse(o, text);
    }
    static std::string Text(const Options& o) { return o.*Member; }
};

// Whether a text holds no control character (C0, DEL) and, unless `lines`, no line break.
[[nodiscard]] inline bool IsPlainText(std::string_view text, bool lines) {
    return std::none_of(text.begin(), text.end(), [lines](char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (lines && (c == '\n' || c == '\t')) return false;
        return byte < 0x20 || byte == 0x7F;
    });
}

// Text of at most MaxBytes in a std::string, on one line unless Lines; empty for none.
template <auto Member, std::size_t MaxBytes, bool Lines = false>
struct TextCodec {
    using Options = OwnerOf<Member>;
    static bool Accepts(std::string_view text) { return text.size() <= MaxBytes && IsPlainText(text, Lines); }
    static bool Read(Options& o, const Json& value) {
        if (!value.is_string() || !Accepts(value.get<std::string>())) return false;
        o.*Member = value.get<std::string>();
        return true;
    }
    static Json Value(const Options& o) { return (o.*Member).empty() ? Json(nullptr) : Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        if (!Accepts(text)) return false;
        o.*Member = std::string(text);
        return true;
    }
    static std::string Text(const Options& o) { return o.*Member; }
};

// Sides from `Allowed` in a std::vector<std::uint16_t>, ascending and without repeats; empty
// (the text "all") for every allowed side.
template <auto Member, const auto& Allowed>
struct SideListCodec {
    using Options = OwnerOf<Member>;
    static bool IsAllowed(long side) { return std::find(Allowed.begin(), Allowed.end(), side) != Allowed.end(); }
    static std::optional<std::vector<std::uint16_t>> Sides(const Json& value) {
        if (!value.is_array() || value.empty()) return std::nullopt;
        std::vector<std::uint16_t> sides;
        for (const auto& element : value) {
            if (!element.is_number_integer() || !IsAllowed(element.get<long>())) return std::nullopt;
            sides.push_back(static_cast<std::uint16_t>(element.get<long>()));
        }
        std::sort(sides.begin(), sides.end());
        sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
        return sides;
    }
    static bool Read(Options& o, const Json& value) {
        auto sides = Sides(value);
        if (!sides) return false;
        o.*Member = std::move(*sides);
        return true;
    }
    static Json Value(const Options& o) { return (o.*Member).empty() ? Json(nullptr) : Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        if (text.empty() || LowerAscii(text) == "all") {
            (o.*Member).clear();
            return true;
        }
        Json sides = Json::array();
        std::string_view rest = text;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const auto side = WholeNumber(TrimSpace(rest.substr(0, comma)));
            if (!side || !IsAllowed(*side)) return false;
            sides.push_back(*side);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        return Read(o, sides);
    }
    static std::string Text(const Options& o) {
        std::string text;
        for (const auto side : o.*Member) text += (text.empty() ? "" : ",") + std::to_string(side);
        return text;
    }
};

// A whole number from Min to Max in an integer member.
template <auto Member, long Min, long Max>
struct WholeCodec {
    using Options = OwnerOf<Member>;
    using Type = typename MemberOf<Member>::Type;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_number_integer() || value.get<long>() < Min || value.get<long>() > Max) return false;
        o.*Member = static_cast<Type>(value.get<long>());
        return true;
    }
    static Json Value(const Options& o) { return Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        const auto number = WholeNumber(text);
        if (!number || *number < Min || *number > Max) return false;
        o.*Member = static_cast<Type>(*number);
        return true;
    }
    static std::string Text(const Options& o) { return std::to_string(o.*Member); }
};

// A whole number from Min to Max in a std::optional member; empty (or the text "default") for none.
template <auto Member, long Min, long Max>
struct OptionalWholeCodec {
    using Options = OwnerOf<Member>;
    using Type = typename MemberOf<Member>::Type::value_type;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_number_integer() || value.get<long>() < Min || value.get<long>() > Max) return false;
        o.*Member = static_cast<Type>(value.get<long>());
        return true;
    }
    static Json Value(const Options& o) { return (o.*Member) ? Json(*(o.*Member)) : Json(nullptr); }
    static bool Parse(Options& o, std::string_view text) {
        if (text.empty() || LowerAscii(text) == "default") {
            (o.*Member).reset();
            return true;
        }
        const auto number = WholeNumber(text);
        if (!number || *number < Min || *number > Max) return false;
        o.*Member = static_cast<Type>(*number);
        return true;
    }
    static std::string Text(const Options& o) { return (o.*Member) ? std::to_string(*(o.*Member)) : std::string(); }
};

// A byte count up to Max in an unsigned member, 0 for none; typed as bytes or with a binary unit
// ("1048576", "1024k", "1024 KiB", "1 MiB", any case). Stored and shown as bytes.
template <auto Member, std::uint64_t Max>
struct ByteCountCodec {
    using Options = OwnerOf<Member>;
    using Type = typename MemberOf<Member>::Type;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<std::uint64_t>() > Max) return false;
        o.*Member = static_cast<Type>(value.get<std::uint64_t>());
        return true;
    }
    static Json Value(const Options& o) { return Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        if (text.empty() || LowerAscii(text) == "none") {
            o.*Member = 0;
            return true;
        }
        std::size_t digits = 0;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) ++digits;
        const auto number = WholeNumber(text.substr(0, digits));
        if (!number) return false;
        const std::string unit = LowerAscii(TrimSpace(text.substr(digits)));
        std::uint64_t scale = 1;
        if (unit == "k" || unit == "kib" || unit == "kb") scale = 1024;
        else if (unit == "m" || unit == "mib" || unit == "mb") scale = 1024 * 1024;
        else if (!unit.empty() && unit != "b" && unit != "bytes") return false;
        const auto count = static_cast<std::uint64_t>(*number);
        if (count > Max / scale) return false;
        o.*Member = static_cast<Type>(count * scale);
        return true;
    }
    static std::string Text(const Options& o) { return (o.*Member) == 0 ? std::string() : std::to_string(o.*Member); }
};

// The bounds of a number option; with `percent`, its text may end in '%'.
struct NumberRange {
    double min;
    double max;
    bool percent;
};

// A number within `Range` in a double member.
template <auto Member, const NumberRange& Range>
struct NumberCodec {
    using Options = OwnerOf<Member>;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_number() || value.get<double>() < Range.min || value.get<double>() > Range.max) return false;
        o.*Member = value.get<double>();
        return true;
    }
    static Json Value(const Options& o) { return Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        if (Range.percent && !text.empty() && text.back() == '%') text = TrimSpace(text.substr(0, text.size() - 1));
        const auto number = Number(text);
        if (!number || *number < Range.min || *number > Range.max) return false;
        o.*Member = *number;
        return true;
    }
    static std::string Text(const Options& o) {
        std::array<char, 32> buffer{};
        const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), o.*Member);
        return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
    }
};

// A value with a name of its own (NamedNumberCodec).
struct NamedNumber {
    std::string_view name;
    double value;
};

// A number within `Range` in a double member, or one of `Names` for its value; 0 is none (empty,
// or the text "none"). Stored and shown by name when the value has one, as a number otherwise.
template <auto Member, const NumberRange& Range, const auto& Names>
struct NamedNumberCodec {
    using Options = OwnerOf<Member>;
    static std::optional<double> Named(std::string_view text) {
        for (const NamedNumber& named : Names)
            if (named.name == text) return named.value;
        return std::nullopt;
    }
    static bool InRange(double value) { return value == 0.0 || (value >= Range.min && value <= Range.max); }
    static bool Read(Options& o, const Json& value) {
        std::optional<double> number;
        if (value.is_string()) number = Named(value.get<std::string>());
        else if (value.is_number()) number = value.get<double>();
        if (!number || !InRange(*number)) return false;
        o.*Member = *number;
        return true;
    }
    static Json Value(const Options& o) {
        if (o.*Member == 0.0) return Json(nullptr);
        for (const NamedNumber& named : Names)
            if (named.value == o.*Member) return Json(std::string(named.name));
        return Json(o.*Member);
    }
    static bool Parse(Options& o, std::string_view text) {
        const std::string lower = LowerAscii(text);
        if (lower.empty() || lower == "none") {
            o.*Member = 0.0;
            return true;
        }
        auto number = Named(lower);
        if (!number) number = Number(text);
        if (!number || !InRange(*number)) return false;
        o.*Member = *number;
        return true;
    }
    static std::string Text(const Options& o) {
        const Json value = Value(o);
        if (value.is_null()) return {};
        if (value.is_string()) return value.get<std::string>();
        return NumberCodec<Member, Range>::Text(o);
    }
};

// true or false in a bool member; the texts also take on/off, yes/no and 1/0, in any case.
template <auto Member>
struct BooleanCodec {
    using Options = OwnerOf<Member>;
    static bool Read(Options& o, const Json& value) {
        if (!value.is_boolean()) return false;
        o.*Member = value.get<bool>();
        return true;
    }
    static Json Value(const Options& o) { return Json(o.*Member); }
    static bool Parse(Options& o, std::string_view text) {
        const auto value = Boolean(text);
        if (!value) return false;
        o.*Member = *value;
        return true;
    }
    static std::string Text(const Options& o) { return o.*Member ? "true" : "false"; }
};

// The enum of a choice member and whether the member may hold none.
template <class T>
struct ChoiceOf {
    using Enum = T;
    static constexpr bool kOptional = false;
};
template <class E>
struct ChoiceOf<std::optional<E>> {
    using Enum = E;
    static constexpr bool kOptional = true;
};

// One of `Names` (in enumerator order) in an enum member, or in a std::optional of one: then
// empty (or the text "default") for none. Stored names are exact; typed ones take any case.
template <auto Member, const auto& Names>
struct ChoiceCodec {
    using Options = OwnerOf<Member>;
    using Choice = ChoiceOf<typename MemberOf<Member>::Type>;
    using Enum = typename Choice::Enum;
    static constexpr bool kOptional = Choice::kOptional;
    static std::string_view Name(Enum value) { return Names[static_cast<std::size_t>(value)]; }
    static bool Read(Options& o, const Json& value) {
        const auto index = value.is_string() ? IndexOf(Names, value.get<std::string>()) : std::nullopt;
        if (!index) return false;
        o.*Member = static_cast<Enum>(*index);
        return true;
    }
    static Json Value(const Options& o) {
        if constexpr (kOptional) return (o.*Member) ? Json(std::string(Name(*(o.*Member)))) : Json(nullptr);
        else return Json(std::string(Name(o.*Member)));
    }
    static bool Parse(Options& o, std::string_view text) {
        if constexpr (kOptional) {
            if (text.empty() || LowerAscii(text) == "default") {
                (o.*Member).reset();
                return true;
            }
        }
        const auto index = IndexOf(Names, LowerAscii(text));
        if (!index) return false;
        o.*Member = static_cast<Enum>(*index);
        return true;
    }
    static std::string Text(const Options& o) {
        if constexpr (kOptional) return (o.*Member) ? std::string(Name(*(o.*Member))) : std::string();
        else return std::string(Name(o.*Member));
    }
};

// The function table of a codec kind.
template <class Codec>
constexpr OptionCodec<typename Codec::Options> CodecOf() {
    return {&Codec::Read, &Codec::Value, &Codec::Parse, &Codec::Text};
}

} // namespace xol::option_codecs
