// The support bars of an expander framework: two supports ("Support 1" and "Support 2" on the page,
// numbered 0 and 1 in the element names), each picked by its two end points on the bands or the arms,
// then reshaped in the support curve editor; the page also sets the supports' diameter and the TAD ring
// type and asks for the framework preview. Its page is pageSupports of the main window form.
//
// Elements (i the support): "bar_i", the displayed line (a curve, green, replaced by the editor's curve
// while the editor is open); "bar_def_i", the hidden definition whose mesh vertices are the control points
// (four for a picked support); "Pick0" and "Pick1", the end-point markers while a support is defined;
// "frameWork_preview" and "supports_preview", the preview, not stored. The support curves are looked up
// by name whenever they are needed: the editor replaces "bar_i" at every change.
//
// Flow: a support button defines an undefined support (end-point picks, the navigation locked until the
// second pick), modifies a defined one in the editor, or, pressed while its editor is open, closes the
// editor and redefines it. The second pick makes the line and its definition unless the line comes closer
// than the supports radius + 0.1 mm to an expander body of any position (builders/supportbar.h); either
// way the picks end and the navigation is released. Leaving also releases it and closes an open editor.
// While the picks wait the bands are shown, and picks reach them through whatever lies in front.
//
// A built or sculpted framework ("frameWork", "frameWork_refined", with its "supports") is never removed
// without asking: every path that would remove it asks once (with its own question where it has one); a
// refusal changes nothing and puts the control that asked back with its signals blocked. "supports" without
// a framework is the Mini Quillon expander's own element and stays.
//
// TAD schemes: "Anterior support" generates support 0 around the rings of "screw_0" and "screw_1"; in the
// four-TAD-arm schemes the ends of the edited support 1 stay on the rings of "screw_2" and "screw_3".
// Distalizer and K2720K3811 schemes: the green lines "bar_2" and "bar_3" join the middle of support 0 (or
// of "arm_6") to the inner points of support 1.
//
// Tubes: one on each side, placed by one pick on a band ("tube_left"/"tube_right" from the catalogue, or
// "tubeg_left"/"tubeg_right", generic ones sized from the Wizard's tube parameters and built into the
// framework), moved with handles, removed, rebuilt in place when a size changes. A generic tube whose hole
// cannot be cut is not placed (or, on a rebuild, removed), with a message. The support buttons end a tube
// move first.
//
// Questions go through Command::confirm.
//
// Files: cmdsupports.cpp (page, life cycle, parameters, ring type, construction view, preview),
// cmdsupports_editor.cpp (the support buttons and the editor), cmdsupports_picks.cpp (end-point picks and
// the collision test), cmdsupports_tads.cpp (the generated TAD support, the ring ends, the distalizer
// lines), cmdsupports_tubes.cpp (the tubes). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <memory>
#include <vector>

#include "Commands/command.h"
#include "Commands/pick_targets.h"
#include "MeshKernel/Vec.h"

class Curve3D;
class Marker3D;
class ObjectTransformer;
class QPushButton;
class scEditableCurve;
struct WorkerMakeFramework;

class CmdSupports : public Command {
    Q_OBJECT

public:
    CmdSupports(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                MainWindow* mainWindow);
    ~CmdSupports() override;

    // A support bar exists.
    bool isDefined() override;
    // A support bar exists and no end points are being picked.
    bool isCompleted() override;
    void initWithPreselections() override;
    // Closes the editor, ends a pending pick sequence (releasing the navigation) and disconnects the page.
    void leaveCommand() override;
    // Removes both supports, their definitions, the distalizer lines and the preview.
    void cleanResults() override;

    // The support curve "bar_0" or "bar_1"; null when the support is not defined.
    Curve3D* supportCurve(int support) const;
    // For the tests: the support whose ends are being picked (-1 none), the picks so far, the editor.
    int definingSupportIndex() const { return definingSupport; }
    int pickedCount() const { return pickCount; }
    scEditableCurve* editor() const { return supportEditor.get(); }
    bool isJobRunning() const { return jobRunning; }
    bool isPickingTube() const { return tubePickMode; }
    ObjectTransformer* tubeMover() const { return tubeTransformer.get(); }

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onPreview() override;
    void processCompleted() override;
    void onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name);
    void onPickCurvePoint(meshkernel::point p, QString curvename);
    void onEditSupport0();
    void onEditSupport1();
    void onSavePrefs();
    void onResetPrefs();
    void onPrefChanged(double val);
    void onChangeRing();
    // Support 0 removed, and generated again when "Anterior support" is checked.
    void onGenerateAutomaticTADBar();
    // "bar_2" and "bar_3" from the middle of support 0 (or "arm_6") to the inner points of support 1;
    // nothing in the schemes without one, without support 1, or with fewer than five source points.
    void generateDistalizerSupport();
    // The two ends of the edited support back on the rings of screws 2 and 3.
    void supportTadsChanged();

    void onToggleTubes(bool mode);
    void onChangeTubes(bool);
    void onPickTubePosition();
    void onEditTube(bool mode);
    void onRemoveTubes();
    void onTubesHoled(bool mode);
    void onChangeTubesHole(bool);
    void onChangeTubeLenght(double val);
    void onChangeTubeHeight(double val);
    void onChangeTubeWidth(double val);
    void onChangeTubeFilletRadius(double val);
    void onChangeTubeHoleHeight(double val);
    void onChangeTubeHoleWidth(double val);

