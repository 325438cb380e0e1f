// Our own pictures for the main window: the row icons of the "Status" page,
// the program's icon on the "About" page and the welcome page's picture.
// Each is drawn with the painter from simple shapes, at any size, so it
// stays sharp on any screen and needs no image file.
#pragma once

#include <QPixmap>
#include <QSize>

namespace vv::app::art {

enum class Icon {
    LastScan,         // a clock
    ObjectsFound,     // a file under a magnifying glass
    ScanCount,        // a rising bar chart
    RemovedList,      // a waste bin with its list
    ComputerName,     // a monitor on its stand
    Processor,        // a chip with its pins
    ProcessorName,    // a chip with its name printed on it
    OperatingSystem,  // a desktop window
    UserName,         // a person
    Program,          // the program's own icon: a broom sweeping a disk clean
};

// The icon `which`, `size` pixels square (device pixels follow the screen).
QPixmap icon(Icon which, int size);

// The welcome page's picture: a disk, a broom and the bin its junk goes to.
QPixmap welcomePicture(QSize size);

}  // namespace vv::app::art
