// The workflow-choice command on the real main window form and scene: the thirty tiles, the TAD
// alignment options, the working arch, the clearing of a design, the dialogs that may refuse a choice,
// the model definitions and the product page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include <malloc.h>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/cmdwizardchoice.h"
#include "MeshKernel/Mesh.h"
#include "command_test_support.h"
#include "mainwindow_test_support.h"
#include "modal_answers.h"

namespace {

// Stands in for the desktop's browser. QDesktopServices calls the handler by its slot name,
// "open", so the class needs Q_OBJECT and the moc include at the end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Kept in order of arrival with duplicates, so a test can tell two openings of the same
    // address from one.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// The index is the tile's button id in the group, and the rows of the first test use the same
// index. Inserting a name in the middle shifts both, along with the ids used throughout the tests.
const char* const kTileNames[30] = {
    "tbK2720D",
    "tbK2710D",
    "tbQuillonExpander",
    "tbRetainer",
    "tbK2720D_TADS",
    "tbK2711D",
    "tbQuillonDistalizer",
    "tbK2720D_2Arms",
    "tbK2710D_TB",
    "tbMirvo",
    "tbWeXA",
    "tbQuillonSelfExpander",
    "tbQuillonSelfDistalizer",
    "tbK3811D",
    "tbK2713D",
    "tbMirvoTADS",
    "tbK2720D_VYN_TADS",
    "tbFaceMask",
    "tbK2711D_TADS",
    "tbK2720D_K2711D_TADS",
    "tbIndirectBonding",
    "tbK2730D_TADS",
    "tbK2730D",
    "tbK4903",
    "tbK4902_TADS",
    "tbDigitalDistalizer",
    "tbK4902_TB",
    "tbK2721D",
    "tbK2721D_2Arms",
    "tbBracketTray",
};

// Which set of alignment boxes a tile enables: Tads those of tadBoxes(), Distalizer those of
// distalizerBoxes(). With None both sets are disabled.
enum Options { None, Tads, Distalizer };

// Writes a binary STL of the triangles, three corners each.
bool writeStl(const QString& path, const std::vector<std::array<float, 9>>& triangles) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The 80-byte header is free text. Spaces keep it from starting with "solid", the word that
    // marks a text STL.
    file.write(QByteArray(80, ' '));
    // The format wants a 32-bit little-endian count. It is written in the host's byte order, as
    // are the floats below, so the fixtures rely on a little-endian machine.
    const quint32 count = quint32(triangles.size());
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : triangles) {
        // A zero normal is the usual way to leave the direction to the order of the corners.
        const float normal[3] = {0, 0, 0};
        file.write(reinterpret_cast<const char*>(normal), 12);
        file.write(reinterpret_cast<const char*>(t.data()), 36);
        // The two attribute bytes complete the record: 12 + 36 + 2 = 50 bytes per triangle.
        file.write(QByteArray(2, '\0'));
    }
    return true;
}

// Drives the window's own workflow command through its real widgets. Modal dialogs are answered by
// ModalAnswers and the file dialog is replaced by chooser(), so no test waits for a user.
class WizardChoiceTest : public CommandTest {
protected:
    // The workflow's own choice: a second one would answer the same page widgets too.
    void SetUp() override {
        // Otherwise closing a dialog that happens to be the last open window could end the
        // application in the middle of a test.
        QApplication::setQuitOnLastWindowClosed(false);
        command = wizard.workflowChoice();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // command without checking it.
        ASSERT_NE(command, nullptr);
        command->setFileChooser(chooser());
    }
    // The function reads nextFile when it is called, not when it is made, so a test sets the path
    // just before starting a definition. An empty path acts as a cancelled dialog. It captures the
    // fixture and must not be called after the fixture is gone.
    CmdWizardChoice::FileChooser chooser() {
        return [this](const QString& caption, const QString&, const QString& filter) {
            captions << caption;
            filters << filter;
            return nextFile;
        };
    }

