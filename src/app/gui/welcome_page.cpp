/*
 * Lays out the wizard's first page at fixed pixel positions: a banner, a heading with the welcome
 * text beside a picture, and a row of buttons under a separator. No button is connected here; the
 * page's owner reaches them through the public members.
 */
#include "app/gui/welcome_page.h"

#include "app/gui/artwork.h"
#include "controls/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"

#include <QPushButton>

namespace vv::app {

namespace ui = controls::ui;

QString WelcomePage::welcomeText() {
    const QString crlf = QStringLiteral("\r\n");
    // Three line ends: the first closes the paragraph, the other two leave two blank lines before
    // the next.
    const QString gap = crlf + crlf + crlf;
    return QStringLiteral(
               "When different programs are running, temporary files necessary for the proper functioning "
               "those programs are created on hard disk. Quite often these temporary files are not deleted. "
               "The temporary files remain on hard disk, occupy the space and sometimes slowing the work of "
               "your computer.") +
           gap + QStringLiteral("Dustvane search and locates and allows you to remove this files.") + gap +
           QStringLiteral("When Clicking the Start Scan button the \"Dustvane\" scan the hard disk drives for "
                          "presence of unused temporary files and junk files. If a temporary file is found the "
                          "tool \"Dustvane\" places it on a list. ") +
           gap +
           QStringLiteral("After scanning you need to delete temporary files using the \"Delete\" button.") + gap +
           QStringLiteral("Select the Options to choose file types of junk files you want to scan for, also "
                          "from Options you can select Exceptions (Files & Folders) to exclude from the scans. ") +
           crlf;
}

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent) {
    // The page takes the full client size itself, where StatusPage leaves its size to its owner.
    setGeometry(0, 0, ui::kClientWidth, ui::kClientHeight);
    ui::whiteBackground(this);

    auto* banner = new QWidget(this);
    banner->setGeometry(0, 0, 728, 98);
    ui::gradientBackground(banner, QColor(72, 133, 215), QColor(30, 80, 160));
    // A child of the banner, so its position counts from the banner's corner and it is drawn over
    // the gradient.
    auto* bannerTitle = ui::label(banner, QStringLiteral("Voze Vornix 2007"), 24, 30, 500, 40, Qt::white, true);
    bannerTitle->setFont(ui::arial(20, true));

    Label42 = ui::label(this, QStringLiteral("Welcome to Voze Vornix"), 24, 112, 480, 28, QColor(30, 130, 168));
    Label42->setFont(ui::arial(14.25, true));

    Label43 = ui::label(this, welcomeText(), 24, 148, 480, 300);
    Label43->setFont(ui::tahoma(8));
    // Each paragraph is one long line, so without wrapping the text would run past the 480 pixels.
    Label43->setWordWrap(true);
    // A QLabel centres its text vertically by default; a short text would otherwise float in the
    // 300 pixel height.
    Label43->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* picture = new QLabel(this);
    picture->setGeometry(528, 120, 176, 320);
    // The size must be set before this line, since the picture is made for the label's current 176
    // x 320.
    picture->setPixmap(art::welcomePicture(picture->size()));

    ui::hLine(this, 0, 464, 728);
    Command20 = new QPushButton(QStringLiteral("&Language"), this);
    // The "&" in "&Language" makes Alt+L the button's shortcut.
    Command20->setGeometry(16, 472, 97, 29);
    Command21 = new QPushButton(QStringLiteral("Exit"), this);
    Command21->setGeometry(504, 472, 97, 29);
    SkinButton20 = ui::skinButton(this, 3, QStringLiteral("&Next"), 616, 472, 97, 29);
}

}  // namespace vv::app
