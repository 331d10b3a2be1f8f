// A translucent column of two indicator icons over the 3-D view that tell the user a design safeguard is
// switched off: the security checks (first icon) and the undercut correction (second icon). Each icon
// carries a tool tip while it is shown; switched off, it shows nothing.
#pragma once

#include <QWidget>
#include <memory>

class QGraphicsScene;
class QLabel;

namespace Ui {
class HelpOnScene;
}

class HelpOnScene : public QWidget {
    Q_OBJECT

public:
    // The scene embeds the panel through a proxy; the panel itself has no parent widget.
    explicit HelpOnScene(QGraphicsScene* scene);
    ~HelpOnScene() override;

    void setSecurityChecksWarning(bool on);
    void setUndercutsWarning(bool on);

private:
    void setWarning(QLabel* label, bool on, const QString& iconPath, const QString& toolTip);

    std::unique_ptr<Ui::HelpOnScene> ui;
};
