/*
 * Builds a page of two white frames at fixed pixel positions, statistics above system information,
 * and fills their value labels on request. The constructor only places the controls, so sample
 * texts and blanks stay until showStatistics and fillSystemInformation are called. Requests leave
 * the page as signals: the buttons send theirs through Click, the clickable labels through
 * eventFilter. Clearing is handled here, on the stored values first and then on the labels.
 */
#include "app/gui/status_page.h"

#include "app/gui/artwork.h"
#include "controls/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"
#include "platform/toolkit.h"
#include "results/removal_log.h"

#include <QEvent>
#include <QGroupBox>
#include <QStyle>

namespace vv::app {

namespace ui = controls::ui;

namespace {

const QColor kCaptionBlue(0, 70, 213);
const QColor kStatisticsOlive(115, 140, 49);
const QColor kSystemGreen(126, 154, 54);

// The position is relative to `parent`, which also owns the label as a Qt child; callers may drop
// the returned pointer. The icon ends at x = 32, clear of the captions at 48.
QLabel* icon(QWidget* parent, art::Icon which, int y) {
    auto* l = new QLabel(parent);
    l->setGeometry(16, y, 16, 16);
    l->setPixmap(art::icon(which, 16));
    return l;
}

QGroupBox* frame(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(x, y, w, h);
    ui::whiteBackground(box);
    // font() gives no way to edit the widget's font in place, so a copy is changed and set back.
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

}  // namespace

StatusPage::StatusPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);

    XPFrame1 = frame(this, QStringLiteral(" Statistics"), 8, 40, 489, 161);
    Image2 = icon(XPFrame1, art::Icon::LastScan, 32);
    // A QLabel has no click signal, so the page watches this one's events; the hand cursor shows
    // that it can be clicked.
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);
    icon(XPFrame1, art::Icon::ObjectsFound, 64);
    icon(XPFrame1, art::Icon::ScanCount, 96);
    icon(XPFrame1, art::Icon::RemovedList, 128);
    Label5 = ui::label(XPFrame1, QStringLiteral("Last System Scan"), 48, 32, 280, 17, kCaptionBlue);
    // Sample text, replaced by the first showStatistics call.
    Label6 = ui::label(XPFrame1, QStringLiteral("13-03-2006  10:30 PM"), 352, 32, 136, 17, kStatisticsOlive);
    Label7 = ui::label(XPFrame1, QStringLiteral("Objects Found Total"), 48, 64, 280, 17, kCaptionBlue);
    Label8 = ui::label(XPFrame1, QStringLiteral("0"), 352, 64, 136, 17, kStatisticsOlive);
    Label9 = ui::label(XPFrame1, QStringLiteral("Total Quellory Scans"), 48, 96, 280, 17, kCaptionBlue);
    Label10 = ui::label(XPFrame1, QStringLiteral("0"), 352, 96, 136, 17, kStatisticsOlive);
    Label13 = ui::label(XPFrame1, QStringLiteral("Objects Removed List"), 48, 128, 120, 17, kCaptionBlue);
    // The caption before it is 120 wide instead of 280, so it ends at 48 + 120 = 168, just where
    // this button starts. The second button ends at 328 + 153 = 481, inside the 489 of the frame.
    SkinButton24 = ui::skinButton(XPFrame1, 3, QStringLiteral("Log File"), 168, 128, 153, 23);
    SkinButton25 = ui::skinButton(XPFrame1, 3, QStringLiteral("Clear Statistics"), 328, 128, 153, 23);
    // The link label lies beyond the frame's right edge, out of sight.
    Label15 = ui::label(XPFrame1, QStringLiteral("Log File"), 496, 128, 60, 17, QColor(255, 128, 0), true);
    QFont underline = Label15->font();
    underline.setUnderline(true);
    Label15->setFont(underline);
    Label15->setCursor(Qt::PointingHandCursor);
    Label15->setToolTip(QStringLiteral("Open Junk Removed List (log File)"));
    Label15->installEventFilter(this);

    // The upper frame ends at 40 + 161 = 201 and the lower one starts at 232, so the line runs
    // midway between them.
    ui::hLine(this, 8, 216, 489, Qt::white);


    XPFrame2 = frame(this, QStringLiteral("System Information"), 8, 232, 489, 177);
    // Each row holds the addresses of two label members, so the loop below can both create the
    // labels and store them. Rows are 32 pixels apart; the last ends at 152 + 17 = 169, within the
    // frame's 177.
    struct Row { QLabel** caption; const char* text; QLabel** value; int y; art::Icon icon; };
    const Row rows[] = {
        {&Label25, "Computer Name", &Label24, 24, art::Icon::ComputerName},
        {&Label23, "Processor", &Label30, 56, art::Icon::Processor},
        {&Label19, "Processor Name", &Label31, 88, art::Icon::ProcessorName},
        {&Label26, "Oporating System", &Label14, 120, art::Icon::OperatingSystem},
        {&Label27, "User Name", &Label12, 152, art::Icon::UserName},
    };
    for (const Row& r : rows) {
        icon(XPFrame2, r.icon, r.y);
        *r.caption = ui::label(XPFrame2, QString::fromLatin1(r.text), 48, r.y, 150, 17, kCaptionBlue);
        *r.value = ui::label(XPFrame2, QString(), 203, r.y, 280, 17, kSystemGreen);
    }

    // DejaVu Sans, our Tahoma, runs about a tenth wider than Tahoma: in it
    // "Objects Removed List" would slip under the "Log File" button, 120
    // pixels on. The captions take Liberation Sans, which keeps the
    // design's widths.
    for (QLabel* caption : {Label5, Label7, Label9, Label13, Label25, Label23, Label19, Label26, Label27})
        caption->setFont(ui::arial(8));

    // The button and the hidden link raise the same signal, so its receiver needs no second
    // handler.
    connect(SkinButton24, &controls::SkinButton::Click, this, &StatusPage::logFileRequested);
    connect(SkinButton25, &controls::SkinButton::Click, this, &StatusPage::clearStatistics);
}

void StatusPage::clearStatistics() {
    // The free function, not this method: the names differ only in the first letter.
    ClearStatistics(results::removalLogPath());
    // The last scan also shows "0", as it would after a restart: StatisticsForDisplay puts the
    // current date only in place of an empty text, and "0" is not empty.
    showStatistics({"0", "0", "0"});
}

void StatusPage::showStatistics(const StatisticsTexts& t) {
    Label6->setText(QString::fromUtf8(t.lastScan.c_str()));
    Label8->setText(QString::fromUtf8(t.objectsFound.c_str()));
    Label10->setText(QString::fromUtf8(t.totalScans.c_str()));
}

void StatusPage::fillSystemInformation() {
    // Environment values are read in the locale's 8-bit encoding, unlike the statistics texts,
    // which are taken as UTF-8.
    auto env = [](const char* name) { return QString::fromLocal8Bit(platform::environmentValue(name).c_str()); };
    Label24->setText(env("COMPUTERNAME"));
    Label30->setText(env("PROCESSOR_ARCHITECTURE"));
    Label31->setText(env("PROCESSOR_IDENTIFIER"));
    Label14->setText(env("OS"));
    Label12->setText(env("USERNAME"));
}

// Clicks are observed, not consumed: the event goes on to the base class, whose answer decides
// whether the label still receives it.
bool StatusPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image2 && ui::isLeftClick(Image2, event)) emit aboutRequested();
    if (watched == Label15 && ui::isLeftClick(Label15, event)) emit logFileRequested();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vv::app
