// The list control `lstvew` of the tab "File Type": shows a TypeList and
// passes on what the user does. Check states the model sets from code are
// shown without raising any reaction.
#pragma once

#include <QTreeWidget>

namespace vv::catalogue {
class TypeList;
}

namespace vv::catalogue::gui {

class TypeListView : public QTreeWidget {
    Q_OBJECT
public:
    // The view follows `model` from now on; the model must outlive it.
    TypeListView(TypeList& model, QWidget* parent);

    // The row (1-based) of an item, as the model counts rows.
    int rowOf(QTreeWidgetItem* item) const { return indexOfTopLevelItem(item) + 1; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refill();
    void showChecks();

    TypeList& model_;
};

}  // namespace vv::catalogue::gui
