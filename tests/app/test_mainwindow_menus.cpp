// The main window's menus and actions: the menu bar's order, entries, shortcuts and tips, re-importing a
// model, the order-status notice, the project information, the approval e-mail and annotation editing.
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QUrlQuery>

#include "3DObjects/Object3D.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "scene_test_support.h"

namespace {

// Lists every action of the menu in order, with "-" for a separator, so that one list comparison
// checks names, order and grouping together. The menu is dereferenced at once and must not be
// null.
QStringList entryTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

// Finds a menu by the exact text of its entry on the bar. An action that opens no menu is passed
// over, and null is the answer when nothing matches.
QMenu* menuNamed(QMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions())
        if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
}

// The first direct entry with exactly this text, or null. Entries inside a submenu are not
// searched.
QAction* entryNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Takes the mailto links the window hands to the desktop.
class MailCatcher : public QObject {
    Q_OBJECT

public:
    // QDesktopServices calls the slot by its name, so "take" has to stay a slot of a Q_OBJECT
    // class. While the catcher lives, a mailto link ends here and no mail program starts.
    MailCatcher() { QDesktopServices::setUrlHandler("mailto", this, "take"); }
    // The handler is registered for the whole process. Left in place, the next mailto link would
    // be sent to a destroyed object.
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler("mailto"); }
    QList<QUrl> urls;

public slots:
    void take(const QUrl& url) { urls << url; }
};

// Decodes the percent escapes completely, so the tests compare with the text as a reader of the
// mail sees it. A key the query does not have gives an empty string.
QString queryItem(const QUrl& url, const QString& key) {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace

TEST_F(MainWindowTest, MenuBarHoldsItsMenusAndEntriesInOrder) {
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    // Whole lists are compared here and below, so an extra, absent or moved entry fails as surely
    // as a renamed one.
    EXPECT_EQ(titles, QStringList({"File", "View", "Preferences", "About", "Internals"}));

    EXPECT_EQ(entryTexts(menuNamed(bar, "File")), QStringList({"Open project...", "Open recent", "-", "Save",
                                                               "Save as...", "-", "Quit 3DTavro Viewer"}));
    EXPECT_EQ(entryTexts(menuNamed(bar, "View")),
              QStringList({"Fit All", "Front", "Back", "Left", "Right", "Top", "Bottom"}));
    // No 3-D mouse reader runs here, so its entry is absent.
    EXPECT_EQ(entryTexts(menuNamed(bar, "Preferences")), QStringList({"Preferences"}));
    EXPECT_EQ(entryTexts(menuNamed(bar, "About")),
              QStringList({"About", "-", "Check Updates", "Export operations log"}));
    EXPECT_EQ(entryTexts(menuNamed(bar, "Internals")), QStringList({"ReImport model", "SpaceMouse log"}));

    // findChildren goes down through all levels, so the entries of submenus such as "Open recent"
    // are checked as well.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
    // These entries have to work in a window where nothing has been opened. "Save" is not among
    // them, as it is enabled only while the document has changes.
    EXPECT_TRUE(entryNamed(menuNamed(bar, "File"), "Quit 3DTavro Viewer")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "Internals"), "ReImport model")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "Internals"), "SpaceMouse log")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "About"), "Export operations log")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "About"), "Check Updates")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "Preferences"), "Preferences")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "About"), "About")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "File"), "Open project...")->isEnabled());
    EXPECT_TRUE(entryNamed(menuNamed(bar, "View"), "Front")->isEnabled());
}

