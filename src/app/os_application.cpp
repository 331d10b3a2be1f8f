/*
 * Starts the application, owns its long-lived objects and offers the file dialogs and message
 * boxes that the window's code uses. The constructor works in a fixed order: names, resources,
 * fonts, log, splash, translators, preferences and main window, each resting on those before it;
 * startApp then runs from the event loop to show the window and open the start document. Requests
 * to open a file, from the command line, the desktop or a local command, all end in open_file,
 * which passes them on or holds them until the window can take them. The free functions at the end
 * do path, font, style and copy work without touching the application's members.
 */
#include "app/os_application.h"

#include <easylogging++.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "documents/readerkind.h"
#include "ordering/webserviceclient.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"

// The library is static: its resources are registered by hand, once.
static void initApplicationResources() {
    // A static local runs its initialiser once, however often the function is called. The function
    // stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool registered = [] {
        Q_INIT_RESOURCE(application);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Lines of 78 characters that frame a session in the log: "=" at its outer ends, "-" next to the
// start and end messages.
const std::string kEqualsRule(78, '=');
const std::string kHyphenRule(78, '-');

constexpr std::array kFontFiles{"Poppins-Regular.ttf", "Poppins-Thin.ttf", "Poppins-Bold.ttf",
                                "Poppins-ExtraLight.ttf", "Poppins-SemiBold.ttf"};

// showSplash draws from the size of this list, so a picture is added by adding its name. Each name
// must exist in the resources; otherwise the splash is an empty picture.
constexpr std::array kSplashImages{"SplashA2.png", "SplashB2.png", "SplashC2.png", "SplashD2.png",
                                   "SplashE2.png", "SplashF2.png", "SplashG2.png", "SplashH2.png",
                                   "SplashI2.png", "SplashL2.png", "SplashM2.png", "SplashN2.png",
                                   "SplashO2.png", "SplashQ2.png", "SplashR2.png", "SplashS2.png"};

// The location contains the organisation and application names, so it is right only after the
// constructor has set them.
QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString operationsLogPath() {
    return userDataFolder() + QStringLiteral("/operations.log");
}

// Sends the default logger to the operations log. The folder must exist before this call, which is
// why the constructor creates it first.
void configureOperationsLog() {
    el::Configurations configuration;
    configuration.setToDefault();
    configuration.set(el::Level::Info, el::ConfigurationType::Format, "%datetime %level %msg");
    configuration.set(el::Level::Global, el::ConfigurationType::Filename,
                      operationsLogPath().toLocal8Bit().toStdString());
    configuration.set(el::Level::Global, el::ConfigurationType::MaxLogFileSize, "2097152");
    el::Loggers::reconfigureLogger("default", configuration);
}

void installStyleSheet(QApplication* application) {
    QFile file(QStringLiteral(":/styles/Resources/styles/tavro.qss"));
    // Without the style resource the application simply keeps the platform's look.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    application->setStyleSheet(QString::fromUtf8(file.readAll()));
}

QSplashScreen* showSplash() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<double> draw(0.0, double(kSplashImages.size()));
    // The draw lies from 0 up to the number of pictures and is cut to a whole index: 3.7 gives
    // picture 3. The minimum guards the upper end, where rounding could otherwise yield an index
    // one past the last.
    const size_t index = std::min(size_t(draw(generator)), kSplashImages.size() - 1);
    QPixmap picture(QStringLiteral(":/Images/Resources/Images/%1").arg(kSplashImages[index]));

    if (!picture.isNull()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int factor = splashScaleFactor(screen ? screen->logicalDotsPerInch() : 96.0);
        // Enlarged before the text is drawn, so the letters are rendered at the final size and not
        // stretched with the picture. A whole factor repeats pixels evenly.
        picture = picture.scaled(picture.width() * factor, picture.height() * factor, Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation);
        QPainter painter(&picture);
        const QFont font(QStringLiteral("Poppins"), 10);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QFontMetrics metrics(font);
        const std::array<std::pair<QString, float>, 3> lines{{
            {QStringLiteral("Version %1 - %2").arg(QStringLiteral("3.0.50"), buildArchitecture()), 0.83f},
            {QStringLiteral("Build Date %1").arg(QStringLiteral("2026-05-14")), 0.89f},
            {QStringLiteral("Copyright Tavro. All rights reserved."), 0.95f},
        }};
        const float width = float(picture.width());
        const float height = float(picture.height());
        for (const auto& [text, f] : lines) {
            const QSize size = metrics.size(Qt::TextSingleLine, text);
            // Centres the line on a point 28.98 % across the picture: with a width of 1000 and a
            // text 200 wide it starts at 189. Positions are fractions, so they hold for every
            // scale factor.
            const int x = int(width * 0.2898f - float(size.width()) * 0.5f);
            const int y = int(height * f - float(size.height()) * 0.5f);
            painter.drawText(QPoint(x, y), text);
        }
    }
    auto* splash = new QSplashScreen(picture);
    splash->show();
    return splash;
}

