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

} // namespace xol