TEST_F(MainWindowTest, EntriesCarryTheirShortcutsAndTips) {
    auto* bar = window->findChild<QMenuBar*>();
    QMenu* file = menuNamed(bar, "File");
    // The expected key is the platform's own first binding, not a fixed text. On a platform
    // without a binding, value(0) gives an empty sequence instead of reading past the end of the
    // list.
    EXPECT_EQ(entryNamed(file, "Open project...")->shortcut(),
              QKeySequence::keyBindings(QKeySequence::Open).value(0));
    EXPECT_EQ(entryNamed(file, "Open project...")->statusTip(), "Open an existing project file");
    EXPECT_EQ(entryNamed(file, "Quit 3DTavro Viewer")->shortcut(),
              QKeySequence::keyBindings(QKeySequence::Quit).value(0));
    // The first element fixes the list's type as a pair, which is why the second can be written
    // with bare braces.
    for (const auto& [text, key] :
         {std::pair{"Save", QKeySequence::Save}, {"Save as...", QKeySequence::SaveAs}}) {
        QAction* entry = entryNamed(file, text);
        ASSERT_NE(entry, nullptr) << text;
        EXPECT_EQ(entry->shortcut(), QKeySequence::keyBindings(key).value(0)) << text;
    }

    // The shortcut is parsed into a key sequence before it is compared, so the order of its
    // modifiers does not matter. The tip is compared as text, so there the order counts:
    // "Shift+Alt+Up" in the one is "Alt+Shift+Up" in the other.
    struct Case {
        const char* entry;
        const char* shortcut;
        const char* tip;
    };
    // Qt writes the modifiers of portable text in its own order.
    const Case cases[] = {
        {"Fit All", "Shift+F", "Fit all\nShift+F"},
        {"Front", "Shift+Down", "Front view\nShift+Down"},
        {"Back", "Shift+Up", "Back view\nShift+Up"},
        {"Left", "Shift+Left", "Left view\nShift+Left"},
        {"Right", "Shift+Right", "Right view\nShift+Right"},
        {"Top", "Shift+Alt+Up", "Top view\nAlt+Shift+Up"},
        {"Bottom", "Shift+Alt+Down", "Bottom view\nAlt+Shift+Down"},
    };
    QMenu* view = menuNamed(bar, "View");
    for (const Case& c : cases) {
        QAction* action = entryNamed(view, c.entry);
        ASSERT_NE(action, nullptr) << c.entry;
        EXPECT_EQ(action->shortcut(), QKeySequence(c.shortcut)) << c.entry;
        EXPECT_EQ(action->toolTip(), c.tip) << c.entry;
        // The icon's path is made from the entry's name at run time, so no scan of the sources sees it. A
        // missing picture still gives a pixmap, an empty one.
        const QImage icon = action->icon().pixmap(16, 16).toImage();
        // One pixel that is not fully transparent is enough, and both loops stop at it. An empty
        // pixmap becomes an image of height 0, so the loops never run and the flag stays false.
        bool drawn = false;
        for (int y = 0; y < icon.height() && !drawn; ++y)
            for (int x = 0; x < icon.width() && !drawn; ++x)
                drawn = qAlpha(icon.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << c.entry;
    }
}

TEST_F(MainWindowTest, QuitClosesTheWindow) {
    QAction* quit = entryNamed(menuNamed(window->findChild<QMenuBar*>(), "File"), "Quit 3DTavro Viewer");
    // trigger() runs the connected slots before it returns, and no event loop turns before the
    // check: the window has to be closed by then.
    quit->trigger();
    EXPECT_FALSE(window->isVisible());
}

// The expected vertex count is taken from the same data file that modelFile() copies, through the
// mesh loader, so no count is written into the tests.
class ReImport : public MainWindowTest {
protected:
    // A copy of the small tetrahedron under the given name.
    QString modelFile(const QString& name) {
        const QString path = file(name);
        // QFile::copy does not overwrite an existing file. A test that asks for the same name
        // twice has to remove the first copy, or it reads the old content again.
        QFile::copy(TAVRO_TEST_DATA "/tetra.stl", path);
        return path;
    }
    // Gives 0 when the data file cannot be loaded, so a comparison with a model that has vertices
    // then fails instead of crashing.
    std::size_t tetraVertices() {
        std::unique_ptr<meshkernel::Mesh> mesh(meshkernel::Mesh::load(TAVRO_TEST_DATA "/tetra.stl"));
        return mesh ? mesh->vertices.size() : 0;
    }
};

// The object's name is the file name up to its first dot: "upperArch.v2.stl" gives "upperArch",
// not "upperArch.v2". The two cases also cover a hidden and a visible model.
TEST_F(ReImport, ReplacesTheModelOfTheFilesBaseNameAndKeepsItsVisibility) {
    struct Case {
        const char* file;
        bool visible;
    };
    for (const Case& c : {Case{"upperArch.stl", false}, Case{"upperArch.v2.stl", true}}) {
        SCOPED_TRACE(c.file);
        // Clears the change mark of the round before, so that isModified() below can only come
        // from this round's import.
        window->resetDocument();
        Object3D* old = scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
        old->setVisible(c.visible);
        // A bystander: with it the scene holds two objects before the import and must hold two
        // after it, so the new model took the old one's place and was not added beside it.
        scene()->addObject3D(octahedron({5, 0, 0}, 1), "lowerArch", false, false);

        EXPECT_TRUE(window->reImportModel(modelFile(c.file)));
        // Looked up again by name, as the old pointer need not outlive the import.
        Object3D* fresh = scene()->getObject3D("upperArch");
        ASSERT_NE(fresh, nullptr);
        // The scene began with an octahedron and the file holds a tetrahedron, so the vertex count
        // tells which of the two is there now.
        EXPECT_EQ(fresh->mesh->vertices.size(), tetraVertices());
        EXPECT_TRUE(fresh->mesh->colors.empty());
        EXPECT_EQ(fresh->isVisible(), c.visible);
        EXPECT_EQ(scene()->getObjects3D(false).size(), 2);
        EXPECT_TRUE(window->isModified());
        QFile::remove(file(c.file));
    }
    EXPECT_TRUE(boxes.seen.isEmpty());
}

// Both objects start as the same octahedron. Only "upperArch" is re-imported, so any change in
// "upper_refined" is the window's own rebuilding of it.
TEST_F(ReImport, RebuildsTheRefinedUpperModelBesideIt) {
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "upper_refined", false, false);
    ASSERT_TRUE(window->reImportModel(modelFile("upperArch.stl")));
    Object3D* refined = scene()->getObject3D("upper_refined");
    ASSERT_NE(refined, nullptr);
    EXPECT_FALSE(refined->persistent);
    EXPECT_LE(refined->mesh->statistic(meshkernel::Mesh::STAT_MEAN, meshkernel::Mesh::STAT_EDGELEN), 0.195f);
    // A tetrahedron has 4 faces. More than that shows that the new model was subdivided for the
    // refined one, not just copied.
    EXPECT_GT(refined->mesh->faces.size(), 4u);
}

