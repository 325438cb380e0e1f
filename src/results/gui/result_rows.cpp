/*
 * Turns scan records into rows of the two tree lists and lets each list's selection trail its
 * newest row. makeRow keeps the record's raw bytes and a fresh id in column 0's item data, so
 * rowFile reads the record from there and not from the shown text. append hands the item to the
 * list and its id to the list's RowFollower, which selects the last row when its timer fires, or
 * at once through flushRowFollowing.
 */
#include "results/gui/result_rows.h"

#include <QFile>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace vv::results {

namespace {

std::uint64_t g_lastRowId = 0;

// Keeps the newest row of one list selected and in view, at most once per
// interval however fast rows arrive.
class RowFollower final : public QObject {
public:
    // The list is the parent, so the follower dies with it and followerOf can find it again by its
    // object name.
    explicit RowFollower(QTreeWidget* list) : QObject(list), list_(list) {
        setObjectName(QStringLiteral("vvRowFollower"));
        timer_.setSingleShot(true);
        timer_.setInterval(30);
        connect(&timer_, &QTimer::timeout, this, &RowFollower::follow);
    }

    // The live list's row icon, made once per list; not a static, which
    // would outlive the application object.
    const QIcon& fileIcon() {
        if (icon_.isNull()) icon_ = list_->style()->standardIcon(QStyle::SP_FileIcon);
        return icon_;
    }

    void rowAdded(std::uint64_t id) {
        newest_ = id;
        // A running timer is not restarted, or a steady stream of rows would put the timeout off
        // for good. Rows at 0, 10 and 20 ms give one pass at about 30 ms, for the third row.
        if (!timer_.isActive()) timer_.start();
    }

    void follow() {
        timer_.stop();
        if (newest_ == 0) return;
        const std::uint64_t wanted = newest_;
        // Cleared before the selection changes: a row added by a slot on that change keeps its own
        // pending id.
        newest_ = 0;
        const int count = list_->topLevelItemCount();
        if (count == 0) return;
        // The row may be gone (the list was cleared meanwhile): then nothing to follow.
        QTreeWidgetItem* last = list_->topLevelItem(count - 1);
        if (rowId(last) != wanted) return;
        list_->setCurrentItem(last);
        list_->scrollToItem(last);
    }

private:
    QTreeWidget* list_;
    QTimer timer_;
    QIcon icon_;
    std::uint64_t newest_ = 0;
};

RowFollower* followerOf(QTreeWidget* list, bool create) {
    auto* follower = list->findChild<RowFollower*>(QStringLiteral("vvRowFollower"), Qt::FindDirectChildrenOnly);
    if (!follower && create) follower = new RowFollower(list);
    return follower;
}

QString displayName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

QTreeWidgetItem* makeRow(const scan::FoundFile& file, const QString& c0, const QString& c1, const QString& c2) {
    auto* item = new QTreeWidgetItem(QStringList{c0, c1, c2});
    item->setData(0, kNameRole, QByteArray::fromStdString(file.name));
    item->setData(0, kFolderRole, QByteArray::fromStdString(file.folder));
    item->setData(0, kSizeRole, QVariant::fromValue<qulonglong>(file.size));
    // Counted up before use, so the first id is 1 and 0 stays free to mean "no id". Both lists
    // draw on the same counter.
    item->setData(0, kRowIdRole, QVariant::fromValue<qulonglong>(++g_lastRowId));
    return item;
}

void append(QTreeWidget* list, QTreeWidgetItem* item) {
    // The list owns the item from here on.
    list->addTopLevelItem(item);
    followerOf(list, true)->rowAdded(rowId(item));
}

}  // namespace

QString formatSize(std::uint64_t bytes, const QLocale& locale) { return locale.toString(qulonglong(bytes)); }

void setUpLiveList(QTreeWidget* ListView2) {
    ListView2->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Size (b)"), QStringLiteral("Path")});
    ListView2->setUniformRowHeights(true);
}

void setUpResultsList(QTreeWidget* ListView1) {
    ListView1->setHeaderLabels({QStringLiteral("Size[b]"), QStringLiteral("File Name"), QStringLiteral("Path")});
    ListView1->setUniformRowHeights(true);
}

QTreeWidgetItem* addLiveRow(QTreeWidget* ListView2, const scan::FoundFile& file) {
    QTreeWidgetItem* item = makeRow(file, displayName(file.name), formatSize(file.size), displayName(file.folder));
    item->setIcon(0, followerOf(ListView2, true)->fileIcon());
    append(ListView2, item);
    return item;
}

QTreeWidgetItem* addResultRow(QTreeWidget* ListView1, const scan::FoundFile& file) {
    QTreeWidgetItem* item = makeRow(file, formatSize(file.size), displayName(file.name), displayName(file.folder));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The check box appears only once a state is set; the checkable flag alone shows none.
    item->setCheckState(0, Qt::Unchecked);
    append(ListView1, item);
    return item;
}

void addFoundFileRows(QTreeWidget* ListView2, QTreeWidget* ListView1, const scan::FoundFile& file) {
    addLiveRow(ListView2, file);
    addResultRow(ListView1, file);
}

void flushRowFollowing(QTreeWidget* list) {
    if (RowFollower* follower = followerOf(list, false)) follower->follow();
}

std::optional<scan::FoundFile> rowFile(const QTreeWidgetItem* row) {
    if (!row || rowId(row) == 0) return std::nullopt;
    scan::FoundFile file;
    file.name = row->data(0, kNameRole).toByteArray().toStdString();
    file.folder = row->data(0, kFolderRole).toByteArray().toStdString();
    file.size = row->data(0, kSizeRole).toULongLong();
    return file;
}

std::uint64_t rowId(const QTreeWidgetItem* row) { return row ? row->data(0, kRowIdRole).toULongLong() : 0; }

}  // namespace vv::results
