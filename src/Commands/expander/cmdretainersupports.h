// The two supports of a retainer ("Support 1" and "Support 2" on the page, 0 and 1 in the element
// names), each picked by its two end points on the bands and then shaped in a curve editor; the page also
// sets the supports' diameter, saves or resets the build parameters and asks for the retainer preview. Its
// page is pageRetainerSupports of the main window form.
//
// Elements (k the support): "retsupp_k", the green curve the editor builds and leaves in the scene;
// "retsupp_def_k", the hidden definition whose mesh vertices are the six control points
// (supportControlPolygon, builders/retainersupport.h); "Pick0" and "Pick1" (made unique), the end-point
// markers while a support is defined. The curves are looked up by name whenever they are needed.
//
// Flow: a support button defines an undefined support (two picks on objects named "band", reached through
// whatever lies in front of the bands, the navigation locked until the second), opens the editor on a defined
// one, or, pressed again while that editor is open, redefines it. Pressing the other support's button first
// writes the edited points back. Leaving closes the editor, abandons a pending definition with its markers
// and gives the navigation back.
//
// A built framework ("frameWork", "frameWork_refined" with its "supports") goes only after a question;
// entering the step leaves it alone. The step is completed when both supports exist and no end points are
// awaited; cleanResults removes the preview only, so that a change of the holes keeps the supports.
// Questions go through Command::confirm. The preview is the retainer holes step's (startRetainerPreview).
//
// Files: cmdretainersupports.cpp (page, life cycle, parameters, construction view, preview),
// cmdretainersupports_editor.cpp (support buttons, end-point picks, the curve editor). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <memory>

#include "Commands/command.h"
#include "Commands/pick_targets.h"
#include "MeshKernel/Vec.h"

class Curve3D;
class Marker3D;
class scEditableCurve;

class CmdRetainerSupports : public Command {
    Q_OBJECT

public:
    CmdRetainerSupports(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                        MainWindow* mainWindow);
    ~CmdRetainerSupports() override;

    // A support exists.
    bool isDefined() override;
    // Both supports exist and no end points are awaited.
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    // Removes the preview.
    void cleanResults() override;

    // The curve "retsupp_0" or "retsupp_1"; null while the support is not defined.
    Curve3D* supportCurve(int support) const;
    // For the tests: the support being defined or edited (-1 none), the picks so far, the editor.
    int activeSupportIndex() const { return activeSupport; }
    int pickedCount() const { return pickCount; }
    bool isDefining() const { return defining; }
    scEditableCurve* editor() const { return supportEditor.get(); }
    bool isJobRunning() const { return jobRunning; }

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onPreview() override;
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onEditSupport0();
    void onEditSupport1();
    void onSavePrefs();
    void onResetPrefs();
    void onPrefChanged(double val);

private:
    // The support being defined is given up with its end markers.
    void cancelPick() override;
    void editSupport(int support);
    void startDefinition(int support);
    // The end points are no longer awaited: markers gone, picking off, navigation and buttons given back.
    void stopDefinition();
    void makeSupport(int support);
    // False, with a warning and no editor, when the definition is missing or empty.
    bool openSupportEditor(const QString& indexText, const QString& definitionName, const QString& curveName,
                           float radius);
    void closeSupportEditor();
    void updateSupportButtons();
    void showConstructionView();
    // The hole markers, band areas and support curves shown, the working arch see-through.
    void showDesignElements();

    bool hasBuiltFramework() const;
    void removeBuiltFramework();
    void showPageDiameter();
    Object3D* workingArch() const;
    void removeMarkers();
    void setPicking(bool on);
    void markModified();
    void connectPage();
    void disconnectPage();

    Object3D* activeArchObject = nullptr;
    std::unique_ptr<scEditableCurve> supportEditor;
    QMetaObject::Connection editorConnection;
    int activeSupport = -1;
    int pickCount = 0;
    // The bands the end-point prompt asks for.
    PickTargets endTargets;
    bool defining = false;
    Marker3D* startPickMarker = nullptr;
    Marker3D* endPickMarker = nullptr;
    meshkernel::point startPickNormal{0, 0, 0};
    meshkernel::point endPickNormal{0, 0, 0};
    bool jobRunning = false;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createRetainerSupports(MainWindow* mainWindow);