// The two refusals come at different points: the first file cannot be read, while the second is a
// good model whose base name "face" belongs to no object in the scene.
TEST_F(ReImport, AnUnreadableFileOrAnUnknownNameChangesNothing) {
    Object3D* old = scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
    const std::size_t vertices = old->mesh->vertices.size();
    QFile broken(file("upperArch.ply"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first line passes as PLY and the second names no known format, so the reader fails with
    // a reason that the box can show.
    broken.write("ply\nformat nonsense\n");
    // Closing writes the buffered bytes out. Without it the import could find an empty file and
    // fail for another reason.
    broken.close();

    EXPECT_FALSE(window->reImportModel(broken.fileName()));
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "ReImport Model");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.seen[0].informative.contains("format")) << "the reader's reason";
    // The same pointer is expected, not merely an object of that name: a failed read must not
    // replace the model with a copy.
    EXPECT_EQ(scene()->getObject3D("upperArch"), old);
    EXPECT_EQ(old->mesh->vertices.size(), vertices);
    EXPECT_FALSE(window->isModified());

    EXPECT_FALSE(window->reImportModel(modelFile("face.stl")));
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_EQ(boxes.seen[1].informative,
              "The selected model dont exist into the document and cannot be re-imported");
    EXPECT_EQ(scene()->getObjects3D(false).size(), 1);
}

