// A text (or a picture) that opens something when clicked, as a link on a
// web page does, and that the keyboard reaches as well: Tab stops on it, a
// focus frame is drawn round its text or picture, and Enter, Return or Space
// open it as a left click does. Screen readers see a link with a "Press"
// action.
#pragma once

#include <QLabel>

namespace vv::app {

class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    // Plain text (never markup), a hand cursor, focus by Tab and by click.
    LinkLabel(const QString& text, QWidget* parent);

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text or the picture is drawn: the focus frame goes round it.
    QRect textRect() const;
};

}  // namespace vv::app
