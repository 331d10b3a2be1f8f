// Stand-in for MainWindow until the application shell lands: it takes no dropped files.
#pragma once

#include <QDropEvent>
#include <QMainWindow>

class MainWindow : public QMainWindow {
public:
    void dropEvent(QDropEvent* event) override { event->ignore(); }
};