    QAbstractButton* tile(int id) { return command->workflowButtons()->button(id); }
    // Clicks the tile; the product dialogs accepted (choosing the configuration when named) and the
    // questions answered with `box`.
    void choose(int id, QMessageBox::StandardButton box = QMessageBox::Ok,
                const QString& configuration = {}) {
        // The answers must be in place before the click, because the dialogs open and close inside
        // click(). They end with this method, so a later dialog needs its own.
        ModalAnswers answers(box, true, configuration);
        tile(id)->click();
    }
    // Puts the workflow number in place without a click, so a test can start from any scheme. -1
    // means that none is chosen.
    void setScheme(int scheme) { wizard.setScheme(scheme); }
    // The kinds are the indices that command->model() takes: 0 upper arch, 1 lower arch, 2 face.
    void define(int kind, const QString& path) {
        nextFile = path;
        if (kind == 0) command->onDefineUpperArch();
        if (kind == 1) command->onDefineLowerArch();
        if (kind == 2) command->onDefineFace();
        // The load runs in the background, so the result is there only after this wait. A refused
        // definition starts no load and passes at once. A timeout leaves this helper but not the
        // calling test, which goes on with its own checks.
        ASSERT_TRUE(waitUntil([&] { return !command->isLoading(); }));
        settle();
    }
    // A tetrahedron with one corner at the origin and one at `size` on each axis. Its 12 written
    // corners are 4 distinct points, and its largest x equals `size`, which is how extent() tells
    // the fixtures apart.
    QString tetra(const char* name, float size = 1.0f) {
        const QString path = dir.filePath(QLatin1String(name));
        writeStl(path, {{0, 0, 0, size, 0, 0, 0, size, 0},
                        {0, 0, 0, 0, 0, size, size, 0, 0},
                        {0, 0, 0, 0, size, 0, 0, 0, size},
                        {size, 0, 0, 0, 0, size, 0, size, 0}});
        return path;
    }
    // A flat square grid of n x n cells, two triangles each.
    QString grid(const char* name, int n) {
        std::vector<std::array<float, 9>> triangles;
        // For n = 300 this is 180,000 triangles, a file of about 9 MB.
        triangles.reserve(std::size_t(2 * n * n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Whole-number coordinates are exact in float, so neighbouring cells write
                // identical corners and a reader can merge them.
                const float x = float(i), y = float(j);
                // Both triangles share the diagonal from (x, y) to (x + 1, y + 1) and run
                // counter-clockwise seen from +z, so the sheet is consistently oriented.
                triangles.push_back({x, y, 0, x + 1, y, 0, x + 1, y + 1, 0});
                triangles.push_back({x, y, 0, x + 1, y + 1, 0, x, y + 1, 0});
            }
        const QString path = dir.filePath(QLatin1String(name));
        writeStl(path, triangles);
        return path;
    }
    // Bytes the C library's allocator has handed out and not taken back, in every arena.
    static std::size_t bytesInUse() {
        // Large blocks may be mapped directly from the system and are then counted in hblkhd
        // instead of uordblks. A big mesh could be missed without the sum of both. mallinfo2 is a
        // glibc call.
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    }
    // The largest x of the element's vertices: which fixture it holds.
    static float extent(const Object3D* element) {
        // Starting at 0 suits the fixtures, whose smallest x is 0. A mesh lying wholly at negative
        // x would also give 0. The element must have a mesh.
        float most = 0;
        for (const meshkernel::point& p : element->mesh->vertices)
            most = std::max(most, p[0]);
        return most;
    }
    // Gives -1 when no tile is checked.
    int checkedTile() { return command->workflowButtons()->checkedId(); }
    TreeViewFrame& treeViewFrame() { return *scene.getTreeViewFrame(); }
    // The order is the position within a workflow's triple: 0 scan body, 1 TAD heads, 2 manual
    // rings. The alignment test indexes both lists this way.
    QList<QCheckBox*> tadBoxes() { return {ui.cbTADS_ScanBody, ui.cbTADS_Heads, ui.cbManualRings}; }
    QList<QCheckBox*> distalizerBoxes() {
        return {ui.cbTADS_ScanBody_DIST, ui.cbTADS_Heads_DIST, ui.cbManualRings_DIST};
    }

    // Owned by the wizard, not by the fixture.
    CmdWizardChoice* command = nullptr;
    // Removed with its files when the fixture goes, so a fixture file never reaches another test.
    QTemporaryDir dir;
    QString nextFile;
    // One caption and one filter are added per opened file dialog, so the two lists stay in step
    // and their length counts the dialogs.
    QStringList captions;
    QStringList filters;
};

// Each tile is clicked twice over: from no workflow, to see the scheme, dialog and options it
// gives, and then from each scheme it already stands for, to see that nothing changes. Tile 4, for
// example, gives scheme 2 and must leave 2, 5 and 9 alone.
TEST_F(WizardChoiceTest, TheThirtyTilesChooseTheirWorkflows) {
    const struct {
        int scheme;
        std::vector<int> unchanged;  // schemes in which the choice changes nothing
        Options options;
        const char* dialog;
    } rows[30] = {
        {0, {0}, None, "K2710xxDDialog"},
        {1, {1}, None, "K2710xxDDialog"},
        {11, {11}, None, nullptr},
        {10, {10, 14}, None, nullptr},
        {2, {2, 5, 9}, Tads, nullptr},
        {13, {13, 15}, None, nullptr},
        {16, {16, 17, 18}, Distalizer, nullptr},
        {19, {19}, None, "K2710xxDDialog"},
        {20, {20}, None, nullptr},
        {21, {21, 22}, None, nullptr},
        {23, {23}, None, nullptr},
        {12, {12}, None, nullptr},
        {24, {24, 26}, Distalizer, nullptr},
        {27, {27}, None, nullptr},
        {28, {28}, None, nullptr},
        {29, {29, 31}, Tads, nullptr},
        {32, {32, 34}, Tads, nullptr},
        {35, {35}, None, nullptr},
        {36, {36, 38}, Distalizer, nullptr},
        {39, {39, 41}, Distalizer, nullptr},
        {42, {42}, None, nullptr},
        {43, {43, 46, 48}, Tads, nullptr},
        {49, {49}, None, nullptr},
        {50, {50}, None, nullptr},
        {51, {51, 52, 53}, Distalizer, "K4902DDialog"},
        {54, {54}, None, nullptr},
        {55, {55}, None, nullptr},
        {62, {62}, None, nullptr},
        {63, {63}, None, nullptr},
        {64, {}, None, nullptr},
    };
    ASSERT_EQ(command->workflowButtons()->buttons().size(), 30);
    EXPECT_TRUE(command->workflowButtons()->exclusive());
    for (int id = 0; id < 30; ++id) {
        SCOPED_TRACE(kTileNames[id]);
        const auto& r = rows[id];
        ASSERT_NE(tile(id), nullptr);
        EXPECT_EQ(tile(id)->objectName(), kTileNames[id]);
        // No row lists -1 as unchanged, so this makes the click a real change whatever the
        // previous tile left behind.
        setScheme(-1);
        {
            ModalAnswers answers(QMessageBox::Ok, true);
            tile(id)->click();
            EXPECT_EQ(answers.dialogs, r.dialog ? QStringList{r.dialog} : QStringList());
            // The scene holds no design at this point, so the change has nothing to ask about.
            // Product dialogs are recorded separately, in `dialogs`.
            EXPECT_TRUE(answers.boxTexts.isEmpty());
        }
        EXPECT_EQ(wizard.scheme(), r.scheme);
        EXPECT_EQ(checkedTile(), id);
        for (QCheckBox* box : tadBoxes())
            EXPECT_EQ(box->isEnabled(), r.options == Tads);
        for (QCheckBox* box : distalizerBoxes())
            EXPECT_EQ(box->isEnabled(), r.options == Distalizer);
        // The scan body is the first position of a triple and so the alignment a fresh choice
        // starts with.
        if (r.options == Tads) EXPECT_TRUE(ui.cbTADS_ScanBody->isChecked());
        if (r.options == Distalizer) EXPECT_TRUE(ui.cbTADS_ScanBody_DIST->isChecked());

        // With a design in the scene, a choice that changes nothing asks nothing and keeps it.
        add("screw_1");
        for (int unchanged : r.unchanged) {
            SCOPED_TRACE(unchanged);
            setScheme(unchanged);
            // Cancel is the answer that would expose an unwanted question least by its effect, so
            // the check is on the recorded texts and not just on the kept scheme.
            ModalAnswers answers(QMessageBox::Cancel, true);
            tile(id)->click();
            EXPECT_TRUE(answers.boxTexts.isEmpty());
            EXPECT_EQ(wizard.scheme(), unchanged);
            EXPECT_NE(scene.getObject3D("screw_1"), nullptr);
        }
        // Without this the next tile's first click would find a design and ask. Tile 29 has no
        // unchanged schemes, so for it the loop above does not run.
        scene.removeObject3D(scene.getObject3D("screw_1"), false);
    }
}

// Scheme 64 is already the one tile 29 gives, yet the click asks and clears, unlike a re-click of
// the other tiles. This is why its list of unchanged schemes is empty in the first test.
TEST_F(WizardChoiceTest, TheBracketTrayAlwaysTakesTheChangePath) {
    setScheme(64);
    add("tooth_11");
    {
        ModalAnswers answers(QMessageBox::Cancel, true);
        tile(29)->click();
        EXPECT_EQ(answers.boxTexts, QStringList{"Change modeling workflow?"});
        EXPECT_EQ(
            answers.informativeTexts,
            QStringList{"Are you sure to change the modeling workflow?\nMany elements already build using "
                        "this element will be deleted."});
    }
    EXPECT_NE(scene.getObject3D("tooth_11"), nullptr);
    // The refused click leaves the tile checked, because scheme 64 is still the current one.
    EXPECT_EQ(checkedTile(), 29);
    choose(29, QMessageBox::Ok);
    EXPECT_EQ(scene.getObject3D("tooth_11"), nullptr);
    EXPECT_EQ(wizard.scheme(), 64);
}

// The arch and its undercut come from the imported model and do not count as a design, so they
// neither raise the question nor get removed.
TEST_F(WizardChoiceTest, WithoutADesignTheWorkflowChangesWithoutAQuestion) {
    add("upperArch");
    add("upper_undercut");
    choose(8);
    // Had a question come, this Cancel would have kept scheme 20 from tile 8. Reaching 11 shows
    // that the change went through unasked.
    ModalAnswers answers(QMessageBox::Cancel, true);
    tile(2)->click();
    EXPECT_TRUE(answers.boxTexts.isEmpty());
    EXPECT_EQ(wizard.scheme(), 11);
    EXPECT_EQ(objectNames(), QStringList({"upperArch", "upper_undercut"}));
}

TEST_F(WizardChoiceTest, EachKindOfDesignAsksBeforeTheChange) {
    for (const char* name : {"expander_K2720", "screw_2", "armAdd_def_1", "tooth_21"}) {
        SCOPED_TRACE(name);
        // Scheme 20 belongs to tile 8, so the click on tile 2 is a change in each round. Going
        // back to it matters, since the previous round ended on 11.
        setScheme(20);
        add(name);
        ModalAnswers answers(QMessageBox::Ok, true);
        tile(2)->click();
        EXPECT_EQ(answers.boxTexts, QStringList{"Change modeling workflow?"});
        EXPECT_EQ(scene.getObject3D(name), nullptr);
        EXPECT_EQ(wizard.scheme(), 11);
    }
}

// The click itself checks the new tile before the question appears, so a refusal has to put the
// checks back from the current scheme. The screw stays through all three parts, so each click
// asks.
TEST_F(WizardChoiceTest, CancellingTheChangeRestoresTheTiles) {
    choose(4);
    add("screw_1");
    {
        ModalAnswers answers(QMessageBox::Cancel, true);
        tile(8)->click();
    }
    EXPECT_EQ(wizard.scheme(), 2);
    EXPECT_EQ(checkedTile(), 4);
    EXPECT_FALSE(tile(8)->isChecked());
    // With no workflow chosen, no tile stays checked.
    setScheme(-1);
    {
        ModalAnswers answers(QMessageBox::Cancel, true);
        tile(8)->click();
    }
    EXPECT_EQ(wizard.scheme(), -1);
    // A button of an exclusive group cannot simply be unchecked while it is the checked one, so
    // the empty state is checked through the group and then on each tile.
    EXPECT_EQ(checkedTile(), -1);
    for (QAbstractButton* button : command->workflowButtons()->buttons())
        EXPECT_FALSE(button->isChecked());
    // The K4902 tile stands for every configuration.
    setScheme(60);
    {
        ModalAnswers answers(QMessageBox::Cancel, true);
        tile(8)->click();
    }
    // Scheme 60 lies in the right-hand triple 59 to 61, which has no tile of its own.
    EXPECT_EQ(checkedTile(), 24);
}

TEST_F(WizardChoiceTest, ARejectedProductDialogKeepsTheDocument) {
    const struct {
        int current;
        int id;
        const char* dialog;
    } rows[] = {
        {2, 0, "K2710xxDDialog"},
        {2, 1, "K2710xxDDialog"},
        {2, 7, "K2710xxDDialog"},
        {2, 24, "K4902DDialog"},
        // A re-click of the current tile asks again; a refusal still keeps everything.
        {0, 0, "K2710xxDDialog"},
        {52, 24, "K4902DDialog"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        setScheme(r.current);
        add("upperArch");
        add("screw_1");
        // Leaves the window marked as modified, so the check below shows that a refusal does not
        // reset that mark.
        window.updateWindowTitle(QString(), false);
        {
            // The second argument rejects the product dialog. A question would be answered with Ok
            // and would clear the design, so the empty texts and the kept objects both show that
            // none followed.
            ModalAnswers answers(QMessageBox::Ok, false);
            tile(r.id)->click();
            EXPECT_EQ(answers.dialogs, QStringList{r.dialog});
            EXPECT_TRUE(answers.boxTexts.isEmpty());
        }
        EXPECT_EQ(wizard.scheme(), r.current);
        EXPECT_EQ(objectNames(), QStringList({"upperArch", "screw_1"}));
        EXPECT_TRUE(window.isModified());
        // The tile expected for each starting scheme: 0 gives tile 0, 2 gives tile 4 and 52 gives
        // tile 24.
        for (int id = 0; id < 30; ++id)
            EXPECT_EQ(tile(id)->isChecked(), id == (r.current == 0 ? 0 : r.current == 2 ? 4 : 24)) << id;
        scene.removeObject3D(scene.getObject3D("upperArch"), false);
        scene.removeObject3D(scene.getObject3D("screw_1"), false);
    }
}

// One tile leads to three triples: symmetric from 51, left from 56, right from 59. Choosing the
// configuration already in use keeps the alignment within it, so 52 with "tbSymmetric" stays 52
// and does not fall back to 51.
TEST_F(WizardChoiceTest, TheMiniQuillonConfigurationChoosesTheTriple) {
    const struct {
        int current;
        const char* configuration;  // null: the dialog's preselection
        int scheme;
        bool asked;  // whether the choice changed the workflow (and so asked before clearing)
    } rows[] = {
        {-1, nullptr, 51, true},   {-1, "tbLeft", 56, true},
        {-1, "tbRight", 59, true}, {57, nullptr, 57, false},  // the dialog starts on left: unchanged
        {57, "tbRight", 59, true}, {52, "tbSymmetric", 52, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scheme);
        setScheme(r.current);
        add("screw_1");
        // An empty configuration leaves the dialog on its own preselection, which follows the
        // current scheme: symmetric from -1, left from 57.
        ModalAnswers answers(QMessageBox::Ok, true, r.configuration ? QString(r.configuration) : QString());
        tile(24)->click();
        EXPECT_EQ(wizard.scheme(), r.scheme);
        EXPECT_EQ(answers.boxTexts.size(), r.asked ? 1 : 0);
        EXPECT_EQ(scene.getObject3D("screw_1") == nullptr, r.asked);
        // In the rows that ask nothing the screw is still there and has to go before the next row
        // adds one of the same name.
        scene.removeObject3D(scene.getObject3D("screw_1"), false);
    }
}

TEST_F(WizardChoiceTest, TheAlignmentOptionsChooseWithinTheTriple) {
    const struct {
        int id;
        const char* configuration;
        // The schemes by position: scan body, TAD heads, manual rings.
        int triple[3];
        bool distalizer;
    } rows[] = {
        {4, nullptr, {2, 3, 4}, false},          {15, nullptr, {29, 30, 31}, false},
        {16, nullptr, {32, 33, 34}, false},      {21, nullptr, {43, 44, 45}, false},
        {6, nullptr, {16, 17, 18}, true},        {12, nullptr, {24, 25, 26}, true},
        {18, nullptr, {36, 37, 38}, true},       {19, nullptr, {39, 40, 41}, true},
        {24, "tbSymmetric", {51, 52, 53}, true}, {24, "tbLeft", {56, 57, 58}, true},
        {24, "tbRight", {59, 60, 61}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.triple[0]);
        setScheme(-1);
        choose(r.id, QMessageBox::Ok, r.configuration ? QString(r.configuration) : QString());
        // The clicks below are judged against this triple, so a wrong start would make them all
        // meaningless.
        ASSERT_EQ(wizard.scheme(), r.triple[0]);
        const QList<QCheckBox*> boxes = r.distalizer ? distalizerBoxes() : tadBoxes();
        // Starting from position 0, this order makes each of the six possible switches once: 0-1,
        // 1-2, 2-1, 1-0, 0-2 and 2-0.
        for (int position : {1, 2, 1, 0, 2, 0}) {
            boxes[position]->click();
            EXPECT_EQ(wizard.scheme(), r.triple[position]);
            // The three boxes behave as an exclusive choice, so the clicked one is on and the
            // other two are off.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(boxes[i]->isChecked(), i == position);
        }
    }
    // From the left configuration's TAD head alignment, the scan body keeps the configuration.
    setScheme(57);
    choose(24, QMessageBox::Ok, "tbLeft");
    ASSERT_EQ(wizard.scheme(), 57);
    // 57 already is the head alignment, so this click changes nothing. The next one must give 56,
    // the first of the left triple, and not 51 of the symmetric one.
    ui.cbTADS_Heads_DIST->click();
    ui.cbTADS_ScanBody_DIST->click();
    EXPECT_EQ(wizard.scheme(), 56);
}

TEST_F(WizardChoiceTest, AnAlignmentChangeAsksOnlyWithScrewsAndCancelRestoresTheOptions) {
    choose(4);
    add("expander_K2720");  // a design, but no screw: no question
    {
        ModalAnswers answers(QMessageBox::Cancel, true);
        ui.cbTADS_Heads->click();
        EXPECT_TRUE(answers.boxTexts.isEmpty());
    }
    EXPECT_EQ(wizard.scheme(), 3);
    add("screw_1");
    {
        ModalAnswers answers(QMessageBox::Cancel, true);
        // A click toggles a check box, so clicking the current alignment would by itself switch it
        // off. The checks below show that it stays on.
        ui.cbTADS_Heads->click();  // the current alignment: nothing
        EXPECT_TRUE(answers.boxTexts.isEmpty());
        ui.cbManualRings->click();
        EXPECT_EQ(answers.boxTexts, QStringList{"Change TADs modeling workflow?"});
        EXPECT_EQ(
            answers.informativeTexts,
            QStringList{"Are you sure to change the TADs modeling workflow?\nMany elements already build "
                        "using this element will be deleted."});
    }
    EXPECT_EQ(wizard.scheme(), 3);
    EXPECT_FALSE(ui.cbTADS_ScanBody->isChecked());
    EXPECT_TRUE(ui.cbTADS_Heads->isChecked());
    EXPECT_FALSE(ui.cbManualRings->isChecked());
    EXPECT_NE(scene.getObject3D("screw_1"), nullptr);
    {
        ModalAnswers answers(QMessageBox::Ok, true);
        ui.cbManualRings->click();
    }
    EXPECT_EQ(wizard.scheme(), 4);
    EXPECT_EQ(scene.getObject3D("screw_1"), nullptr);
    // Accepting clears the whole design, including the expander that did not raise the question by
    // itself.
    EXPECT_EQ(scene.getObject3D("expander_K2720"), nullptr);
}

// The pairs of upper and lower variants are 10/14, 13/15 and 21/22. Button 0 is the upper arch and
// 1 the lower. Schemes outside the pairs, and -1, stay as they are whichever button is given.
TEST_F(WizardChoiceTest, TheWorkingArchSwitchesWithinItsPair) {
    const struct {
        int scheme;
        int button;
        int result;
    } rows[] = {
        {10, 1, 14}, {14, 0, 10}, {13, 1, 15}, {15, 0, 13}, {21, 1, 22}, {22, 0, 21},
        {10, 0, 10}, {14, 1, 14}, {2, 1, 2},   {28, 0, 28}, {-1, 1, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scheme);
        setScheme(r.scheme);
        command->onChangeActiveArch(r.button);
        EXPECT_EQ(wizard.scheme(), r.result);
    }
    // The radio buttons: enabled only for the pairs, the lower one checked for the lower variants.
    setScheme(-1);
    choose(3);
    EXPECT_TRUE(ui.rbWorkLower->isEnabled());
    EXPECT_TRUE(ui.rbWorkUpper->isChecked());
    // Tile 3 gave scheme 10, so the lower button switches to its partner 14.
    ui.rbWorkLower->click();
    EXPECT_EQ(wizard.scheme(), 14);
    choose(8);
    // Scheme 20 has no partner. The choice also moves the check back to the upper arch, which the
    // click above had left on the lower one.
    EXPECT_FALSE(ui.rbWorkLower->isEnabled());
    EXPECT_TRUE(ui.rbWorkUpper->isChecked());
    choose(14);
    // Scheme 28 is in no pair, yet it shows the lower arch as the one worked on.
    EXPECT_TRUE(ui.rbWorkLower->isChecked());
}

// The scene is filled with a sample of each name the clearing must recognise, beside the models it
// must keep. The command is then called directly, so no question comes into it.
TEST_F(WizardChoiceTest, ClearingRemovesTheDesignAndRestoresTheSavedArch) {
    const char* const objects[] = {
        "frameWork",      "frameWork_refined",
        "expander_K2720", "connectors",
        "handlers",       "con-1",
        "han-1",          "supports-3",
        "screw_1",        "custom_ring_1",
        "fastener_1",     "tube_x",
        "label_1",        "tube_left",
        "tube_right",     "tubeg_left",
        "tubeg_right",    "tooth_11",
        "jig_1",          "cut_1",
        "bracket_11",     "transfer_bite_1",
        "bite_1",         "dd_arm1",
        "connector_1",    "DDBands_refined",
        "DDBands",        "upper_undercut",
        "upper_refined",  "lower_undercut",
        "lower_refined",  "model_tag",
        "arm_def1_0",     "armAdd_def_1",
        "bar_def_1",
    };
    for (const char* name : objects)
        add(name);
    add("upperArch");
    add("lowerArch");
    add("face");
    // The backup is hidden and faint here so that the checks can see it made visible and opaque
    // when it takes the model's place.
    Object3D* backup = add("upperArch_orig");
    backup->setVisible(false);
    backup->setAlpha(0.3f);
    for (const char* name : {"tad_axis_1", "az_1", "model_axis"})
        scene.addAxis3D({0, 0, 0}, {1, 0, 0}, 1, Qt::red, 1, name);
    for (const char* name : {"marginLine_1", "bite_line", "arm_0", "arm_1", "arm_2", "arm_3", "arm_4",
                             "arm_5", "arm_6", "armAdd_1", "bar_0", "bar_1"})
        scene.addCurve3D({{0, 0, 0}, {1, 0, 0}}, Qt::gray, name, 6);
    for (const char* name : {"bracketUsed_11", "toothUsed_11", "upperTable", "lowerTable", "cHand_1",
                             "conHand_1", "DDscheme", "refFrontPt", "refPogonionPt"})
        scene.addMarker3D({0, 0, 0}, 1, Qt::blue, name, QString(), QString(), 1);
    // Scheme 2 works on the upper arch, so the upper backup is the one restored.
    setScheme(2);
    // Both values differ from what clearing must leave, a radius of 2.15 and a height of 1, so the
    // checks cannot pass by chance.
    wizard.processPrefs.tadsExtRadius = 3.0f;
    wizard.processPrefs.tadRingHeight = 2.0f;
    treeViewFrame().setGroupOpacity(UpperArchGroup, 20, false);
    // Starts from a saved document, so the modified mark seen afterwards comes from the clearing.
    window.updateWindowTitle(tetra("saved.stl"), true);

    command->clearWorkflowElements();

    // upperArch comes last because it is the former backup, added after the other two and now
    // under the model's name. The first upperArch is gone.
    EXPECT_EQ(objectNames(), QStringList({"lowerArch", "face", "upperArch"}));
    // The same object, not a copy: pointers to the backup stay valid and now refer to the model.
    EXPECT_EQ(scene.getObject3D("upperArch"), backup);
    EXPECT_EQ(command->model(0), backup);
    EXPECT_TRUE(backup->isVisible());
    EXPECT_FLOAT_EQ(backup->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(treeViewFrame().getGroupOpacity(UpperArchGroup), 100.0f);
    EXPECT_TRUE(scene.getAxes3D().isEmpty());
    EXPECT_TRUE(scene.getCurves3D().isEmpty());
    EXPECT_TRUE(scene.getMarkers3D().isEmpty());
    EXPECT_FLOAT_EQ(wizard.tadRingRadius(), 2.15f);
    EXPECT_FLOAT_EQ(wizard.tadRingHeight(), 1.0f);
    EXPECT_TRUE(window.isModified());

    // A lower-arch workflow restores the lower backup into the lower model.
    Object3D* lowerBackup = add("lowerArch_orig");
    // Scheme 14 is the lower partner of 10. The lower backup replaces lowerArch, while the upper
    // arch restored before is left alone.
    setScheme(14);
    command->clearWorkflowElements();
    EXPECT_EQ(objectNames(), QStringList({"face", "upperArch", "lowerArch"}));
    EXPECT_EQ(command->model(1), lowerBackup);
}

TEST_F(WizardChoiceTest, DefiningAndRedefiningAModel) {
    const QString first = tetra("first.stl");
    const int page = pages.currentIndex();
    // Nothing is defined yet, so no question comes and no answers are needed.
    define(0, first);
    EXPECT_EQ(captions, QStringList{"Open upper arch model"});
    EXPECT_EQ(filters, QStringList{"Model files (*.stl *.ply *.obj *.off)"});
    Object3D* upper = command->model(0);
    ASSERT_NE(upper, nullptr);
    EXPECT_FLOAT_EQ(extent(upper), 1.0f);
    EXPECT_EQ(upper->name, "upperArch");
    // isHidden() tells what was set on the button itself. isVisible() would also depend on whether
    // its page and window are shown.
    EXPECT_FALSE(ui.tbEditUpperModel->isHidden());
    EXPECT_TRUE(ui.tbEditLowerModel->isHidden());
    EXPECT_EQ(pages.currentIndex(), page) << "the busy page is over";
    EXPECT_EQ(ui.swWorkArea->currentIndex(), 0);
    EXPECT_EQ(window.lastDirectory(), dir.path());

    const QString second = tetra("second.stl", 3.0f);
    QFile::copy(first, dir.filePath("noise.stl"));
    QFile noise(dir.filePath("noise.stl"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly | QIODevice::Truncate));
    noise.write("not a mesh");
    noise.close();
    // The order matters: the three attempts that fail must each leave the first model, of extent
    // 1, for the next row. The row that replaces it with extent 3 comes last.
    const struct {
        const char* what;
        QMessageBox::StandardButton answer;
        QString file;
        QStringList boxes;
        bool replaced;
    } rows[] = {
        {"question cancelled", QMessageBox::Cancel, second, {"Redefine element?"}, false},
        {"file dialog cancelled", QMessageBox::Ok, QString(), {"Redefine element?"}, false},
        {"unreadable file",
         QMessageBox::Ok,
         dir.filePath("noise.stl"),
         {"Redefine element?", "The model file could not be read."},
         false},
        {"new model", QMessageBox::Ok, second, {"Redefine element?"}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Marks the document as saved before each attempt, so that only a model actually replaced
        // shows as a modification.
        window.updateWindowTitle(first, true);
        int changed = 0;
        // The lambda refers to this round's counter, so the connection has to be cut before the
        // round ends.
        const QMetaObject::Connection counting =
            QObject::connect(command, &Command::definitionChanged, [&] { ++changed; });
        ModalAnswers answers(r.answer, true);
        define(0, r.file);
        EXPECT_EQ(answers.boxTexts, r.boxes);
        if (r.boxes.first() == "Redefine element?")
            EXPECT_EQ(
                answers.informativeTexts.first(),
                "The upper arch is already defined. Are you sure to redefine this element?\nAll elements "
                "build later using this element will be deleted.");
        // A replacement must not leave the old model beside the new one, and a failed attempt must
        // not remove the old one.
        EXPECT_EQ(scene.getObjects3DContaining("upperArch").size(), 1);
        ASSERT_NE(command->model(0), nullptr);
        EXPECT_FLOAT_EQ(extent(command->model(0)), r.replaced ? 3.0f : 1.0f);
        EXPECT_EQ(changed, r.replaced ? 1 : 0);
        QObject::disconnect(counting);
        EXPECT_EQ(window.isModified(), r.replaced);
        EXPECT_FALSE(ui.tbEditUpperModel->isHidden());
    }
}

TEST_F(WizardChoiceTest, AnOpenedProjectsModelIsReplacedNotKept) {
    Object3D* opened = add("lowerArch");
    // Noted before the model is replaced, since the element may no longer exist afterwards.
    const std::size_t openedVertices = opened->mesh->vertices.size();
    // The opened project's model is the defined one: replacing it asks first.
    ASSERT_EQ(command->model(1), opened);
    int added = 0;
    QObject::connect(command, &Command::definitionAdded, [&] { ++added; });
    {
        ModalAnswers answers(QMessageBox::Ok, true);
        define(1, tetra("lower.stl"));
        EXPECT_EQ(answers.boxTexts, QStringList{"Redefine element?"});
    }
    EXPECT_EQ(captions, QStringList{"Open lower arch model"});
    ASSERT_NE(command->model(1), nullptr);
    EXPECT_EQ(scene.getObjects3DContaining("lowerArch").size(), 1);
    // Four points are those of the tetrahedron, so the mesh comes from the file. The next line
    // makes sure that the opened model could not have passed the same check.
    EXPECT_EQ(command->model(1)->mesh->vertices.size(), 4u);
    EXPECT_NE(openedVertices, 4u);
    // Replacing a model that came with the project is announced as an added definition. This is
    // counted before the face is defined, so the face cannot affect it.
    EXPECT_EQ(added, 1);
    // The face goes under its own name.
    define(2, tetra("face.stl"));
    EXPECT_EQ(captions.last(), "Open face model");
    ASSERT_NE(command->model(2), nullptr);
    EXPECT_EQ(command->model(2)->name, "face");
    // A model the scene lost (a document reset) is no longer defined.
    window.resetDocument();
    EXPECT_EQ(command->model(1), nullptr);
    EXPECT_EQ(command->model(2), nullptr);
    // The next project's model is defined, whatever its address.
    Object3D* next = add("lowerArch");
    EXPECT_EQ(command->model(1), next);
}

// The command goes while its load waits in the pool's queue (every pool thread held): its destructor waits
// for the load, which then runs there, and frees what it read. A load left running would keep its mesh
// for good once it ended, and so would a result the destructor did not free: either way the allocator
// would still hold the mesh once the pool has run dry.
TEST_F(WizardChoiceTest, DestroyedDuringALoadItWaitsAndFrees) {
    const QString path = grid("large.stl", 300);
    // Once through the window's own command, so that what a first load sets up is in place before counting.
    define(1, path);
    ASSERT_NE(command->model(1), nullptr);
    const meshkernel::Mesh* kept = command->model(1)->mesh;
    // Counts just the vertices and faces in use, so the real memory of a loaded mesh is at least
    // this much.
    const std::size_t meshBytes =
        kept->vertices.size() * sizeof(kept->vertices[0]) + kept->faces.size() * sizeof(kept->faces[0]);
    // More than 2 MiB, so that a mesh left behind stands out from the small allocations made along
    // the way.
    ASSERT_GT(meshBytes, std::size_t(2) << 20);

    // A command of its own, driven through its slot alone.
    auto own = std::make_unique<CmdWizardChoice>(nullptr, nullptr, false, 9, 0, &window);
    own->setFileChooser(chooser());
    // Taken after the command is made, so its own memory is in the first count and cannot look
    // like a leak in the second.
    const std::size_t before = bytesInUse();
    {
        // Must outlive own.reset(): while it holds the threads the load cannot start on the pool,
        // so the destructor meets it still waiting.
        PoolHold hold;
        nextFile = path;
        own->onDefineUpperArch();
        // Makes sure that a load is really pending. Without one the test would pass without trying
        // anything.
        ASSERT_TRUE(own->isLoading());
        own.reset();
    }
    // Nothing may still be running or waiting to be delivered when the memory is counted again.
    workPool()->waitForDone();
    settle();
    EXPECT_EQ(scene.getObject3D("upperArch"), nullptr);
    const std::size_t after = bytesInUse();
    // Half a mesh is the allowance: a mesh kept alive goes beyond it, stray small blocks do not.
    // The difference in the message is formed only on failure, when `after` is the larger, so the
    // unsigned subtraction cannot wrap.
    EXPECT_LT(after, before + meshBytes / 2) << "held " << (after - before) << " bytes more";
}

TEST_F(WizardChoiceTest, TheProductPageOpensThroughTheDesktop) {
    // The key ends in the scheme number: tile 4 gives scheme 2, so its page is read from
    // PRODUCT_PAGE_2.
    QSettings(QCoreApplication::organizationDomain(), QCoreApplication::applicationName())
        .setValue("Preferences/PRODUCT_PAGE_2", "https://products.example/k2720");
    UrlCatcher catcher;
    // From here https addresses go to the catcher and no browser starts. The handler is
    // process-wide and the catcher is local, so it is unset below before the catcher goes.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    choose(4);
    ui.tbCurrentWorkFlow->click();
    ui.tbInfoProduct->click();
    ui.tbCurrentKey->click();  // the key page is always empty: nothing opens
    QDesktopServices::unsetUrlHandler("https");
    // The same address twice: once from the workflow button and once from the info button.
    EXPECT_EQ(catcher.urls,
              QList<QUrl>({QUrl("https://products.example/k2720"), QUrl("https://products.example/k2720")}));
    EXPECT_EQ(ui.tbCurrentWorkFlow->toolTip(), "Click here to get detailed information about this product");
    EXPECT_FALSE(ui.tbInfoProduct->isHidden());

    // Without a handler for the address the user hears of it.
    QSettings(QCoreApplication::organizationDomain(), QCoreApplication::applicationName())
        .setValue("Preferences/PRODUCT_PAGE_2", "tavro-unhandled:k2720");
    ModalAnswers answers(QMessageBox::Ok, true);
    // No new choice is made after the setting changed, so this also shows that the address is
    // looked up when the page is asked for.
    command->onWorkflowInfoProduct();
    EXPECT_EQ(answers.boxTexts, QStringList{"The product page could not be opened."});
}

TEST_F(WizardChoiceTest, ThePagesRefreshForTheWorkflow) {
    // Run before any workflow is chosen: the page appears with its prompt, and importing stays
    // disabled until a tile is chosen.
    command->runCommand();
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(ui.tbCurrentWorkFlow->text(), "Please select\na workflow");
    EXPECT_TRUE(ui.tbCurrentWorkFlow->toolTip().isEmpty());
    EXPECT_FALSE(ui.pbImportUpperArch->isEnabled());
    const struct {
        int id;
        bool face, workingArch;
    } rows[] = {
        {17, true, false}, {20, false, false}, {29, false, false}, {10, false, false}, {3, false, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        choose(r.id);
        // The face model takes the place of the arch models: where one is shown the other is
        // hidden, and of these tiles just 17 uses the face. Tile 3 gives scheme 10, which has a
        // lower partner, so it shows the working arch.
        EXPECT_EQ(!ui.frFaceModel->isHidden(), r.face);
        EXPECT_EQ(!ui.lbFaceImport->isHidden(), r.face);
        EXPECT_EQ(!ui.frUpperModel->isHidden(), !r.face);
        EXPECT_EQ(!ui.lbMandibularImport->isHidden(), !r.face);
        EXPECT_EQ(!ui.frWorkArch->isHidden(), r.workingArch);
        EXPECT_EQ(!ui.line_27->isHidden(), r.workingArch);
        EXPECT_TRUE(ui.pbImportUpperArch->isEnabled());
        EXPECT_EQ(ui.tbCurrentWorkFlow->text(), wizard.schemeName());
    }
    // The workflow list shows while its button is checked.
    ui.pbWorkFlows->setChecked(false);
    // setChecked() does not count as a click, so the button starts unchecked here. This click
    // checks it and shows page 1, and the next one unchecks it and returns to page 0.
    ui.pbWorkFlows->click();
    EXPECT_EQ(ui.swWorkArea->currentIndex(), 1);
    ui.pbWorkFlows->click();
    EXPECT_EQ(ui.swWorkArea->currentIndex(), 0);
}

}  // namespace

#include "builders/workers/workpool.h"
#include "test_cmdwizardchoice.moc"
