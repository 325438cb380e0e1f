#include "app/gui/form1.h"
#include "platform/gui/toolkit_qt.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voze-vornix"));
    vv::platform::installQtToolkit();

    vv::app::Form1 window;
    window.Form_Load();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
