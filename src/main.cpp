#include "app/gui/startup.h"
#include "platform/gui/toolkit_qt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voze-vornix"));
    // Only closing the main window ends the program; the splash closing
    // before the main window shows, or the chooser hiding, must not.
    QApplication::setQuitOnLastWindowClosed(false);
    vv::platform::installQtToolkit();

    vv::app::StartUp startUp;
    startUp.Form_Load();
    return app.exec();
}
