#include "language/caption_targets.h"

namespace vv::language {

void ApplyLanguage(const LanguageTable& table, LanguageTargets& targets) {
    for (const CaptionTarget& target : kCaptionTargets) {
        // Asked per target, not once up front: the window is created at the
        // moment its first caption is set, as the start-up order requires.
        CaptionSink* sink = targets.window(target.window);
        if (!sink) continue;
        const std::string& text = table.text(target.entry);
        // A translation made to the original entries lacks the ones the
        // program added: their controls keep their English text rather
        // than go blank.
        sink->setText(target, text.empty() && isAddedEntry(target.entry) ? std::string(target.designText) : text);
    }
}

std::string displayText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace vv::language
