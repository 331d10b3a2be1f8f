// The strip over the 3-D view with the view buttons (fit, rotation centre, six standard views) and a
// one-line label for the running command's tip. The main window connects the buttons; the scene writes
// the label. Its look comes from the style sheet ":/styles/Resources/styles/tavro_OverlayLog.qss"; without
// it the buttons show no icons. The rotation-centre button starts hidden.
#pragma once

#include <QString>
#include <QToolButton>
#include <QWidget>
#include <memory>

namespace Ui {
class OverlayLogFrame;
}

class OverlayLogFrame : public QWidget {
    Q_OBJECT

public:
    explicit OverlayLogFrame(QWidget* parent = nullptr);
    ~OverlayLogFrame() override;

    // An empty text clears the label.
    void setMessage(const QString& text);

    QToolButton* getFitViewButton() const;
    QToolButton* getRotationCenterButton() const;
    QToolButton* getFrontButton() const;
    QToolButton* getBackButton() const;
    QToolButton* getLeftButton() const;
    QToolButton* getRightButton() const;
    QToolButton* getTopButton() const;
    QToolButton* getBottomButton() const;

private:
    std::unique_ptr<Ui::OverlayLogFrame> ui;
};
