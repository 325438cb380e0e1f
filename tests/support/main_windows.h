// The main window and the language chooser as one set of caption targets, the
// way the program hands both to a loaded language file.
#pragma once

#include "app/gui/form1.h"
#include "language/caption_targets.h"
#include "language/gui/form5.h"

#include <QWidget>

namespace vv::test {

struct MainWindows : language::LanguageTargets {
    MainWindows(app::Form1& form1, language::Form5& form5) : f1(form1), f5(form5) {}

    language::CaptionSink* window(language::Window w) override {
        return w == language::Window::Form1 ? static_cast<language::CaptionSink*>(&f1)
                                            : static_cast<language::CaptionSink*>(&f5);
    }
    // The window that holds the controls a caption target names.
    QWidget* widget(language::Window w) const {
        return w == language::Window::Form1 ? static_cast<QWidget*>(&f1) : static_cast<QWidget*>(&f5);
    }

    app::Form1& f1;
    language::Form5& f5;
};

}  // namespace vv::test