// An OBJ goes through the one OBJ import, as the import command reads it: one that begins with its
// material library is read, and one whose face names a vertex beyond any index is refused, the model kept.
TEST_F(ReImport, AnObjIsReadByTheObjImport) {
    const std::string vertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n";
    struct Case {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"a material library first", "mtllib upperArch.mtl\n" + vertices + "f 1 2 3\nf 1 2 4\n", true},
        {"an index beyond any int", vertices + "f 1 2 3\nf 1 2 99999999999\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->resetDocument();
        // The boxes are counted for each round, so those of the round before must go first.
        boxes.seen.clear();
        Object3D* old = scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
        QFile obj(file("upperArch.obj"));
        ASSERT_TRUE(obj.open(QIODevice::WriteOnly));
        obj.write(c.text.data(), qint64(c.text.size()));
        obj.close();
        EXPECT_EQ(window->reImportModel(obj.fileName()), c.read);
        Object3D* now = scene()->getObject3D("upperArch");
        ASSERT_NE(now, nullptr);
        if (c.read) {
            EXPECT_EQ(now->mesh->faces.size(), 2u);
            EXPECT_TRUE(boxes.seen.isEmpty());
        } else {
            EXPECT_EQ(now, old);
            ASSERT_EQ(boxes.seen.size(), 1);
            EXPECT_TRUE(
                boxes.seen[0].informative.contains("line 6: face index 99999999999 does not fit in an int"))
                << boxes.seen[0].informative.toStdString();
        }
    }
}

// Notes the override cursor when the window's title changes (the re-import's last step) and when a
// message box shows.
class CursorWatch : public QObject {
public:
    // Both flags only ever go from false to true, so a later event without the wait cursor cannot
    // hide an earlier one with it.
    bool waitAtTitle = false, waitAtBox = false;
    // Installed on the application, the filter sees the events of every object, and the casts pick
    // out the main window and the message boxes. It passes the base class's answer on, so no event
    // is held back.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QCursor* c = QGuiApplication::overrideCursor();
        const bool wait = c && c->shape() == Qt::WaitCursor;
        if (event->type() == QEvent::WindowTitleChange && qobject_cast<MainWindow*>(watched))
            waitAtTitle = waitAtTitle || wait;
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            waitAtBox = waitAtBox || wait;
        return QObject::eventFilter(watched, event);
    }
};

// The read and the scene's rebuild run under the wait cursor; a failed read's box shows without it, and
// no wait cursor stays behind.
TEST_F(ReImport, RunsUnderTheWaitCursorButNotItsBox) {
    struct Case {
        const char* what;
        bool readable;
    };
    for (const Case& c : {Case{"a readable model", true}, Case{"an unreadable file", false}}) {
        SCOPED_TRACE(c.what);
        window->resetDocument();
        scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
        QString path = modelFile("upperArch.stl");
        if (!c.readable) {
            // The assignment inside the argument also turns path to the broken file, which is what
            // the import below receives. The file is closed, and so written out, when the block
            // ends.
            QFile broken(path = file("upperArch.ply"));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write("ply\nformat nonsense\n");
        }
        CursorWatch watch;
        qApp->installEventFilter(&watch);
        EXPECT_EQ(window->reImportModel(path), c.readable);
        // The watch is a local of the loop body and is taken off the application before anything
        // else runs, so only events of the import count.
        qApp->removeEventFilter(&watch);
        // A failed read leaves the document unchanged, so the title does not change and the flag
        // stays false.
        EXPECT_EQ(watch.waitAtTitle, c.readable);
        EXPECT_FALSE(watch.waitAtBox);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QFile::remove(path);
    }
    // The list is not cleared between the rounds: the one box belongs to the unreadable file, and
    // the readable one showed none.
    EXPECT_EQ(boxes.seen.size(), 1);
}

