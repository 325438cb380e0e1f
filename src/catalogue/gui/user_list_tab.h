// One tab of the user's lists ("Custom Types" or "Exceptions"): a heading,
// the entry box with its add and remove buttons to the right, and the list
// below. The page wires the buttons to its UserLists.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::catalogue::gui {

class UserListTab : public QWidget {
    Q_OBJECT
public:
    UserListTab(const QString& heading, QWidget* parent = nullptr);

    // Shows `entries` (bytes shown as UTF-8; the list keeps no selection).
    void showEntries(const std::vector<std::string>& entries);
    // The index of the selected entry, -1 when none is selected.
    int selectedIndex() const;
    // The entry box's text as typed, in the system's 8-bit form (UTF-8).
    std::string typedText() const;

    QLabel* heading = nullptr;
    QLineEdit* entryBox = nullptr;
    controls::SkinButton* addButton = nullptr;
    controls::SkinButton* removeButton = nullptr;
    QListWidget* list = nullptr;
};

}  // namespace vv::catalogue::gui
