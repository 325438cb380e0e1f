// The main window.
#pragma once

#include <QWidget>

namespace vv::app {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};

}  // namespace vv::app