TEST_F(MainWindowTest, ARejectedOrderUnlockedWithYesMarksTheDocumentChanged) {
    Wizard* wizard = window->getWizard();
    FrolixData rejected;
    rejected.status = 100;
    // The signal below carries no data, so the wizard must hold the new status before it is
    // emitted.
    wizard->onChangeFrolixData(rejected);
    // The answer has to be queued first, because the question is asked and answered while the emit
    // is still running.
    boxes.queue(QMessageBox::Yes);
    emit wizard->notifyFrolixUpdate();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].title, "3DTavro Designer");
    EXPECT_EQ(boxes.seen[0].text, "Frolix notification");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(window->windowTitle().endsWith("*"));
    // Yes takes the rejection back: the status goes from 100 to -1, and that is the change the
    // title marks.
    EXPECT_EQ(wizard->frolixData().status, -1);

    // Any status change is reported, but this one asks nothing: no answer is queued, and the box
    // is plain information with the wizard's status text.
    FrolixData shipped;
    shipped.status = 3;
    wizard->onChangeFrolixData(shipped);
    emit wizard->notifyFrolixUpdate();
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_EQ(boxes.seen[1].informative,
              "The status of this order has been updated!\n\n" + wizard->orderStatusText());
    EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Information);
}

TEST_F(MainWindowTest, ProjectInformationFallsBackToNotDefined) {
    for (const char* name : {"lbDesigner", "lbExpanderModel", "lbProjectStatus"}) {
        // Only the parent and the object name tie these labels to the window. As its children they
        // are deleted with it.
        auto* label = new QLabel(window.get());
        label->setObjectName(name);
    }
    auto* designer = window->findChild<QLabel*>("lbDesigner");
    auto* model = window->findChild<QLabel*>("lbExpanderModel");
    window->showDesigner("A. Designer");
    window->showExpanderModel("");
    EXPECT_EQ(model->text(), "Not defined");
    // Checked after the empty model name, to show that the fallback of one label does not touch
    // the other.
    EXPECT_EQ(designer->text(), "A. Designer");
    window->showDesigner("");
    EXPECT_EQ(designer->text(), "Not defined");
    window->showProjectStatus(true);
    EXPECT_EQ(window->findChild<QLabel*>("lbProjectStatus")->text(), "Completed");
    window->showProjectStatus(false);
    EXPECT_EQ(window->findChild<QLabel*>("lbProjectStatus")->text(), "Incompleted");
}

TEST(ApprovalMail, TextsAreEncodedAndTheRefusalAsksForMotivations) {
    const QUrl approved = approvalMailUrl("lab@tavro.it", "Anna", "smith & co", true);
    ASSERT_TRUE(approved.isValid());
    EXPECT_EQ(approved.scheme(), "mailto");
    EXPECT_EQ(approved.path(), "lab@tavro.it");
    EXPECT_EQ(queryItem(approved, "subject"), "Project smith & co approved");
    EXPECT_EQ(queryItem(approved, "body"),
              "Hi Anna,\n\nI inform you that I approve your project smith & co.\n\nBest Regards");
    // The "&" of the name stays text: two query items only.
    EXPECT_EQ(QUrlQuery(approved).queryItems().size(), 2);
    EXPECT_FALSE(approved.toEncoded().contains(' '));
    EXPECT_FALSE(approved.toEncoded().contains('\n'));

    // The "%20" is part of the project's name. Its percent sign must be encoded itself, or the
    // name would come back as "case one".
    const QUrl refused = approvalMailUrl("lab@tavro.it", "Anna", "case%20one", false);
    EXPECT_EQ(queryItem(refused, "subject"), "Project case%20one changes request");
    EXPECT_EQ(
        queryItem(refused, "body"),
        "Hi Anna,\n\nI inform you that I need changes on your project case%20one.\n\nMotivations\n\n\n\nBest "
        "Regards");
}