private:
    // The support being defined is given up with its end markers, a tube's pick with its place; a tube's
    // move ends as its button does, keeping the place reached.
    void cancelPick() override;
    void editSupport(int support);
    void startDefinition(int support);
    // The picks end: markers gone, controls and navigation given back.
    void stopPicking();
    // stopPicking, then the definition step is reported ended.
    void endDefinition();
    void makeSupport(const meshkernel::point& p0, const meshkernel::point& p1);
    // True when the support line comes too close to the expander; the warning is then shown.
    bool collidesWithExpander(const std::vector<meshkernel::point>& line);

    void updateSupportButtons();
    void closeSupportEditor();
    // False, with a message and no editor, when the definition element is missing.
    bool openSupportEditor(const QString& editorName, const QString& definitionName, const QString& curveName,
                           float radius);
    // The editor's handle pointIndex moves across the screw's axis; nothing without the screw.
    void setEndHandleFromScrew(int pointIndex, int screwIndex);
    // Support 0 between screws 0 and 1; false, with a message and nothing built, without them.
    bool buildAutomaticTadBar();
    // End endIndex of the edited support 0.3 outside the screw's reduced ring, on the side of point
    // innerIndex; false, with a scene message, when the screw is missing.
    bool snapEndToRing(int innerIndex, int endIndex, int screwIndex);
    void showConstructionView();

    // A built or sculpted framework is in the scene.
    bool hasBuiltFramework() const;
    // True when there is no framework, or the user agrees to lose it.
    bool confirmFrameworkRemoval();
    // The page's diameter: the TAD supports' in the four-TAD-arm schemes that are not distalizer schemes,
    // else the supports'.
    bool usesTadSupportsDiameter() const;
    double pageDiameter() const;
    void setPageDiameter(double diameter);
    void showPageDiameter();
    void showRingType();
    void removeBuiltFramework();

    // Tubes.
    QList<QMetaObject::Connection> connectTubeControls();
    // The tube widgets from the Wizard's tube parameters and the tubes in the scene.
    void showTubeControls();
    void updateTubeButtons();
    void removeTubes(bool emitChange);
    void rebuildGenericTubes();
    // The tube branch of a pick: a tube on the picked band, or nothing (picking goes on).
    void placeTubeAt(const meshkernel::point& p, const QString& obj_name);
    // The pick has ended, with or without a tube: controls and navigation given back.
    void endTubePicking();
    // The moved tube's geometry committed and the handles gone.
    void endTubeMove();
    // A pending tube pick or move ends and the page and navigation are given back (leaving, support
    // buttons).
    void stopTubeActions();
    Object3D* leftTube() const;
    Object3D* rightTube() const;
    bool hasGenericTubes() const;
    // The built framework hidden while a tube is picked on the bands, and shown again.
    void showFrameworkForTubes(bool visible);
    void setTubeOpacity(float alpha);
    // The hole height box and its label shown for rectangular holes, the hole width's for any hole.
    void showHoleBoxes();

    void previewCompleted(std::unique_ptr<WorkerMakeFramework> job);
    void endJob();

    Object3D* workingArch() const;
    void removeMarkers();
    void removeObject(const QString& name);
    void markModified();
    void setPicking(bool on);
    void setDefinitionControlsEnabled(bool on);
    void connectPage();
    void disconnectPage();

    Object3D* activeArchObject = nullptr;
    std::unique_ptr<scEditableCurve> supportEditor;
    QList<QMetaObject::Connection> editorConnections;
    int definingSupport = -1;
    int pickCount = 0;
    // The bands the end-point prompt asks for.
    PickTargets endTargets;
    Marker3D* startPickMarker = nullptr;
    Marker3D* endPickMarker = nullptr;
    QString lastPickedName;
    bool jobRunning = false;
    bool tubePickMode = false;
    bool tubeMoveLocked = false;
    std::unique_ptr<ObjectTransformer> tubeTransformer;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createSupports(MainWindow* mainWindow);
