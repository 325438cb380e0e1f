// Helpers shared by the language tests: a recording set of windows and
// language-file text builders.
#pragma once

#include "language/caption_targets.h"
#include "language/language_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vv::language::test {

// The banner line every good file starts with.
inline std::string bannerLine() { return "000 " + std::string(kBanner); }

// Records, in order, each window creation ("load Form1") and each text set
// ("Form1.Label19(0)=text", "Form1.SSTab2.Tab(2)=text",
// "Form1.ListView2.Column(1)=text"). Windows listed in `existing` are there
// from the start; the others are created on first use unless `unavailable`.
class RecordingTargets final : public LanguageTargets {
public:
    explicit RecordingTargets(std::vector<Window> existing = {Window::Form5}) {
        for (Window w : existing) loaded_[w] = true;
    }
    CaptionSink* window(Window w) override {
        if (w == unavailable) return nullptr;
        if (!loaded_[w]) {
            loaded_[w] = true;
            events.push_back(std::string("load ") + name(w));
        }
        sinks_[w].owner = this;
        sinks_[w].window = w;
        return &sinks_[w];
    }

    static const char* name(Window w) { return w == Window::Form1 ? "Form1" : "Form5"; }

    std::vector<std::string> events;
    std::optional<Window> unavailable;

private:
    struct Sink final : CaptionSink {
        RecordingTargets* owner = nullptr;
        Window window = Window::Form1;
        void setText(const CaptionTarget& t, const std::string& text) override {
            EXPECT_EQ(t.window, window);
            std::string e = std::string(name(window)) + "." + std::string(t.control);
            if (t.element != kNoElement) e += "(" + std::to_string(t.element) + ")";
            if (t.property == Property::TabCaption) e += ".Tab(" + std::to_string(t.index) + ")";
            if (t.property == Property::ColumnHeader) e += ".Column(" + std::to_string(t.index) + ")";
            if (t.property == Property::ToolTip) e += ".ToolTip";
            owner->events.push_back(e + "=" + text);
        }
    };
    std::map<Window, bool> loaded_;
    std::map<Window, Sink> sinks_;
};

}  // namespace vv::language::test
