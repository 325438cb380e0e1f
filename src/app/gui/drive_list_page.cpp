/*
 * Shows the drives as rows with check boxes and reports the user's choice. Rows come from
 * scan::FillDriveList, and the check boxes themselves are the only record of the selection, which
 * checkedDrives reads out on request. The page acts on nothing itself: it emits signals, and the
 * owner fetches the selection when selectionCopyRequested arrives.
 */
#include "app/gui/drive_list_page.h"

#include "controls/gui/ui_helpers.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace vv::app {

namespace ui = controls::ui;

namespace {
// The visible text is decoded for display and may not turn back into the same bytes, so the exact
// path is kept beside it under this role.
constexpr int kDriveRole = Qt::UserRole + 1;  // the mount point as bytes
}

DriveListPage::DriveListPage(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, ui::kClientWidth, ui::kClientHeight);
    ui::whiteBackground(this);

    Label52 = ui::label(this,
                        QStringLiteral("Select the drives want to scan for files to delete.\r\n"
                                       "For security reasons you can only scan hard disks."),
                        32, 16, 665, 25);
    Label52->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label52->setFont(ui::tahoma(7.5));

    ListView3 = new QTreeWidget(this);
    ListView3->setGeometry(32, 48, 665, 369);
    ListView3->setFont(ui::tahoma(8));
    ListView3->setRootIsDecorated(false);
    ListView3->setAccessibleName(QStringLiteral("Drives"));
    ListView3->setHeaderLabels({QStringLiteral("Drive"), QStringLiteral("Volume Name"),
                                QStringLiteral("Drive Type"), QStringLiteral("Partition Type")});
    ListView3->setColumnWidth(0, 405);
    ListView3->setColumnWidth(1, 287);
    ListView3->setColumnWidth(2, 287);
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // miss the clicks.
    ListView3->viewport()->installEventFilter(this);

    ui::hLine(this, 0, 464, 728);
    Command19 = new QPushButton(QStringLiteral("Cancel"), this);
    Command19->setGeometry(504, 472, 97, 29);
    Command18 = new QPushButton(QStringLiteral("&Next"), this);
    Command18->setGeometry(624, 472, 97, 29);
    // Qt lets Enter press a default button only inside a dialog; on this page Form1::keyPressEvent
    // does the click.
    Command18->setDefault(true);
    Command18->setAutoDefault(true);

    connect(Command18, &QPushButton::clicked, this, [this] {
        // The copy must be requested first, so that the owner holds the current selection before
        // nextClicked makes it move on.
        emit selectionCopyRequested();
        emit nextClicked();
    });
    connect(Command19, &QPushButton::clicked, this, &DriveListPage::cancelClicked);
    // A check box toggled from the keyboard changes the choice as a click does.
    connect(ListView3, &QTreeWidget::itemChanged, this, &DriveListPage::selectionCopyRequested);
}

// Clearing the list discards earlier check marks. The scan:: prefix is needed, as the bare name
// would find this method itself.
void DriveListPage::FillDriveList(const platform::DriveSources& sources) {
    const auto rows = scan::FillDriveList(sources);
    ListView3->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const auto& row : rows) {
        // Constructing the item with the tree as parent appends it and hands over ownership;
        // clear() deletes it later.
        auto* item = new QTreeWidgetItem(ListView3);
        item->setText(0, QFile::decodeName(QByteArray::fromStdString(row.drive)));
        item->setData(0, kDriveRole, QByteArray::fromStdString(row.drive));
        item->setText(1, QString::fromUtf8(row.volumeName.c_str()));
        item->setText(2, QString::fromUtf8(row.typeName.c_str()));
        item->setText(3, QString::fromUtf8(row.fileSystemName.c_str()));
        item->setIcon(0, icon);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A row shows a check box only once a check state is stored, so the unchecked state is set
        // explicitly.
        item->setCheckState(0, Qt::Unchecked);
    }
}

// Every row whose state changes raises itemChanged and so a copy request: three unchecked drives
// cause three requests, the last of which sees all three checked.
void DriveListPage::checkAll() {
    for (int i = 0; i < ListView3->topLevelItemCount(); ++i) ListView3->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Returns the stored bytes, not the displayed text, in row order; the result is empty when no row
// is checked.
std::vector<std::string> DriveListPage::checkedDrives() const {
    std::vector<std::string> drives;
    for (int i = 0; i < ListView3->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView3->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) drives.push_back(item->data(0, kDriveRole).toByteArray().toStdString());
    }
    return drives;
}

bool DriveListPage::eventFilter(QObject* watched, QEvent* event) {
    // Any click on the list rebuilds the selection, after the check box has
    // taken the click.
    if (watched == ListView3->viewport() && event->type() == QEvent::MouseButtonRelease) {
        bool handled = QWidget::eventFilter(watched, event);
        // The filter runs before the tree handles the release, so the box still has its old state
        // here. The queued call emits after this event is done. Clicking a box therefore gives two
        // requests, one from itemChanged and this one, while a click elsewhere on a row gives only
        // this one.
        QMetaObject::invokeMethod(this, &DriveListPage::selectionCopyRequested, Qt::QueuedConnection);
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vv::app
