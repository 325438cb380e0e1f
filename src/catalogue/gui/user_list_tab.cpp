/*
 * Lays out one tab for editing a list of texts and offers small accessors to its contents. It
 * holds no list of its own: the owner passes entries in through showEntries() and reads the typed
 * text and the selected position back.
 */
#include "catalogue/gui/user_list_tab.h"

#include "controls/gui/ui_helpers.h"
#include "catalogue/gui/list_symbols.h"
#include "controls/gui/skin_button.h"

#include <QLineEdit>
#include <QListWidget>

namespace vv::catalogue::gui {

namespace {

controls::SkinButton* symbolButton(QWidget* parent, const QImage& symbol, int x, int y) {
    auto* b = controls::ui::skinButton(parent, 3, QString(), x, y, 25, 21);
    // The symbols have an opaque magenta ground; colour and switch are both set so that the button
    // leaves it out.
    b->setMaskColor(kSymbolMask);
    b->setUseMaskColor(true);
    b->setPictureNormal(symbol);
    return b;
}

}  // namespace

UserListTab::UserListTab(const QString& headingText, QWidget* parent) : QWidget(parent) {
    controls::ui::whiteBackground(this);
    heading = controls::ui::label(this, headingText, 16, 12, 440, 17, QColor(0, 70, 213), true);
    entryBox = new QLineEdit(this);
    entryBox->setGeometry(16, 36, 385, 21);
    addButton = symbolButton(this, addSymbol(), 408, 36);
    removeButton = symbolButton(this, removeSymbol(), 438, 36);
    list = new QListWidget(this);
    list->setGeometry(16, 64, 447, 284);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The symbols carry no caption a screen reader could say.
    addButton->setAccessibleName(QStringLiteral("Add"));
    removeButton->setAccessibleName(QStringLiteral("Remove"));
    entryBox->setAccessibleName(QStringLiteral("New entry"));
    list->setAccessibleName(headingText);
}

void UserListTab::showEntries(const std::vector<std::string>& entries) {
    // Clearing also drops the selection, so selectedIndex() gives -1 until the user picks again.
    list->clear();
    // The length is passed explicitly, so an entry with a zero byte inside is not cut short there.
    for (const std::string& entry : entries) list->addItem(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
}

int UserListTab::selectedIndex() const {
    // Items are added in the order of the entries, so the row equals the index in the vector last
    // shown. UserLists ignores -1 on removal, so the result can be passed on unchecked.
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

std::string UserListTab::typedText() const { return entryBox->text().toStdString(); }

}  // namespace vv::catalogue::gui