// Copies a folder with everything below it, hidden and system entries included, and stops at the
// first failure. What was copied by then stays, so the caller has to remove it.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        // The part below the source folder is kept: "/u/fonts/a/b.ttf" copied from "/u/fonts" to
        // "/c/fonts.new" becomes "/c/fonts.new/a/b.ttf". QFile::copy does not overwrite, so the
        // target should start out empty.
        const QString copy = to + QLatin1Char('/') + source.relativeFilePath(path);
        const bool done = it.fileInfo().isDir() ? QDir().mkpath(copy) : QFile::copy(path, copy);
        if (!done) return false;
    }
    return true;
}

bool confirmReplace(QWidget* parent, const QString& path) {
    QMessageBox box(parent);
    box.setStyleSheet(OS_application::messageBoxStyleSheet());
    box.setWindowTitle(QStringLiteral("3DTavro Viewer"));
    box.setIcon(QMessageBox::Warning);
    box.setText(
        OS_application::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // "No" is the default, so pressing Enter without reading does not replace a file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool darkColourScheme() {
    // Without a GUI application there is no scheme to ask for, and the light one is used.
    if (!qGuiApp) return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
#else
    // Qt before 6.5 does not report the scheme: a palette with light text on a dark window is one.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
#endif
}

// Runs a modal file dialog; the first selected file or empty, and the selected name filter.
QString runFileDialog(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                      bool save, bool nonNative, QString* selectedFilter) {
    QFileDialog dialog(parent, title);
    const QFileInfo place(path);
    // A folder is opened as it is. Any other path is split: its folder is opened and its name is
    // preselected, which is how a caller can pass a document's path as the starting place.
    if (place.isDir()) {
        dialog.setDirectory(place.absoluteFilePath());
    } else {
        dialog.setDirectory(place.absolutePath());
        dialog.selectFile(place.fileName());
    }
    dialog.setNameFilter(filter);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The style sheet can only work on Qt's own dialog, so it is set just for that case.
    if (nonNative) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setStyleSheet(fileDialogStyleSheet());
    } else {
        dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    }
    // Cancelling gives an empty path and leaves selectedFilter as the caller set it.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return files.first();
}

}  // namespace

