// Helpers of the scene's input tests: the two mouse settings in a store of their own, and a log of the
// signals the scene emits while picking, selecting and moving handles.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "3DView/customopenglscene.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"

// Registers a settings store holding 3ButtonsMouse and ALT_as_DoubleClick for as long as it lives.
class MouseSettings {
public:
    MouseSettings(bool threeButtons, bool altAsDoubleClick) {
        {
            QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
            store.setValue("Preferences/3ButtonsMouse", threeButtons);
            store.setValue("Preferences/ALT_as_DoubleClick", altAsDoubleClick);
            store.sync();
        }
        preferences = std::make_unique<Preferences>();
        setAppPreferences(preferences.get());
    }
    ~MouseSettings() {
        setAppPreferences(nullptr);
        preferences.reset();
        QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
        store.remove("Preferences");
        store.sync();
    }
    MouseSettings(const MouseSettings&) = delete;
    MouseSettings& operator=(const MouseSettings&) = delete;

private:
    std::unique_ptr<Preferences> preferences;
};

// Every pick, selection, mode and handle signal of a scene in order, as "name" or "name argument...";
// the points they carry in `points`, in the same order.
class SignalLog {
public:
    explicit SignalLog(CustomOpenGLScene* scene) {
        using S = CustomOpenGLScene;
        using meshkernel::point;
        auto on = [&](auto signal, auto slot) { QObject::connect(scene, signal, &context, slot); };
        on(&S::pointPicked, [this](point p) { add("pointPicked", p); });
        on(&S::pointPickedOnObject,
           [this](point p, int f, QString n) { add(QString("pointPickedOnObject %1 %2").arg(f).arg(n), p); });
        on(&S::facePicked, [this](int f) { add(QString("facePicked %1").arg(f)); });
        on(&S::pointfacePicked, [this](point p, int f) { add(QString("pointfacePicked %1").arg(f), p); });
        on(&S::curvePicked, [this](QString n) { add("curvePicked " + n); });
        on(&S::pointPickedOnCurve, [this](point p, QString n) { add("pointPickedOnCurve " + n, p); });
        on(&S::pickContinuoslyEnd, [this] { add("pickContinuoslyEnd"); });
        on(&S::pointSelected, [this](QString n) { add("pointSelected " + n); });
        on(&S::pointEdited, [this](QString n, point p) { add("pointEdited " + n, p); });
        on(&S::objectPicked, [this](QString n) { add("objectPicked " + n); });
        on(&S::restartLandmarkSequence, [this] { add("restartLandmarkSequence"); });
        on(&S::selectionCompleted, [this] { add("selectionCompleted"); });
        on(&S::undoRedoStateChanged, [this] { add("undoRedoStateChanged"); });
        on(&S::objectChanged, [this](QString n) { add("objectChanged " + n); });
        on(&S::handlerSelected, [this](int k) { add(QString("handlerSelected %1").arg(k)); });
        on(&S::handlerPicked, [this](QString n, Qt::KeyboardModifiers m) {
            add(QString("handlerPicked %1 %2").arg(n).arg(int(m)));
        });
        on(&S::handlerTranslation,
           [this](int k, float v) { add(QString("handlerTranslation %1 %2").arg(k).arg(v)); });
        on(&S::handlerRotation,
           [this](int k, float v) { add(QString("handlerRotation %1 %2").arg(k).arg(v)); });
        on(&S::handlerMovement, [this](int k, float x, float y, float z) {
            add(QString("handlerMovement %1 %2 %3 %4").arg(k).arg(x).arg(y).arg(z));
        });
        on(&S::handlerTransform,
           [this](meshkernel::xform xf) { add(QString("handlerTransform %1").arg(xf[12])); });
        on(&S::handlerMovementCompleted,
           [this](int k) { add(QString("handlerMovementCompleted %1").arg(k)); });
        on(&S::overcommandFinished, [this] { add("overcommandFinished"); });
        on(&S::interactionModeChanged, [this] { add("interactionModeChanged"); });
    }

    // The entries so far; the log of entries starts again, the points stay until clear().
    QStringList take() {
        QStringList out = entries;
        entries.clear();
        return out;
    }
    void clear() {
        entries.clear();
        points.clear();
    }
    int count(const QString& entry) const { return int(entries.count(entry)); }

    QStringList entries;
    std::vector<meshkernel::point> points;

private:
    void add(const QString& entry) { entries.append(entry); }
    void add(const QString& entry, const meshkernel::point& p) {
        entries.append(entry);
        points.push_back(p);
    }

    QObject context;
};
