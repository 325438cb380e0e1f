// The first page of the wizard in front of the working area.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

class WelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent);

    // The five paragraphs of the welcome text, as the label shows them.
    static QString welcomeText();

    QLabel* Label42 = nullptr;
    QLabel* Label43 = nullptr;
    QPushButton* Command20 = nullptr;  // "&Language"
    QPushButton* Command21 = nullptr;  // "Exit"
    controls::SkinButton* SkinButton20 = nullptr;  // "&Next"
};

}  // namespace vv::app