// The order matters throughout: a step moved up may run without a name, folder, font or
// translation that it needs. The mark() calls between the steps name the stage just finished.
OS_application::OS_application(int& argc, char** argv) : QApplication(argc, argv) {
    mark("application");
    // Set first, because the standard folders and the settings store are found through these
    // names.
    setOrganizationName(QStringLiteral("Tavro"));
    setOrganizationDomain(QStringLiteral("Tavro"));
    setApplicationName(QStringLiteral("3DTavroViewer"));
    initApplicationResources();
    installStyleSheet(this);
    mark("resources and style");

    const QString userFonts = userDataFolder() + QStringLiteral("/fonts");
    // The log is not open yet while the fonts are moved, so a problem is kept here and written
    // once the session has started.
    QString fontNote;
    const QString fontFolder = adoptUserFonts(
        userFonts, QDir(commonDataFolder() + QStringLiteral("/fonts")).absolutePath(), &fontNote);
    QDir().mkpath(userDataFolder());
    configureOperationsLog();

    LOG(INFO) << kEqualsRule;
    LOG(INFO) << "3DTavroViewer session started.";
    LOG(INFO) << kHyphenRule;
    if (!fontNote.isEmpty()) LOG(WARNING) << fontNote.toStdString();

    // adoptUserFonts returns the very string it was given when the common folder could not be
    // replaced, so comparing the two tells where to load from.
    const bool fromUserFolder = fontFolder == userFonts;
    for (const char* name : kFontFiles) {
        const QString file = QString::fromLatin1(name);
        QFontDatabase::addApplicationFont(fromUserFolder
                                              ? QDir(fontFolder).filePath(file)
                                              : programDataFilePath(QStringLiteral("fonts"), file));
    }

    mark("fonts and log");
    splash = showSplash();
    mark("splash");

    // Read straight from the settings store, as the Preferences object is created further down.
    // Value 1 loads the Italian texts; any other value keeps the texts of the source. The
    // translators must be in place before the main window is built, since its menus are translated
    // at that moment.
    if (languageSetting() == 1) {
        appTranslator = new QTranslator(this);
        if (appTranslator->load(QStringLiteral("designer_it_IT"),
                                QStringLiteral(":/translations/translations")))
            installTranslator(appTranslator);
        qtTranslator = new QTranslator(this);
        if (qtTranslator->load(QStringLiteral("qt_it_IT"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(qtTranslator);
    }

    preferences = new Preferences(this);
    // Makes the object available to code that does not get it as an argument; the destructor takes
    // it back before deleting it.
    setAppPreferences(preferences);
    LOG(INFO) << "System settings completed";
    mark("translators and preferences");

    const QStringList args = arguments();
    // An option such as "-opengl3" is no file the user asked for.
    if (args.size() == 2 && !args.at(1).startsWith(QLatin1Char('-'))) {
        // Kept even if no such file exists, so that startApp can tell the user why nothing was
        // opened; startDocumentPath is empty in that case. With two or more arguments none is
        // taken.
        startArgument = args.at(1);
        startDocumentPath = existingFilePath(startArgument);
    }

    mainWindow = new MainWindow(preferences);
    mainWindow->setFont(QApplication::font());
    mainWindow->setFocus(Qt::OtherFocusReason);
    mark("main window");

    // Runs when the event loop starts, after this constructor has returned.
    QTimer::singleShot(0, this, &OS_application::startApp);
}

// Takes things down in reverse dependency: the main window was given the preferences and so goes
// before them, and the shared pointer to them is cleared before the object is deleted. Deleting a
// translator early also detaches it from its parent, so it is not deleted twice.
OS_application::~OS_application() {
    webServiceClient.reset();
    delete splash;
    splash = nullptr;
    delete mainWindow;
    mainWindow = nullptr;
    setAppPreferences(nullptr);
    delete preferences;
    preferences = nullptr;
    delete appTranslator;
    appTranslator = nullptr;
    delete qtTranslator;
    qtTranslator = nullptr;

    LOG(INFO) << kHyphenRule;
    LOG(INFO) << "3DTavroViewer session concluded.";
    LOG(INFO) << kEqualsRule;
}

// The desktop's request to open a file arrives as an event, as on macOS. It is reported as handled
// even if the path is no existing file and nothing is opened.
bool OS_application::event(QEvent* event) {
    if (event->type() != QEvent::FileOpen) return QApplication::event(event);
    openExisting(existingFilePath(static_cast<QFileOpenEvent*>(event)->file()));
    return true;
}

// The second half of the start, with the event loop running: window, splash, then the start
// document or the reason why it cannot be opened.
void OS_application::startApp() {
    mainWindow->setupUpdateCheck(false);

    // Without a stored geometry, as on a first start, the window is maximised. It gets the
    // screen's size first, as the size for its normal state.
    const QByteArray geometry = preferences->getGeometry();
    if (!geometry.isEmpty()) {
        mainWindow->restoreGeometry(geometry);
        mainWindow->restoreState(preferences->getState(), 0);
        mainWindow->show();
    } else {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow->resize(screen->geometry().size());
        mainWindow->showMaximized();
    }

    mark("window shown");
    // First, so that no box of the start document can hide behind the splash.
    if (splash) splash->finish(mainWindow);
    const QString problem = startFileProblem(startArgument);
    if (!problem.isEmpty()) {
        LOG(WARNING) << "Start document not opened: " << problem.toStdString();
        // Once the window is up and the loop turns: startApp itself returns at once.
        QTimer::singleShot(0, mainWindow,
                           [this, problem] { warn(tr("The document cannot be opened."), problem); });
    } else if (!startDocumentPath.isEmpty()) {
        open_file(startDocumentPath);
    }
    connect(this, &QGuiApplication::lastWindowClosed, this, &QCoreApplication::quit);
    mark("started");
}

// A path is not lost when it comes too early: before the window exists it becomes the start
// document, and during an update check it waits in the window. Each place holds a single path, so
// a later request replaces an earlier one.
void OS_application::open_file(const QString& filename) {
    if (!mainWindow) {
        startDocumentPath = filename;
    } else if (mainWindow->updateCheckRunning) {
        mainWindow->pendingDocument = filename;
    } else {
        mainWindow->openDocument(filename);
    }
}

void OS_application::wakeup_window() {
    if (!mainWindow) return;
    // Removes only the minimised bit: a window that was maximised before it was minimised comes
    // back maximised.
    mainWindow->setWindowState((mainWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    mainWindow->raise();
    mainWindow->activateWindow();
}

// Code 1 opens the file named by the content and code 0 only brings the window forward; other
// codes are ignored. A path that is no existing file has no effect at all, not even on the window.
void OS_application::command(int code, const QString& content) {
    if (code == 1) {
        openExisting(existingFilePath(content));
    } else if (code == 0) {
        wakeup_window();
    }
}

// A request for a checked path from outside (the desktop, a local command): the window comes forward.
void OS_application::openExisting(const QString& path) {
    if (path.isEmpty()) return;
    wakeup_window();
    open_file(path);
}

// Creates the client at the first request, so the service addresses are read from the preferences
// at that moment and not again while the client exists. The application keeps ownership; callers
// must not delete the pointer.
WebServiceClient* OS_application::getWebServiceClient() {
    if (!webServiceClient) {
        WebServiceClient::Configuration config;
        if (preferences) {
            config.baseAddress = preferences->getOrderServiceAddress();
            config.probeHost = preferences->getOrderProbeHost();
            config.probePage = preferences->getOrderProbePage();
        }
        webServiceClient = std::make_unique<WebServiceClient>(config);
    }
    return webServiceClient.get();
}

// Returns the chosen path, or an empty one if the user cancels or declines a replacement. Only the
// non-native dialog needs the suffix step; the path from the native one is returned unchanged.
QString OS_application::saveFileDialog(QWidget* parent, const QString& title, const QString& path,
                                       const QString& filter) {
    const bool nonNative = preferences && preferences->getNonNativeFileDialog();
    QString selectedFilter;
    const QString chosen = runFileDialog(parent, title, path, filter, true, nonNative, &selectedFilter);
    if (chosen.isEmpty() || !nonNative) return chosen;
    // The dialog confirmed replacing the name the user typed, not the longer one made here.
    const QString withSuffix = suffixForFilter(chosen, selectedFilter);
    // With "report" typed and "(*.txt)" selected the path becomes "report.txt", a file the dialog
    // never asked about. If it exists, the user is asked here.
    if (withSuffix != chosen && QFileInfo::exists(withSuffix) && !confirmReplace(parent, withSuffix))
        return {};
    return withSuffix;
}

QString OS_application::openFileDialog(QWidget* parent, const QString& title, const QString& path,
                                       const QString& filter) {
    const bool nonNative = preferences && preferences->getNonNativeFileDialog();
    return runFileDialog(parent, title, path, filter, false, nonNative, nullptr);
}

QString OS_application::messageBoxStyleSheet() {
    return QStringLiteral(
        "QMessageBox { font: 10pt \"Poppins\"; background-color: rgb(0, 100, 172); }\n"
        "QMessageBox QLabel{ color: white; } QMessageBox QLabel#qt_msgbox_label { font: 13pt bold; color: "
        "white; }\n"
        "QPushButton { min-height: 1.2em; min-width:4em; border-radius: 4px; color: rgb(30, 30, 30); "
        "background-color: rgb(235, 235, 235); }\n"
        "QPushButton:hover { background-color: white; font: bold; color: rgb(19, 153, 199); }\n"
        "QPushButton:pressed, QPushButton:checked { color: black; }\n");
}

// Copies the running log to a place the user picks. A failure is logged and shown with the reason
// from copyReplacing.
void OS_application::saveOperationsLog() {
    const QString target = saveFileDialog(nullptr, tr("Save operations log"),
                                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                          QStringLiteral("(*.txt)"));
    if (target.isEmpty()) return;
    // Brings lines still in the buffer into the file, so the copy includes the latest ones.
    el::Loggers::getLogger("default")->flush();
    QString error;
    if (copyReplacing(operationsLogPath(), target, &error)) return;

    LOG(ERROR) << "The operations log could not be saved to " << target.toStdString() << ": "
               << error.toStdString();
    warn(tr("The operations log could not be saved."), error);
}

void OS_application::warn(const QString& text, const QString& informative) {
    QMessageBox box(mainWindow);
    box.setStyleSheet(messageBoxStyleSheet());
    box.setWindowTitle(QStringLiteral("3DTavro Viewer"));
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setInformativeText(informative);
    box.exec();
}

// Returns the reason why a start argument cannot be opened, or an empty text if there is none. No
// argument at all is no problem. The tests go from general to specific, so a folder is called a
// folder and not a wrong file type.
QString startFileProblem(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("OS_application", "The file \"%1\" does not exist.").arg(path);
    if (info.isDir())
        return QCoreApplication::translate("OS_application", "\"%1\" is a folder, not a project file.")
            .arg(path);
    if (!isProjectPath(path))
        return QCoreApplication::translate("OS_application",
                                           "\"%1\" is not a project file: only project files (*.3dw) are "
                                           "opened.")
            .arg(path);
    return {};
}

// The stored choice wins, even if it is 0 on an Italian system; the system's language counts only
// until a choice is stored. The store is found by the names set at the top of the constructor.
int languageSetting() {
    const QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
    if (store.contains("Preferences/Language")) return store.value("Preferences/Language").toInt();
    return QLocale::system().language() == QLocale::Italian ? 1 : 0;
}

// Returns the path unchanged if it names an existing file, and an empty string for a missing file,
// a folder or an empty path. The type of the file is not tested here.
QString existingFilePath(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir() ? path : QString();
}

// The first location is the user's own and the second is the first shared one. For a list of A, B
// and C the result is B; if A stands alone it is used, and an empty list gives an empty path.
QString commonDataFolder() {
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation);
    if (locations.isEmpty()) return {};
    return QDir::fromNativeSeparators(locations.size() >= 2 ? locations.at(1) : locations.last());
}

QString programDataFilePath(const QString& folder, const QString& fileName) {
    return QDir(commonDataFolder() + QLatin1Char('/') + folder).absolutePath() + QLatin1Char('/') + fileName;
}

QString fileDialogStyleSheet() {
    return fileDialogStyleSheet(darkColourScheme());
}

// Fills one style template with the 17 colours of the dark or the light table. The position in the
// table is the link to the template: entry 0 goes to %1 and entry 16 to %17, so both tables must
// keep the same order and length.
QString fileDialogStyleSheet(bool dark) {
    using Table = std::array<const char*, 17>;
    // %9 is the grid-line clause; the light table has no grid colour.
    static const Table darkTable{"#2b2b2b", "#eff0f1", "#323232", "#555555", "#3daee9", "#ffffff",
                                 "#232629", "#444444", "#31363b", "#666666", "#2b2b2b", "#444444",
                                 "#454545", "#505050", "#eff0f1", "#ffffff", "#505050"};
    static const Table lightTable{"#f5f5f5", "#222222", "#ffffff", "#cccccc", "#0078d7", "#ffffff",
                                  "#ffffff", "#dcdcdc", "",        "#999999", "#f0f0f0", "#dcdcdc",
                                  "#e1e1e1", "#d0d0d0", "#333333", "#707070", "#707070"};
    static const QString sheet = QStringLiteral(
        "QFileDialog { font: 10pt \"Poppins\"; background-color: %1; color: %2; }\n"
        "QFileDialog QLabel { color: %2; }\n"
        "QFileDialog QLineEdit { background-color: %3; border: 1px solid %4; border-radius: 3px; padding: "
        "4px; "
        "color: %15; }\n"
        "QFileDialog QComboBox { background-color: %3; border: 1px solid %4; border-radius: 3px; padding: "
        "4px; "
        "color: %15; }\n"
        "QFileDialog QComboBox QLineEdit { background-color: %3; border: none; padding: 0px; }\n"
        "QFileDialog QComboBox::drop-down { border: none; background-color: transparent; width: 20px; }\n"
        "QFileDialog QComboBox::down-arrow { width: 12px; height: 12px; }\n"
        "QFileDialog QComboBox QAbstractItemView { background-color: %3; border: 1px solid %4; "
        "selection-background-color: %5; selection-color: %6; color: %15; }\n"
        "QFileDialog QTreeView, QFileDialog QListView { background-color: %7; border: 1px solid %8; color: "
        "%15;%9 }\n"
        "QFileDialog QTreeView::item:selected, QFileDialog QListView::item:selected { background-color: %5; "
        "color: %6; }\n"
        "QFileDialog QTreeView::item:disabled, QFileDialog QListView::item:disabled { color: %10; "
        "background-color: transparent; }\n"
        "QFileDialog QAbstractItemView#sidebar { background-color: %11; border: none; border-right: 1px "
        "solid "
        "%12; }\n"
        "QFileDialog QPushButton { background-color: %13; color: %2; border: 1px solid %4; border-radius: "
        "4px; "
        "padding: 6px 15px; min-width: 70px; }\n"
        "QFileDialog QScrollBar::handle:vertical, QFileDialog QScrollBar::handle:horizontal { "
        "background-color: %16; }\n"
        "QFileDialog QHeaderView::section { background-color: %17; height: 18px; padding-top: 6px; "
        "padding-bottom: 2px; padding-right: 4px; padding-left: 4px; }\n"
        "QFileDialog QHeaderView { background-color: %17; }\n"
        "QFileDialog QSlider::groove:horizontal, QFileDialog QSlider::groove:vertical { background-color: "
        "red; "
        "}\n"
        "QFileDialog QPushButton:hover { background-color: %14; }\n"
        "QFileDialog QPushButton:pressed { background-color: %5; }\n");

    const Table& table = dark ? darkTable : lightTable;
    QString result = sheet;
    for (size_t i = 0; i < table.size(); ++i) {
        QString value = QString::fromLatin1(table[i]);
        // Index 8 belongs to %9. The dark entry becomes " gridline-color: #31363b;", while the
        // empty light entry removes the placeholder and leaves the rule without that clause.
        if (i == 8 && !value.isEmpty()) value = QStringLiteral(" gridline-color: %1;").arg(value);
        // Each arg() call replaces the lowest number still present, so the loop meets %1, %2 and
        // so on in turn. This works only while the template uses every number up to 17 and no
        // value contains a "%"; a gap would shift all later colours.
        result = result.arg(value);
    }
    return result;
}

// The policy is a copy, so it has to be set again after the change; the widget's other size
// settings are kept.
void setRetainSizeWhenHidden(QWidget* widget) {
    if (!widget) return;
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

void clearRetainSizeWhenHidden(QWidget* widget) {
    if (!widget) return;
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    widget->setSizePolicy(policy);
}

// Moves the user's font folder to the common place and returns the folder to load from. On each
// failure the fonts stay usable: the user's folder is returned, and note gets the reason if the
// caller wants it.
QString adoptUserFonts(const QString& userFonts, const QString& commonFonts, QString* note) {
    // The usual case: nothing to adopt. After a successful move the user's folder is removed, so
    // the next start also ends here.
    if (!QFileInfo(userFonts).isDir()) return commonFonts;
    // The replacement is complete beside the common folder before anything of the old one goes.
    const QString incoming = commonFonts + QStringLiteral(".new");
    const QString outgoing = commonFonts + QStringLiteral(".old");
    // Remains of an interrupted run would stop the copy, which does not overwrite, and the rename,
    // which needs a free name.
    QDir(incoming).removeRecursively();
    QDir(outgoing).removeRecursively();
    // The common way out on failure: removes the unfinished copy, notes the reason and names the
    // user's folder as the one to use.
    auto keepUserFolder = [&](const QString& why) {
        QDir(incoming).removeRecursively();
        if (note)
            *note = QStringLiteral("Fonts are used from %1: they could not replace %2 (%3)")
                        .arg(QDir::toNativeSeparators(userFonts), QDir::toNativeSeparators(commonFonts), why);
        return userFonts;
    };
    if (!copyFolder(userFonts, incoming)) return keepUserFolder(QStringLiteral("copy failed"));
    const bool hadCommon = QFileInfo::exists(commonFonts);
    if (hadCommon && !QDir().rename(commonFonts, outgoing))
        return keepUserFolder(QStringLiteral("the old folder could not be moved aside"));
    if (!QDir().rename(incoming, commonFonts)) {
        // The old folder had already been moved aside, so it is put back before giving up.
        if (hadCommon) QDir().rename(outgoing, commonFonts);
        return keepUserFolder(QStringLiteral("the new folder could not be put in place"));
    }
    // Only now, with the new folder in place, are the old one and the user's copy deleted.
    QDir(outgoing).removeRecursively();
    QDir(userFonts).removeRecursively();
    return commonFonts;
}

// Appends the first extension of the filter if the path does not already end in it, whatever the
// case: for "(*.txt)", "a" becomes "a.txt", "a.b" becomes "a.b.txt" and "a.TXT" stays. A filter
// such as "(*.*)" names no extension and changes nothing.
QString suffixForFilter(const QString& path, const QString& selectedFilter) {
    static const QRegularExpression extensionPattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = extensionPattern.match(selectedFilter);
    if (!match.hasMatch()) return path;
    const QString extension = match.captured(1);
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0) return path;
    return path + QLatin1Char('.') + extension;
}

// Whole steps only, and never below 1: 96 and 144 dpi give 1, 192 dpi gives 2.
int splashScaleFactor(qreal logicalDpi) {
    return logicalDpi > 96.0 ? int(logicalDpi / 96.0) : 1;
}

// Copies source over target so that the target is either fully replaced or left as it was. Returns
// false with the reason in error, which may be null.
bool copyReplacing(const QString& source, const QString& target, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("%1: %2").arg(source, in.errorString()));
    // Copying a file onto itself would swap the open original out from under its writer.
    const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
    if (!canonicalTarget.isEmpty() && canonicalTarget == QFileInfo(source).canonicalFilePath()) return true;
    // The data goes to a temporary file that takes the target's name only in commit(). Each return
    // before that drops it and keeps the existing target.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return fail(QStringLiteral("%1: %2").arg(target, out.errorString()));
    while (!in.atEnd()) {
        // Read in pieces of 65536 bytes, so the size of the source does not decide how much memory
        // is needed.
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(QStringLiteral("%1: %2").arg(source, in.errorString()));
        // A short write and the error value -1 both differ from the size of the piece, so one test
        // covers the two.
        if (out.write(chunk) != chunk.size())
            return fail(QStringLiteral("%1: %2").arg(target, out.errorString()));
    }
    if (!out.commit()) return fail(QStringLiteral("%1: %2").arg(target, out.errorString()));
    return true;
}
