// Stand-in for MainWindow until the application shell lands: it takes no dropped files, and its accessors
// hand out what was set on it (nothing by default).
#pragma once

#include <QDropEvent>
#include <QMainWindow>

class CustomOpenGLScene;
class Preferences;
class Tools3D;
class Ui_MainWindow;
class UndoRedoObject3DStack;
class Wizard;

class MainWindow : public QMainWindow {
public:
    void dropEvent(QDropEvent* event) override { event->ignore(); }

    Tools3D* getTools3D() const { return tools3D; }
    Wizard* getWizard() const { return wizard; }
    CustomOpenGLScene* getScene() const { return scene; }
    UndoRedoObject3DStack* getUndoStack() const { return undoStack; }
    Ui_MainWindow* getUi() const { return ui; }
    Preferences* getPreferences() const { return preferences; }

    Tools3D* tools3D = nullptr;
    Wizard* wizard = nullptr;
    CustomOpenGLScene* scene = nullptr;
    UndoRedoObject3DStack* undoStack = nullptr;
    Ui_MainWindow* ui = nullptr;
    Preferences* preferences = nullptr;
};
