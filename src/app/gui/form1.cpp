#include "app/gui/form1.h"

namespace vv::app {

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Voze Vornix"));
    setFixedSize(728, 535);
}

}  // namespace vv::app
