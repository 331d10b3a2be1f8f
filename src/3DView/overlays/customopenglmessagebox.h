// A question or error box drawn inside the 3-D view (embedded in the scene through a proxy widget) rather
// than in a window of its own: a translucent dark panel with an icon, a title, a text and its buttons.
// Pressing a button hides the box and reports the choice with answer(int).
//
//   mode 0: error icon, pbOk and pbCancel
//   mode 2: help icon, pbOk, pbApply and pbCancel
//   mode 1 and any other: error icon, pbOk
//   answers: pbOk 0, pbApply 1, pbCancel -1
//
// scale is the interface scale factor that the button and icon sizes are multiplied by (the primary
// screen's unless given). Presses, double clicks, moves and wheel turns over the box stop at the box, so
// the view underneath neither picks nor zooms.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

#include "3DView/overlays/overlaysupport.h"

class MessageOnScene;

namespace Ui {
class customOpenGLMessageBox;
}

class customOpenGLMessageBox : public QWidget {
    Q_OBJECT

public:
    customOpenGLMessageBox(const QString& title, const QString& text, int mode, MessageOnScene* messageItem,
                           QWidget* parent = nullptr, double scale = interfaceScaleFactor());
    ~customOpenGLMessageBox() override;

signals:
    void answer(int choice);

private slots:
    void onaccept();
    void onapply();
    void onreject();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPushButton* addButton(const char* name, double scale);

    std::unique_ptr<Ui::customOpenGLMessageBox> ui;
    QPushButton* pbOk = nullptr;
    QPushButton* pbApply = nullptr;
    QPushButton* pbCancel = nullptr;
    MessageOnScene* messageItem = nullptr;  // the scene's message item, not owned
};
