/*
 * Sets each toast's duration and icon from its level, and adds break opportunities to long words.
 * It keeps a mutex-guarded FIFO queue whose front is the toast on screen. Enqueue returns a toast
 * only when the queue was empty. FinishCurrent pops the front and returns the next toast, so
 * callers must call it once per shown toast.
 */
#include "ui/widgets/toast_queue.h"

namespace xol::ui {

ToastLook LookOfLevel(std::uint8_t level) {
    switch (level) {
    case 1: return {u'\uF05A', "xolColorBlue", 2400};
    case 2: return {u'\uF06A', "xolColorOrange", 3200};
    case 3: return {u'\uF057', "xolColorRed", 6400};
    case 4: return {u'\uF058', "xolColorGreen", 2400};
    default: return {0, "xolColorGray", 0};
    }
}

ToastRecord NormaliseToast(ToastRecord record) {
    const ToastLook look = LookOfLevel(record.level);
    // For example, a warning given 500 ms lasts 3200 ms, while a neutral toast keeps its 500 ms.
    if (record.duration < 1000 && look.shortDuration != 0) record.duration = look.shortDuration;
    // Applied after the level rule, so an action toast lasts at least 6000 ms.
    if (record.action && record.duration < kActionToastMs) record.duration = kActionToastMs;
    const bool hasIcon = record.iconFamily.has_value() && record.iconGlyph.has_value();
    // If either the family or the glyph is missing, both are replaced with the level's glyph.
    if (!hasIcon && look.glyph != 0) {
        record.iconFamily = u"fas";
        record.iconGlyph = std::u16string(1, look.glyph);
    }
    return record;
}

std::u16string WithBreakOpportunities(std::u16string_view text, std::size_t longest) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == kZeroWidthSpace; };
    const auto separator = [](char16_t c) { return c == u'/' || c == u'\\' || c == u'_' || c == u'-' || c == u'.'; };
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t i = 0;
    while (i < text.size()) {
        if (blank(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !blank(text[end])) ++end;
        const std::u16string_view word = text.substr(i, end - i);
        // A `longest` of zero leaves every word whole.
        if (word.size() <= longest || longest == 0) {
            out += word;
        } else {
            std::size_t run = 0; // units since the last break opportunity
            for (std::size_t k = 0; k < word.size(); ++k) {
                out += word[k];
                ++run;
                const bool last = k + 1 == word.size();
                // There is no break after a word's last unit, and a separator resets the count.
                // For example, with `longest` 4, abcdefghij becomes abcd, efgh, ij.
                if (!last && (separator(word[k]) || run >= longest)) {
                    out += kZeroWidthSpace;
                    run = 0;
                }
            }
        }
        i = end;
    }
    return out;
}

float TimeoutStep(std::uint16_t durationMs) {
    // Divides 16.67 ms, one tick at 60 per second, by the duration; a zero duration counts as 1 ms
    // so the division stays defined.
    return 16.67f / static_cast<float>(durationMs == 0 ? 1 : durationMs);
}

std::optional<ToastRecord> ToastQueue::Enqueue(ToastRecord record) {
    if (!record.title && !record.message) return std::nullopt;
    record = NormaliseToast(std::move(record));
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(record));
    // A size of 1 means nothing was showing, so this toast shows now.
    if (queue_.size() == 1) return queue_.front();
    return std::nullopt;
}

std::optional<ToastRecord> ToastQueue::FinishCurrent() {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) queue_.pop_front();
    if (queue_.empty()) return std::nullopt;
    return queue_.front();
}

bool ToastQueue::Showing() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

std::size_t ToastQueue::Waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() ? 0 : queue_.size() - 1;
}

} // namespace xol::ui