TEST(ApprovalMail, OnlyAPlainAddressIsUsed) {
    for (const char* good : {"lab@tavro.it", "first.last+review@mail.example.com"})
        EXPECT_TRUE(isPlainMailAddress(good)) << good;
    // Each of these could change the link's meaning: "?" and "&" begin further fields, a comma
    // adds a recipient, a line break adds a header, and "%40" decodes to a second "@". Others are
    // simply incomplete, such as "lab@" or "lab@tavro".
    for (const char* bad :
         {"", "lab", "lab@", "@tavro.it", "lab@tavro", "lab@tavro.it?cc=x@y.com", "lab@tavro.it&bcc=x@y.com",
          "a b@tavro.it", "lab@tavro.it,other@y.com", "Anna <lab@tavro.it>", "lab%40tavro.it@y.com",
          "lab@tavro.it\r\nBcc: x@y.com", "lab@-tavro.it"}) {
        EXPECT_FALSE(isPlainMailAddress(bad)) << bad;
        // An empty URL is the sign of a refused address, so a caller can test the result without
        // checking the address itself.
        EXPECT_TRUE(approvalMailUrl(bad, "Anna", "case", true).isEmpty()) << bad;
    }
}

TEST_F(MainWindowTest, ApprovalMailGoesToTheDesktopOnlyWithAPlainAddress) {
    // Has to exist before the first mail is sent, or the link would go to the desktop's real mail
    // program.
    MailCatcher mail;
    const QString project = touch(file("smith.case.3dw"));
    window->updateWindowTitle(project, true);
    window->setProjectDesigner("Anna");
    window->setDesignerEmail("lab@tavro.it");
    EXPECT_TRUE(window->sendApprovalMail(false));
    ASSERT_EQ(mail.urls.size(), 1);
    // Only the last suffix is dropped, so "smith.case.3dw" becomes "smith.case". The re-import
    // cuts at the first dot instead.
    EXPECT_EQ(queryItem(mail.urls[0], "subject"), "Project smith.case changes request");
    EXPECT_TRUE(boxes.seen.isEmpty());

    window->setDesignerEmail("lab@tavro.it?bcc=someone@else.com");
    EXPECT_FALSE(window->sendApprovalMail(true));
    // The count is still that of the first mail: the refused address shows a warning and hands
    // nothing to the desktop.
    EXPECT_EQ(mail.urls.size(), 1);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
}

TEST_F(MainWindowTest, AnnotationEditingLocksMenusAndGivesBackThePanelPage) {
    Ui_MainWindow* ui = window->getUi();
    auto* bar = window->findChild<QMenuBar*>();
    ui->frameNavigation->show();
    // Page 3 is the one to be remembered when editing begins.
    ui->stackedWidgetCommandUI->setCurrentIndex(3);

    window->setAnnotationsEditMode(true);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(ui->wizardframe->isEnabled());
    // isHidden() tells whether the frame itself was hidden, whatever the state of its parents, so
    // the check does not depend on the window being on screen.
    EXPECT_TRUE(ui->frameNavigation->isHidden());
    // The hidden frame keeps its place in the layout, so the widgets around it do not move when
    // editing begins or ends.
    EXPECT_TRUE(ui->frameNavigation->sizePolicy().retainSizeWhenHidden());

    // Another page is chosen during the editing, so finding page 3 at the end proves that it was
    // put back and not merely left alone.
    ui->stackedWidgetCommandUI->setCurrentIndex(2);
    window->setAnnotationsEditMode(false);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(ui->wizardframe->isEnabled());
    EXPECT_FALSE(ui->frameNavigation->isHidden());
    EXPECT_FALSE(ui->frameNavigation->sizePolicy().retainSizeWhenHidden());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 3);
}

#include "test_mainwindow_menus.moc"
