/*
 * Builds the tab once, in the constructor, from fixed positions; no signal is connected here, so
 * other code reads the state straight from the public widget pointers. Two helpers do the repeated
 * work: one makes a white frame with a bold caption, the other a check box or radio button inside
 * such a frame. Qt's parent ownership deletes everything together with the tab.
 */
#include "catalogue/gui/other_options_tab.h"

#include "controls/gui/ui_helpers.h"
#include "language/added_messages.h"
#include "language/added_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QRadioButton>

namespace vv::catalogue::gui {

namespace {

QGroupBox* frame(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(x, y, w, h);
    controls::ui::whiteBackground(box);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// Works for both QCheckBox and QRadioButton, which share the calls used here. The position counts
// from the frame's own corner, and the caption is read as Latin-1, so translated text has to be
// set afterwards.
template <typename Box>
Box* option(QGroupBox* parent, const char* caption, int y, bool on) {
    auto* b = new Box(QString::fromLatin1(caption), parent);
    b->setGeometry(16, y, 400, 21);
    QFont f = b->font();
    f.setBold(false);  // the frame's bold caption is not for its contents
    b->setFont(f);
    b->setChecked(on);
    return b;
}

}  // namespace

OtherOptionsTab::OtherOptionsTab(QWidget* parent) : QWidget(parent) {
    controls::ui::whiteBackground(this);

    Frame2 = frame(this, QStringLiteral("Deleting Options"), 16, 16, 449, 161);
    Check15 = option<QCheckBox>(Frame2, "Confirm before removing", 28, false);
    XPOption1 = option<QRadioButton>(Frame2, "DeleteTo Recycle Bin (Recommanded)", 56, true);
    XPOption2 = option<QRadioButton>(Frame2, "Permanently Delete Files", 80, false);
    // Created with an empty caption because the translated text is UTF-8, which the Latin-1
    // conversion in option() would garble beyond ASCII.
    protectPackages = option<QCheckBox>(Frame2, "", 104, true);
    protectPackages->setText(QString::fromStdString(language::textOf(language::kProtectPackagesText)));
    protectVcs = option<QCheckBox>(Frame2, "", 128, true);
    protectVcs->setText(QString::fromStdString(language::textOf(language::kProtectVcsText)));
    // A button group is exclusive by default, so checking one of the two clears the other.
    auto* group = new QButtonGroup(Frame2);
    group->addButton(XPOption1);
    group->addButton(XPOption2);

    // Frame2 ends at 16 + 161 = 177, so starting at 184 leaves 7 pixels between the frames. A
    // taller Frame2 needs this one moved down as well.
    Frame10 = frame(this, QString::fromStdString(language::textOf(language::kFindingsFrameText)), 16, 184, 449, 57);
    Label60 = new QLabel(QString::fromStdString(language::textOf(language::kAgeFilterText)), Frame10);
    ageDays = new QSpinBox(Frame10);
    Label61 = new QLabel(QString::fromStdString(language::textOf(language::kAgeDaysText)), Frame10);
    // Translations are shown as they stand, never as markup.
    Label60->setTextFormat(Qt::PlainText);
    Label61->setTextFormat(Qt::PlainText);
    // These widgets are not made by option(), so the bold font they inherit from the frame is
    // taken off here.
    for (QWidget* w : std::initializer_list<QWidget*>{Label60, ageDays, Label61}) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    }
    Label60->setGeometry(16, 26, 210, 21);
    ageDays->setGeometry(230, 24, 70, 22);
    ageDays->setRange(0, 36500);
    ageDays->setValue(0);
    Label61->setGeometry(308, 26, 130, 21);

    // This area, from y 144 to 345, overlaps both frames above and would cover them if it were
    // shown.
    driveTypeFrame = frame(this, QStringLiteral("Drive Type"), 16, 144, 449, 201);
    Check3 = option<QCheckBox>(driveTypeFrame, "Scan All Drives by Type", 24, false);
    Check4 = option<QCheckBox>(driveTypeFrame, "Include Hard Voze Drives", 48, true);
    Check5 = option<QCheckBox>(driveTypeFrame, "Include Removable Drives", 72, false);
    Check6 = option<QCheckBox>(driveTypeFrame, "Include CD-Rom Drives", 96, false);
    Check7 = option<QCheckBox>(driveTypeFrame, "Include Network Drives", 120, false);
    Check8 = option<QCheckBox>(driveTypeFrame, "Include RAM-Voze Drives", 144, false);
    Check13 = option<QCheckBox>(driveTypeFrame, "Include Subdirectories", 168, false);
    // An explicitly hidden child stays hidden when its parent is shown, yet its boxes can still be
    // set and read.
    driveTypeFrame->hide();
}

}  // namespace vv::catalogue::gui
