// Stand-in for MainWindow until the application shell lands: it takes no dropped files.
#pragma once

#include <QDropEvent>
#include <QMainWindow>

class Wizard;

class MainWindow : public QMainWindow {
public:
    void dropEvent(QDropEvent* event) override { event->ignore(); }

    // No workflow exists before the real window creates one.
    Wizard* getWizard() const { return nullptr; }
    // There is no annotations command to put into edit mode yet.
    void setAnnotationsEditMode(bool on) { Q_UNUSED(on); }
};
