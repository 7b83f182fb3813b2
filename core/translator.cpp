#include "translator.h"

#include "text.h"

#include <memory>
#include <mutex>

namespace xol {
namespace {
std::mutex translatorMutex;
std::shared_ptr<const TranslatorFn> current;
} // namespace

void RegisterTranslator(TranslatorFn translator) {
    auto next = translator ? std::make_shared<const TranslatorFn>(std::move(translator)) : nullptr;
    std::lock_guard lock(translatorMutex);
    current = std::move(next);
}

std::u16string TranslateKey(std::string_view key) {
    std::shared_ptr<const TranslatorFn> fn;
    {
        std::lock_guard lock(translatorMutex);
        fn = current;
    }
    if (fn) return (*fn)(key);
    return FromUtf8(key);
}

namespace {
std::u16string Replace(std::u16string text, std::u16string_view from, const std::u16string& to) {
    for (auto at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

std::u16string FillCounts(std::u16string text, std::uint64_t first, std::uint64_t second) {
    text = Replace(std::move(text), u"{0}", FromUtf8(std::to_string(first)));
    return Replace(std::move(text), u"{1}", FromUtf8(std::to_string(second)));
}

} // namespace xol
