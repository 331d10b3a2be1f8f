// The program's QApplication and the place where every part finds the settings store and the main window.
//
// The constructor runs the start-up: names ("Tavro", "3DTavroViewer"), the global style sheet, the
// per-user fonts, the operations log ("operations.log" in the per-user local data folder, 2 MiB cap) with
// its start banner, the "Poppins" fonts, the splash screen, the Italian translators (languageSetting() 1),
// Preferences, the document named by a single command-line argument, and MainWindow; it then queues
// startApp, which restores or maximises the window, closes the splash and opens the start document, or
// says in a box why the one argument given cannot be opened (missing, a folder, not a project). The
// destructor deletes what the constructor made and writes the closing banner.
//
// Document requests (open_file, command code 1, desktop file-open events) go to the main window's
// openDocument, to its pendingDocument while its update check runs, or, before the window exists, to the
// start document that startApp opens.
//
// startupMarks() names the end of each start-up stage with its time, for the start-up benchmark.
//
// Reach it with qobject_cast<OS_application*>(QCoreApplication::instance()). GUI thread only.
#pragma once

#include <QApplication>
#include <QString>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

class MainWindow;
class WebServiceClient;
class Preferences;
class QSplashScreen;
class QTranslator;
class QWidget;

class OS_application : public QApplication {
    Q_OBJECT

public:
    OS_application(int& argc, char** argv);
    ~OS_application() override;

    bool event(QEvent* event) override;

    Preferences* getPreferences() const { return preferences; }
    MainWindow* getMainWindow() const { return mainWindow; }
    // The application's one client of the ordering service, made on first use with the service settings
    // of Preferences.
    WebServiceClient* getWebServiceClient();

    // Modal file dialogs; the chosen path, or empty when cancelled. With the non-native dialog the save
    // dialog appends the selected filter's extension unless the name already ends in it (any case), and
    // asks before that longer name replaces an existing file.
    QString saveFileDialog(QWidget* parent, const QString& title, const QString& path, const QString& filter);
    QString openFileDialog(QWidget* parent, const QString& title, const QString& path, const QString& filter);

    static QString messageBoxStyleSheet();

    using StartupMark = std::pair<const char*, std::chrono::steady_clock::time_point>;
    const std::vector<StartupMark>& startupMarks() const { return marks; }

    // Copies the operations log to a file the user chooses; a replaced file is swapped in only once the
    // copy is complete, and a failure is shown to the user.
    void saveOperationsLog();

public slots:
    void startApp();
    void open_file(const QString& filename);
    void wakeup_window();
    void command(int code, const QString& content);

private:
    void openExisting(const QString& path);
    // A warning box with the program's style sheet over the main window.
    void warn(const QString& text, const QString& informative);

    QSplashScreen* splash = nullptr;
    MainWindow* mainWindow = nullptr;
    Preferences* preferences = nullptr;
    QString startDocumentPath;
    // The single command-line argument that is not an option, as given (reported when it cannot be opened).
    QString startArgument;
    QTranslator* appTranslator = nullptr;
    QTranslator* qtTranslator = nullptr;
    std::vector<StartupMark> marks;
    std::unique_ptr<WebServiceClient> webServiceClient;
    void mark(const char* stage) { marks.emplace_back(stage, std::chrono::steady_clock::now()); }
};

// 1 Italian, 0 English: "Preferences/Language" as stored, else 1 when the system language is Italian.
int languageSetting();
// The path when it names an existing file that is not a folder; otherwise empty.
QString existingFilePath(const QString& path);
// Why the file given at start cannot be opened, in the user's words (missing, a folder, not a project);
// empty for an empty path or a project file.
QString startFileProblem(const QString& path);
// The machine-wide folder of the application (organisation domain / application name): the second of
// Qt's application configuration locations, or the last when there are fewer.
QString commonDataFolder();
// fileName in the sub-folder `folder` of commonDataFolder().
QString programDataFilePath(const QString& folder, const QString& fileName);
// The style sheet of the non-native file dialogs: the dark table under a dark colour scheme, else light.
QString fileDialogStyleSheet();
QString fileDialogStyleSheet(bool dark);
void setRetainSizeWhenHidden(QWidget* widget);
void clearRetainSizeWhenHidden(QWidget* widget);

// The helpers of the start-up and the dialogs, on their own so that each can be checked.
//
//   adoptUserFonts(user, common)      a per-user fonts folder replaces the common one: copied beside it,
//                                     swapped in, then removed. Returns the folder to register the fonts
//                                     from: `common`, or `user` (left untouched) when the swap could not be
//                                     completed, so that no font file is ever lost; `note` then says why.
//   suffixForFilter(path, filter)     the save dialog's rule: "name.ext" for a filter holding "*.ext",
//                                     unless the name's suffix already equals ext ignoring case.
//   splashScaleFactor(dpi)            1 up to 96 logical dpi, else dpi / 96 truncated.
//   copyReplacing(source, target, e)  copies through a temporary file renamed over the target, so that a
//                                     failure keeps the previous target; false with the reason in e.
QString adoptUserFonts(const QString& userFonts, const QString& commonFonts, QString* note);
QString suffixForFilter(const QString& path, const QString& selectedFilter);
int splashScaleFactor(qreal logicalDpi);
bool copyReplacing(const QString& source, const QString& target, QString* error);
