// The language chooser window: the language files of the "Lang" folder, a
// click applies one at once, the save button makes it the default. Loaded
// once at start-up (its load applies the default language) and kept, hidden,
// until the program ends; the main window shows it modally.
#pragma once

#include "language/caption_targets.h"
#include "language/language_chooser.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace vv::language {

class Form5 : public QDialog, public ChooserHost, public CaptionSink {
    Q_OBJECT
public:
    explicit Form5(LanguageModule& module = modLanguage(), QWidget* parent = nullptr);
    ~Form5() override;

    // The chooser's load: applies the stored default language and hands over
    // to the splash window.
    void Form_Load();
    // Shows the chooser and returns when it is hidden again.
    void showModal();

    // Makes the splash window visible. Set by the start-up chain.
    std::function<void()> splashRequested;

    // ChooserHost
    void showSplash() override;
    void hideChooser() override;
    void listChanged() override;
    void offerChoiceAtStart() override;

    // CaptionSink: Label1, Label2 and Command1.
    void setText(const CaptionTarget& target, const std::string& text) override;

    LanguageChooser& chooser() { return chooser_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void onRowPicked(int row);

    LanguageChooser chooser_;
    bool syncingList_ = false;  // true while the list is refilled from the chooser
    bool startWaitsForChoice_ = false;  // shown by offerChoiceAtStart, the splash not yet
};

}  // namespace vv::language
