// The digital distalizer of the upper arch, designed on page pageDD of the main window form. On each side
// an attachment sits on an anterior tooth, a tube on the first molar ("16" right, "26" left), a connector
// on the tube and an arm from the connector to the attachment, conformed to the arch at an offset or
// curved through a bend point.
//
// Sides: 0 is the right side (quadrant 1: "cHand_1", "conHand_1", "dd_arm_1", "connector_16", grid column
// 0), 1 the left side (quadrant 2: "cHand_2", "conHand_2", "dd_arm_2", "connector_26"). A tooth number
// containing '2' is on the left side.
//
// Settings live in invisible persistent markers so that the project keeps them: "DDscheme" (x: the type
// 0..5), "cHand_1"/"cHand_2" (y resp. z: the bend parameter, negative while unset), "conHand_1"/
// "conHand_2" (present while the side's arm is conformed; x: its offset). The connection gap is the
// preference's. A reopened project's non-finite values read as unset.
//
// Our choices where the workflow leaves them open:
// - the combo box holds six configurations, index = type; the molar offset has no source and stays 0,
//   so types 3..5 are only reached through a reopened project's "DDscheme";
// - the attachment tooth of a side is "14"/"24" when that tooth and its margin line exist, else
//   "13"/"23"; an existing attachment of a reopened project wins. A side with neither, or without its
//   molar, has no distalizer: its buttons stay disabled and a scene message names the missing teeth; a
//   segmented tooth the first entry could not seat its part on is named too;
// - the arch clearance structure covers "upperArch"; it is built on entry, rebuilt before use when that
//   element's mesh has changed, and freed on leaving;
// - leaving, applying and a type change close the open editor and leave editor mode.
//
// Files: cmddigitaldistalizer.cpp (page, life cycle, type selection), cmddigitaldistalizer_rebuild.cpp
// (side rebuild and validation, side refresh, tube orientation, arm rebuild),
// cmddigitaldistalizer_controls.cpp (editors, arm type, offset, gap). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <array>
#include <memory>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class Marker3D;
class Object3D;
class scBracketEditor;
class scDigitalDistalizerCurve;
struct DDArmInputs;
namespace meshkernel {
class Mesh;
class TriangleBVH;
}  // namespace meshkernel

class CmdDigitalDistalizer : public Command {
    Q_OBJECT

public:
    CmdDigitalDistalizer(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                         MainWindow* mainWindow);
    ~CmdDigitalDistalizer() override;

    // A tube exists.
    bool isDefined() override;
    // Every side that has its teeth has its arm and its connector (and at least one side has teeth).
    bool isCompleted() override;
    void initWithPreselections() override;
    // Closes the editors, leaves editor mode, disconnects the page and frees the arch structure.
    void leaveCommand() override;
    // Removes parts, connectors, arms and the bend and conformed markers; "DDscheme" stays.
    void cleanResults() override;

    // Rebuilds the side's arm with the page's values. False, with the positions message, when the arm is
    // red (clearance lost, connector angle not above -2 degrees or red tube jig) or cannot be built; a
    // missing arm leaves the scene as it was.
    bool rebuildArm(int side);
    // Re-seats the requested sides (type change, first entry).
    void refreshSides(bool left, bool right);
    // Orients the side's tube along the arch, seats it and rebuilds the side.
    void placeTube(int side);

    int type() const { return ddType; }
    bool isOpaque() const { return ddOpaque; }
    const QString& attachTooth(int side) const { return attachTeeth[side == 1 ? 1 : 0]; }
    const QString& tubeTooth(int side) const { return tubeTeeth[side == 1 ? 1 : 0]; }
    // Whether the side's attachment tooth and molar are segmented (tooth and margin line).
    bool sideHasTeeth(int side) const;
    scBracketEditor* openBracketEditor() const { return bracketEditor.get(); }
    scDigitalDistalizerCurve* openCurveEditor() const { return curveEditor.get(); }
    bool hasArchStructure() const { return archBVH != nullptr; }

    static QString armName(int side);
    static QString connectorName(int side);
    static QString bendMarkerName(int side);
    static QString conformedMarkerName(int side);

public slots:
    void runCommand() override;
    // Rebuilds the side of the tooth: connector, height test, attachment at the tube's height, arm.
    void onPreviewChange(QString toothId);

protected slots:
    void onApply() override;

private slots:
    void onEditTube(bool mode);
    void onEditAttach(bool mode);
    void onEditCurve(bool mode);
    void onChangeDDPoint(float f);
    void onChangeArmType(bool mode);
    void onChangeOffset(double val);
    void onChangeDigitalDistalizerType(int id);
    void onChangeGap(double val);

private:
    void connectPage();
    void disconnectPage();
    void fillTypeBox();
    void chooseTeeth();
    void restorePage();
    void setSideButtonsEnabled(int side, bool enabled);
    void uncheckSideButtons();
    // Every side button but the sender, signals blocked.
    void uncheckOtherSideButtons();
    // Closes whichever editor is open (steps 3 and 4 of the type selection).
    void closeEditors();
    // While an editor is open the window's navigation is held, with its way out (cancelPick).
    void setEditorMode(bool on);
    // Escape or Cancel while an editor is open: it closes as its side button does, keeping the moves.
    void cancelPick() override;
    void markModified();
    // The structure over "upperArch", (re)built when missing or when the arch's mesh changed; null
    // without the arch.
    const meshkernel::TriangleBVH* archStructure();
    // The side's arm from the derived inputs and the page values; null when it cannot be built.
    Object3D* addArm(int side, const DDArmInputs& inputs, bool& ok);
    void showPositionsMessage();
    // The bend parameter of the side, its marker created at (-1, -1, -1) when missing; a negative or
    // non-finite value becomes 0.35 |Ao - To| and is written back.
    float bendParameter(int side, const meshkernel::point& attachmentOrigin,
                        const meshkernel::point& tubeOrigin);
    int sideOfSender(QObject* leftWidget) const;
    // The editor slots' common part: tube (true) or attachment editor of the side.
    void editBracket(bool mode, int side, bool tube);

    std::unique_ptr<scBracketEditor> bracketEditor;
    QMetaObject::Connection bracketEditorUpdates;
    std::unique_ptr<scDigitalDistalizerCurve> curveEditor;
    QMetaObject::Connection curveEditorUpdates;
    Object3D* editedBracket = nullptr;
    Object3D* editedTooth = nullptr;
    // Indexed by side: 0 right, 1 left.
    std::array<QString, 2> attachTeeth{QStringLiteral("14"), QStringLiteral("24")};
    std::array<QString, 2> tubeTeeth{QStringLiteral("16"), QStringLiteral("26")};
    std::unique_ptr<meshkernel::Mesh> archCopy;
    std::unique_ptr<meshkernel::TriangleBVH> archBVH;  // over archCopy
    const void* archBVHMesh = nullptr;                 // the arch's mesh the copy was made of
    int ddType = 0;
    Marker3D* schemeMarker = nullptr;
    float toothOffset = 0.0f;
    bool ddOpaque = true;
    bool editorMode = false;
    QList<QMetaObject::Connection> pageConnections;
};

// The command as the workflow creates it; the caller owns it.
Command* createDigitalDistalizer(MainWindow* mainWindow);
