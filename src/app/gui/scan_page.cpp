/*
 * Lays out the scanning page once, at fixed pixel positions, and connects no signals: the public
 * pointers are there for other code to wire and update. The widgets are built under the page, the
 * panel Picture3 or the hidden Frame9, so hiding a container hides its contents and Qt deletes the
 * children together with their parent.
 */
#include "app/gui/scan_page.h"

#include "controls/gui/ui_helpers.h"
#include "controls/gui/gif_player.h"
#include "controls/gui/skin_button.h"
#include "results/gui/found_files_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace vv::app {

namespace ui = controls::ui;

ScanPage::ScanPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    ListView2 = new results::FoundFilesView(results::FoundFilesModel::Layout::Live, this);
    ListView2->setGeometry(8, 40, 489, 272);
    ListView2->setAccessibleName(QStringLiteral("Junk files found"));
    ListView2->setFont(ui::tahoma(8));
    ListView2->setColumnWidth(0, 150);
    ListView2->setColumnWidth(1, 80);

    const QColor blue(0, 70, 213);
    foundTotal = ui::label(this, QString(), 8, 20, 489, 15);
    Label28 = ui::label(this, QStringLiteral("Junk Files"), 8, 318, 100, 17, blue, true);
    NUMFILES = ui::label(this, QStringLiteral("0"), 112, 318, 120, 17);
    Label19 = ui::label(this, QStringLiteral("Scanned Folders"), 248, 318, 132, 17, blue, true);
    Label51 = ui::label(this, QStringLiteral("0"), 384, 318, 108, 17);

    Picture3 = new QWidget(this);
    Picture3->setGeometry(8, 338, 489, 40);
    ui::gradientBackground(Picture3, QColor(236, 243, 253), QColor(210, 225, 246));
    GifPlayer1 = new controls::GifPlayer(Picture3);
    GifPlayer1->setGeometry(4, 4, 128, 32);
    Label50 = ui::label(Picture3, QStringLiteral("Please Wait ............."), 140, 4, 200, 15, blue, true);
    Label53 = ui::label(Picture3, QString(), 140, 21, 345, 15);
    // A folder name can look like markup, which QLabel's automatic detection could take for rich
    // text; plain text shows the name as it is.
    Label53->setTextFormat(Qt::PlainText);
    Picture3->hide();

    Label41 = ui::label(this, QString(), 8, 380, 489, 15);
    Label41->setTextFormat(Qt::PlainText);
    FindPath = ui::label(this, QString(), 8, 396, 489, 15, QColor(96, 96, 96));
    FindPath->setTextFormat(Qt::PlainText);

    SkinButton2 = ui::skinButton(this, 3, QStringLiteral("Scan"), 8, 416, 97, 29);
    SkinButton3 = ui::skinButton(this, 3, QStringLiteral("Exit"), 296, 416, 97, 29);
    SkinButton4 = ui::skinButton(this, 3, QStringLiteral("Next"), 400, 416, 97, 29);
    // A new page has no results to go on to, so the button stays disabled until other code enables
    // it.
    SkinButton4->setEnabled(false);

    // Option controls that hold state for the controller; never shown.
    Frame9 = new QWidget(this);
    Frame9->setGeometry(0, 0, 489, 120);
    Frame9->hide();
    Check1 = new QCheckBox(QStringLiteral("Include Subdirectories"), Frame9);
    Check2 = new QCheckBox(QStringLiteral("Custom Scan"), Frame9);
    Combo1 = new QComboBox(Frame9);
    Combo1->setEditable(true);
    Combo4 = new QComboBox(Frame9);
    Combo4->setEditable(true);
    // Left non-editable, unlike Combo1 and Combo4: its text can only be that of one of its items.
    Combo5 = new QComboBox(Frame9);
}

}  // namespace vv::app
