/*
 * Builds two pages of the working area, the scan chooser and the "About" page, from controls at
 * fixed places. The chooser only creates its buttons and leaves their connections to its owner.
 * The "About" page turns its icon and links into signals of its own, so it opens nothing itself;
 * its "Ok" button is left to the owner too.
 */
#include "app/gui/working_pages.h"

#include "app/build_settings.h"
#include "app/gui/artwork.h"
#include "app/gui/link_label.h"
#include "controls/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"
#include "language/added_messages.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace vv::app {

namespace ui = controls::ui;

namespace {

QLabel* blueBand(QWidget* parent, int y) {
    auto* band = ui::label(parent, QStringLiteral("Voze Vornix 2007"), 0, y, 497, 24, Qt::white, true);
    band->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its background, and the Window colour set below would
    // not show.
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, QColor(72, 133, 215));
    band->setPalette(p);
    return band;
}

LinkLabel* link(QWidget* parent, const QString& text, const QRect& place, QColor color) {
    auto* l = new LinkLabel(text, parent);
    l->setGeometry(place);
    // The colour is changed in a copy of the palette, so the link's other colours stay as they
    // were.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

}  // namespace

ScanChooserPage::ScanChooserPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    // Four ways to scan, one under the other above the launchers.
    SkinButton15 = ui::skinButton(this, 3, QStringLiteral("Start Scan .................."), 48, 36, 400, 48);
    // The four scan buttons are 48 high and 60 apart, which leaves gaps of 12 pixels.
    SkinButton16 = ui::skinButton(this, 3, QStringLiteral(" Custom Scan (Select Location)"), 48, 96, 400, 48);
    SkinButton17 = ui::skinButton(this, 3, QStringLiteral(" Fast Voze Scan"), 48, 156, 400, 48);
    // This caption comes from the language texts and is taken once, when the page is built; the
    // other captions are fixed here.
    placesButton = ui::skinButton(this, 3, QString::fromStdString(language::textOf(language::kPlacesScanText)),
                                  48, 216, 400, 48);
    // The two launchers span the same width as the buttons above: 48 to 238 and 258 to 448.
    SkinButton19 = ui::skinButton(this, 3, QStringLiteral("Quorvane"), 48, 300, 190, 41);
    SkinButton21 = ui::skinButton(this, 3, QStringLiteral("Tessamir"), 258, 300, 190, 41);
}

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    Label2 = blueBand(this, 40);
    // The program icon leads to the scan chooser, the only way there: a Tab
    // stop like the links below it.
    Image1 = new LinkLabel(QString(), this);
    // The 32 x 32 icon at 24, 88 with room round it for the focus frame.
    Image1->setGeometry(21, 85, 38, 38);
    // Centring puts the icon where the design has it: (38 - 32) / 2 = 3, so 21 + 3 = 24 and 85 + 3
    // = 88.
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(art::icon(art::Icon::Program, 32));
    // The label has no text, so a screen reader needs this name to announce it.
    Image1->setAccessibleName(QStringLiteral("Scan choices"));
    // Signal to signal: the page only passes the request on.
    connect(Image1, &LinkLabel::activated, this, &AboutPage::chooserRequested);
    const QColor caption(0, 70, 213);
    ui::label(this, QStringLiteral("Version :"), 72, 88, 80, 17, caption, true);
    ui::label(this, QStringLiteral("3.0,   Build 02012007D"), 160, 88, 300, 17);
    ui::label(this, QStringLiteral("WWW :"), 72, 112, 80, 17, caption, true);
    // The two links are Tab stops of their own and open with Enter or Space.
    Label3 = link(this, QString::fromLatin1(build::kProductWebPage), {160, 112, 300, 17}, Qt::blue);
    connect(Label3, &LinkLabel::activated, this, &AboutPage::webPageRequested);
    ui::label(this, QStringLiteral("Email :"), 72, 136, 80, 17, caption, true);
    ui::label(this, QString::fromLatin1(build::kContactEmail), 160, 136, 300, 17);
    Label11 = link(this, QString::fromLatin1(build::kLegalNotice), {24, 200, 449, 60}, QColor(96, 96, 96));
    Label11->setFont(ui::tahoma(6.75));
    // The notice has to break into lines to fit its 449 x 60 area.
    Label11->setWordWrap(true);
    connect(Label11, &LinkLabel::activated, this, &AboutPage::legalNoticeRequested);
    blueBand(this, 360);
    SkinButton9 = ui::skinButton(this, 3, QStringLiteral("Ok"), 400, 416, 97, 29);
}

}  // namespace vv::app
