// Stand-in for UndoRedoObject3DStack until the object undo stack lands: it keeps no records.
#pragma once

#include <QObject>

class CustomOpenGLScene;
class MainWindow;

class UndoRedoObject3DStack : public QObject {
    Q_OBJECT

public:
    void setScene(MainWindow* owner, CustomOpenGLScene* target) {
        mainWindow = owner;
        scene = target;
    }
    void clear() { ++clearCount; }

    int clearCount = 0;

private:
    MainWindow* mainWindow = nullptr;
    CustomOpenGLScene* scene = nullptr;
};
