// The update check and the installer download against a loopback https server made per run: its own
// certificate, keys, feeds, redirects and installers. Message boxes, the desktop handler and quitting are
// observed through their seams; every wait is bounded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "dialogs/update/downloader.h"
#include "dialogs/update/updater.h"
#include "update_signing.h"

namespace {

// Runs an event loop for the given time instead of sleeping: the network client lives on this
// thread, and its sockets, timers and signals need the loop to make progress.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition first, then about every 10 ms, and once more after the time is up, so a
// condition that comes true during the last pause still counts. A condition already true costs no
// wait. The limit can be overrun by the length of one pause.
bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        pause(10);
    return done();
}

// A message box's text as the box shows it: rich text, whose links the box opens.
QString shownText(const QString& rich) {
    QTextDocument document;
    document.setHtml(rich);
    return document.toPlainText();
}

// Parses the text as the box would and looks for an anchor in the fragments of each block. Escaped
// markup parses to ordinary characters, so it yields no anchor even though it reads like a link.
bool holdsLink(const QString& rich) {
    QTextDocument document;
    document.setHtml(rich);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) return true;
    return false;
}

// Takes the place of the desktop for opened addresses. The handler is called by its slot name, so
// the class needs the meta-object that the moc include at the end provides, and the name "open"
// must match the one given at registration.
class Opened : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The texts are copied out of the box, which need not live on once it is answered.
struct Prompt {
    QString text;
    QString informative;
    int answer;
};

// One server process: https on one port, plain http on another.
struct LoopbackServer {
    // Holds the certificate, the key, the served files, the routes and the request log. It is
    // deleted with the server, after the destructor has stopped the process that uses it.
    QTemporaryDir root;
    QProcess process;
    int httpsPort = 0;
    int httpPort = 0;

    // Makes a certificate, starts the server and waits for its first output line, which carries
    // the two ports. Gives up with false at the first step that fails; a started process is then
    // ended by the destructor.
    bool start(const QString& tag) {
        const QString cert = root.filePath("cert.pem"), key = root.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                       "1", "-subj", "/CN=" + tag, "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return false;
        process.start("python3", {QStringLiteral(TAVRO_UPDATE_SERVER), root.path(), cert, key});
        if (!process.waitForStarted(10000)) return false;
        // The wait runs the event loop, through which the output of the process arrives.
        if (!waitFor([this] { return process.canReadLine(); }, 15000)) return false;
        // The line holds the https port and then the http port, as in "40001 40002". Text that is
        // not a number turns into 0, which the last check of this method rejects.
        const QList<QByteArray> ports = process.readLine().trimmed().split(' ');
        if (ports.size() != 2) return false;
        httpsPort = ports[0].toInt();
        httpPort = ports[1].toInt();
        return httpsPort > 0 && httpPort > 0;
    }
    ~LoopbackServer() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();  // our own child, by its pid
            // Waits for the end, so that the process object is not destroyed while running and the
            // folder is removed after its user has gone.
            process.waitForFinished(5000);
        }
    }
    QString https(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(httpsPort).arg(path);
    }
    QString http(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(httpPort).arg(path);
    }
    QList<QSslCertificate> certificate() const {
        return QSslCertificate::fromPath(root.filePath("cert.pem"));
    }
    // Opening for writing empties an existing file, so writing a name again replaces its content.
    // Feeds and the route table are changed this way while the server runs.
    void writeFile(const QString& name, const QByteArray& data) const {
        QFile file(root.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(data);
    }
    QString log() const {
        QFile file(root.filePath("requests.log"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
};

// The two servers are shared by the tests of this suite, while the home folder, keys, routes,
// answers and recorded boxes are new for each test. The first route a test sets overwrites the
// table left by the one before, so a test must set the routes it needs.
class UpdateLoopback : public testing::Test {
protected:
    static LoopbackServer* server;
    static LoopbackServer* stranger;  // a certificate nobody trusts
    static QSslConfiguration originalTls;

    static void SetUpTestSuite() {
        // Both objects exist before the first assertion can leave this function, so the teardown
        // deletes valid pointers even when a server did not start.
        server = new LoopbackServer;
        stranger = new LoopbackServer;
        ASSERT_TRUE(server->start("updates")) << "the loopback server did not start";
        ASSERT_TRUE(stranger->start("stranger"));
        originalTls = QSslConfiguration::defaultConfiguration();
        QSslConfiguration tls = originalTls;
        // Only the first server's certificate joins the trusted ones. The second server speaks the
        // same https but stays unknown, which is what the untrusted cases need.
        tls.addCaCertificates(server->certificate());
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    static void TearDownTestSuite() {
        // The default configuration belongs to the whole process, so it is put back for the test
        // suites that follow.
        QSslConfiguration::setDefaultConfiguration(originalTls);
        delete server;
        delete stranger;
    }

    QTemporaryDir home;
    QByteArray oldHome;
    // A new signer for each test; its keys go to the code under test and its signatures into the
    // feeds, so the two always match unless a test makes them differ.
    UpdateSigner signer = UpdateSigner::generate();
    QJsonObject routes;
    QList<Prompt> prompts;
    QList<int> answers;  // given in order; Ok/Yes once they run out
    int quits = 0;
    std::function<void()> onPrompt;  // runs before each answer
    Opened opened;
    QByteArray installer;

    void SetUp() override {
        oldHome = qgetenv("HOME");
        // The downloads folder is worked out from the home folder, so this gives each test an
        // empty one and keeps the user's own files out of reach.
        qputenv("HOME", home.path().toLocal8Bit());
        // Answers boxes without showing them. The box is recorded first, then onPrompt runs, then
        // the answer is chosen; a callback therefore finds the current box already counted, with
        // prompts.size() being 1 during the first.
        updateui::prompt = [this](QMessageBox& box) {
            prompts << Prompt{box.text(), box.informativeText(), 0};
            if (onPrompt) onPrompt();
            // 0 is not the value of a button, so it can mean that no answer was planned; then the
            // box gets Ok, or else Yes, or else Close, depending on the buttons it has.
            int answer = answers.isEmpty() ? 0 : answers.takeFirst();
            if (answer == 0)
                answer = box.standardButtons() & QMessageBox::Ok    ? QMessageBox::Ok
                         : box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes
                                                                    : QMessageBox::Close;
            prompts.last().answer = answer;
            return answer;
        };
        // Counted instead of carried out, since a real quit would end the event loops the test is
        // waiting in.
        updateui::quit = [this] { ++quits; };
        // Installers are opened as file addresses and web pages as https ones, so both schemes are
        // caught here.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        QDesktopServices::setUrlHandler("https", &opened, "open");
        installer = QByteArray(200000, '\0');
        // The bytes vary with their position, such as 0 at 0, 16 at 1 and 131 at 8, so lost or
        // shifted pieces show up in a comparison.
        for (int i = 0; i < installer.size(); ++i)
            installer[i] = char((i * 131) >> 3);
        server->writeFile("good.exe", installer);
        QByteArray tampered = installer;
        // One changed bit and the same size: the length cannot give this file away, only the check
        // of its content.
        tampered[1000] = char(tampered[1000] ^ 1);
        server->writeFile("tampered.exe", tampered);
    }
    // The URL handlers point at a member of this object and the seams hold its address, so all of
    // them are released before it is destroyed.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
        updateui::prompt = [](QMessageBox& box) { return box.exec(); };
        updateui::quit = [] { QCoreApplication::quit(); };
        qputenv("HOME", oldHome);
    }

    QString downloads() const { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }
    // Lists plain files directly in the folder. Subfolders with their content and names beginning
    // with a dot are left out, and a folder that does not exist gives an empty list.
    QStringList leftovers() const { return QDir(downloads()).entryList(QDir::Files); }
    // The checksum is made over the hex digits of the MD5, while the Ed25519 signature below
    // covers the raw SHA-256 bytes; the two forms must not be swapped.
    QString md5() const {
        return signer.checksum(QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex());
    }
    QString ed() const {
        return signer.sign(QCryptographicHash::hash(installer, QCryptographicHash::Sha256));
    }
    // Binds version, size and SHA-256 together. All three signature helpers read the installer
    // when called, so a test that replaces it must do so before it asks for them.
    QString manifest(const QString& version = "3.0.51") const {
        return signer.signManifest(version, installer.size(),
                                   QCryptographicHash::hash(installer, QCryptographicHash::Sha256));
    }

    // Adds or replaces one path and writes the whole table again, so the routes set earlier in the
    // test stay in force.
    void route(const QString& path, const QJsonObject& how) {
        routes[path] = how;
        server->writeFile("routes.json", QJsonDocument(routes).toJson());
    }
    void feed(const QString& path, const QJsonObject& entry) {
        // "/newer" is stored as newer.json and served under /newer, with the entry placed below
        // updates and windows.
        const QString name = QString(path).remove('/') + ".json";
        server->writeFile(name,
                          QJsonDocument(QJsonObject{{"updates", QJsonObject{{"windows", entry}}}}).toJson());
        route(path, {{"file", name}});
    }
    // Valid in all its fields, so a test can copy it and spoil just the one it is about. The size
    // is passed as text, here "200000".
    QJsonObject newerEntry(const QString& downloadPath) const {
        return {{"latest-version", "3.0.51"},
                {"download-url", server->https(downloadPath)},
                {"bytesSize", QString::number(installer.size())},
                {"signature", md5()},
                {"signature-ed25519", ed()},
                {"manifest-signature", manifest()}};
    }
    bool saw(const QString& text) const {
        for (const Prompt& p : prompts)
            if (p.text.contains(text) || p.informative.contains(text)) return true;
        return false;
    }

    // Runs one check of the feed at path as release 3.0.50 with this test's keys; true once it ended.
    bool check(Updater& u, const QString& path) {
        u.setKeys(signer.keys);
        u.setUrl(server->https(path));
        u.setModuleVersion("3.0.50");
        int finishedChecks = 0;
        // The signal is connected before the check starts, as the check may finish within the call
        // itself.
        const auto counting = QObject::connect(&u, &Updater::checkingFinished, [&] { ++finishedChecks; });
        u.checkForUpdates();
        // Only the check has ended by then. A download it set off may still be running, so callers
        // that care about the installer wait for a further box.
        const bool ended = waitFor([&] { return finishedChecks > 0; });
        // The connected function refers to a local counter, while the updater lives on in the
        // caller; left connected, a later signal would write to a variable that is gone.
        QObject::disconnect(counting);
        return ended;
    }

    // Runs the installer download alone and waits for its verdict.
    void download(Downloader& d, const QString& path, qint64 size) {
        d.setKeys(signer.keys);
        // The file name is the last part of the path, for a full address as well: both end in
        // good.exe for "/good.exe".
        d.setFileName(path.mid(path.lastIndexOf('/') + 1));
        d.setExpectedBytesSize(size);
        d.setSignature(md5());
        d.setSignatureEd25519(ed());
        // Platform, offered version and running version. The first two must agree with the signed
        // manifest set next.
        d.setRelease("windows", "3.0.51", "3.0.50");
        d.setManifestSignature(manifest());
        // A path goes to the trusted server, a full address is used as it is; this lets a case aim
        // at plain http or at the other server.
        d.startDownload(QUrl(path.startsWith("http") ? path : server->https(path)));
        // Success and failure both announce themselves with a box, so the first one ends the wait.
        // Callers that download again must clear the list before, or the wait would end at once on
        // an old box. A failed assertion leaves this helper, not the test.
        ASSERT_TRUE(waitFor([&] { return !prompts.isEmpty(); }));
    }
};
LoopbackServer* UpdateLoopback::server = nullptr;
LoopbackServer* UpdateLoopback::stranger = nullptr;
QSslConfiguration UpdateLoopback::originalTls;

}  // namespace

TEST_F(UpdateLoopback, GoodInstallerIsOpenedOnceVerified) {
    route("/good.exe", {{"file", "good.exe"}});
    route("/chunked.exe", {{"file", "good.exe"}, {"chunked", true}});
    route("/slow.exe", {{"file", "good.exe"}, {"throttle", true}});
    struct Case {
        const char* path;
        qint64 size;
    };
    // The same 200000 bytes come in one piece, in chunks, and slowly. The last case has size 0,
    // meaning the feed announced none, and its chunked transfer does not announce one either.
    for (const Case& c : {Case{"/good.exe", 200000}, Case{"/chunked.exe", 200000}, Case{"/slow.exe", 200000},
                          Case{"/chunked.exe", 0}}) {
        SCOPED_TRACE(c.path);
        prompts.clear();
        opened.urls.clear();
        quits = 0;
        Downloader d;
        QList<QString> finished;
        QObject::connect(&d, &Downloader::downloadFinished,
                         [&](const QString&, const QString& p) { finished << p; });
        download(d, c.path, c.size);
        ASSERT_EQ(prompts.size(), 1) << prompts.first().text.toStdString();
        EXPECT_TRUE(prompts[0].text.contains("In order to install the update"))
            << prompts[0].text.toStdString();
        ASSERT_EQ(finished.size(), 1);
        // The leading slash is cut off, so "/slow.exe" is expected as slow.exe in the downloads
        // folder.
        const QString expected = QDir(downloads()).filePath(QString(c.path).mid(1));
        EXPECT_EQ(finished[0], expected);
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(expected));
        EXPECT_EQ(quits, 1);
        QFile file(expected);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), installer);
        // Removed before the next turn: chunked.exe is downloaded twice, and a name already taken
        // would not be used again.
        file.remove();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
    }
}

// Far more than the transfer buffers at a time, with no size from the feed or the server: written as it
// comes, it still arrives whole.
TEST_F(UpdateLoopback, ALargeInstallerOfNoAnnouncedSizeArrivesWhole) {
    // 24 << 20 is 25165824 bytes. The signatures are computed from this member inside download(),
    // so they fit the large file and not the one from the setup.
    installer = QByteArray(24 << 20, '\0');
    // The product wraps in unsigned arithmetic and its top byte is kept, 158 for i = 1, which
    // gives content in which a lost or doubled block is noticed.
    for (int i = 0; i < installer.size(); ++i)
        installer[i] = char((i * 2654435761u) >> 24);
    server->writeFile("large.exe", installer);
    route("/large-chunked.exe", {{"file", "large.exe"}, {"chunked", true}});
    // The two routes leave the size out in different ways, by chunked coding and by a body sent
    // without a length.
    route("/large-unsized.exe", {{"file", "large.exe"}, {"length", false}});
    for (const char* path : {"/large-chunked.exe", "/large-unsized.exe"}) {
        SCOPED_TRACE(path);
        prompts.clear();
        opened.urls.clear();
        Downloader d;
        download(d, path, 0);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts[0].text.contains("In order to install the update"))
            << prompts[0].text.toStdString();
        ASSERT_EQ(opened.urls.size(), 1);
        QFile file(opened.urls[0].toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), installer.size());
        // Compared as a plain truth value, because a failed EXPECT_EQ would try to print both
        // arrays of 24 MiB.
        EXPECT_TRUE(file.readAll() == installer);
        file.remove();
    }
}

TEST_F(UpdateLoopback, BadTransfersAndInstallersFailWithoutLeavingFiles) {
    route("/tampered.exe", {{"file", "tampered.exe"}});
    route("/good.exe", {{"file", "good.exe"}});
    route("/dropped.exe", {{"file", "good.exe"}, {"drop", true}});
    route("/missing.exe", {{"file", "good.exe"}, {"status", 404}});
    // The file behind this redirect is a good one, so it is the step from https to http alone that
    // must end the download.
    route("/to-http.exe", {{"location", server->http("/good.exe")}});
    route("/loop.exe", {{"location", "/loop.exe"}});
    route("/hop.exe", {{"location", "/good.exe"}});
    // Four hops in a row: /chain1.exe leads to /chain2.exe, and so on up to /chain5.exe.
    for (int i = 1; i <= 4; ++i)
        route(QString("/chain%1.exe").arg(i), {{"location", QString("/chain%1.exe").arg(i + 1)}});
    struct Case {
        const char* what;
        QString url;
        qint64 size;
        const char* message;
    };
    // Each case expects its own words in the one box shown. In the second, the feed announces 1000
    // bytes for a file of 200000, so the transfer must be refused for its length although the
    // content is good.
    const Case cases[] = {
        {"tampered", "/tampered.exe", 200000, "corrupted"},
        {"announced size too small", "/good.exe", 1000, "larger than announced"},
        {"dropped mid-body", "/dropped.exe", 200000, "download failed"},
        {"not found", "/missing.exe", 200000, "download failed"},
        {"redirect to http", "/to-http.exe", 200000, "non-https"},
        {"redirect loop", "/loop.exe", 200000, "download failed"},
        {"redirect chain", "/chain1.exe", 200000, "download failed"},
        {"plain http", server->http("/good.exe"), 200000, "not https"},
        {"untrusted certificate", stranger->https("/good.exe"), 200000, "download failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        opened.urls.clear();
        Downloader d;
        int finished = 0;
        QObject::connect(&d, &Downloader::downloadFinished, [&] { ++finished; });
        download(d, c.url, c.size);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(saw(c.message)) << prompts[0].text.toStdString();
        // "Corrupted" is kept for a file that arrived whole and failed its check. Transfer errors
        // must not be reported that way, nor may they emit downloadFinished.
        if (QString(c.message) != "corrupted") {
            EXPECT_FALSE(saw("corrupted"));
            EXPECT_EQ(finished, 0);
        }
        EXPECT_TRUE(opened.urls.isEmpty());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
    }

    // A same-host redirect is followed.
    prompts.clear();
    // The redirect cases above must fail for their own reason, not because redirects are refused
    // altogether.
    Downloader d;
    download(d, "/hop.exe", 200000);
    EXPECT_TRUE(saw("In order to install the update"));
}

TEST_F(UpdateLoopback, ExistingFilesAreKeptAndAChangedInstallerIsNotOpened) {
    route("/good.exe", {{"file", "good.exe"}});
    // The home folder is fresh, so the downloads folder has to be made before a file can be put
    // there.
    QDir().mkpath(downloads());
    const QString theirs = QDir(downloads()).filePath("good.exe");
    {
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's");
    }
    answers = {QMessageBox::Cancel};  // postpone, then change the file before "Open"
    Downloader d;
    download(d, "/good.exe", 200000);
    const QString ours = d.downloadPath();  // waiting in the private folder
    ASSERT_TRUE(QFile::exists(ours));
    // Only the user's file is visible in the downloads folder while the new installer waits
    // elsewhere.
    EXPECT_EQ(leftovers(), QStringList{"good.exe"});
    EXPECT_TRUE(d.ui()->openButton->isEnabled());
    {
        QFile file(ours);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Writing over one byte in place keeps the size. Byte 10 was 163 and "x" is 120, so the
        // content really changes.
        file.seek(10);
        file.write("x");
    }
    prompts.clear();
    // The planned answer has been used up by the first box, so the boxes from here on get the
    // default one.
    d.ui()->openButton->click();  // verifies again and asks again
    answers = {};
    ASSERT_TRUE(waitFor([&] { return !prompts.isEmpty(); }));
    EXPECT_TRUE(saw("corrupted"));
    EXPECT_TRUE(opened.urls.isEmpty());
    // A file that fails its check is deleted, not left for another try.
    EXPECT_FALSE(QFile::exists(ours));

    // Changed between the consent and the opening: the check right before opening refuses it.
    prompts.clear();
    Downloader again;
    QString path;
    onPrompt = [&] {
        // Acts on the first box alone, the question for consent; the second box reports the
        // failure and must not touch the file again.
        if (prompts.size() != 1) return;
        path = again.downloadPath();
        QFile file(path);
        // Overwrites the first byte, which was 0, so the file was good when the question appeared
        // and is bad when it is answered.
        if (file.open(QIODevice::ReadWrite)) file.write("y");
    };
    download(again, "/good.exe", 200000);
    // download() waits for one box only, so the refusal must follow the consent without a further
    // wait.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_TRUE(prompts[0].text.contains("In order to install the update"));
    EXPECT_TRUE(prompts[1].text.contains("corrupted"));
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(path.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(leftovers(), QStringList{"good.exe"});

    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("someone else's"));
}

TEST_F(UpdateLoopback, TheInstallerOpenedIsTheOneVerified) {
    // The downloads folder is the user's to write: what waits there may be replaced at any time.
    route("/good.exe", {{"file", "good.exe"}});
    // The name the installer would normally get; the callback fills it with another file while the
    // question is open.
    const QString planted = QDir(downloads()).filePath("good.exe");
    Downloader d;
    QStringList atConsent;
    QString waiting;
    QFile::Permissions waitingRoom;
    onPrompt = [&] {
        if (prompts.size() != 1) return;
        // Taken before the other file is written, so it shows whether the installer was already
        // lying in the downloads folder at that moment.
        atConsent = leftovers();
        waiting = d.downloadPath();
        // The permissions of the folder, not of the file: the folder decides who may replace what
        // is in it.
        waitingRoom = QFileInfo(QFileInfo(waiting).absolutePath()).permissions();
        QDir().mkpath(downloads());
        QFile file(planted);
        if (file.open(QIODevice::WriteOnly)) file.write("planted");
    };
    QStringList finished;
    QObject::connect(&d, &Downloader::downloadFinished,
                     [&](const QString&, const QString& p) { finished << p; });
    download(d, "/good.exe", 200000);
    EXPECT_TRUE(prompts[0].text.contains("In order to install the update")) << prompts[0].text.toStdString();
    EXPECT_TRUE(atConsent.isEmpty()) << atConsent.join(',').toStdString();
    ASSERT_EQ(opened.urls.size(), 1);
    const QString path = opened.urls[0].toLocalFile();
    // The planted file has taken the name, so the installer must arrive under another one, still
    // in the same folder. That name is also the one downloadFinished reports.
    EXPECT_NE(path, planted);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(downloads()).absolutePath());
    EXPECT_EQ(finished, QStringList{path});
    QFile installed(path), theirs(planted);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), installer);
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("planted"));
    // It waited in a folder of its own, closed to others, which went with it.
    const QString privateFolder = QFileInfo(waiting).absolutePath();
    EXPECT_NE(privateFolder, QDir(downloads()).absolutePath());
    // The owner must be able to write, since the download itself is stored there, while group and
    // others get no access at all.
    EXPECT_TRUE(waitingRoom & QFile::WriteOwner);
    EXPECT_FALSE(waitingRoom & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::WriteOther | QFile::ExeOther));
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
}

TEST_F(UpdateLoopback, SlowTransfersEndAtADeadlineScaledByTheSize) {
    // About 100 KiB a second and never stalling: the stall timeout alone would let it run for ever.
    route("/slow.exe", {{"file", "good.exe"}, {"throttle", true}});
    struct Case {
        const char* what;
        qint64 announced;
        int floorMs;
        qint64 minimumRate;
        bool completes;
    };
    // The throttled server needs about 2 s for 200000 bytes. At 4 << 20 bytes a second they would
    // be due in about 48 ms, so a 100 ms floor is too short and a 60 s floor is enough. At 8 << 10
    // they are due in about 24 s, which leaves room even with the short floor. In the second case
    // the feed gives no size, so the deadline must come from the size the server states.
    const Case cases[] = {
        {"slower than the minimum rate", 200000, 100, 4 << 20, false},
        {"size announced by the server only", 0, 100, 4 << 20, false},
        {"slow but within the floor", 200000, 60000, 4 << 20, true},
        {"slow but above the minimum rate", 200000, 100, 8 << 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        opened.urls.clear();
        Downloader d;
        // Set before the start, as download() begins the transfer right away.
        d.setTransferDeadline(c.floorMs, c.minimumRate);
        int finished = 0;
        QObject::connect(&d, &Downloader::downloadFinished, [&] { ++finished; });
        download(d, "/slow.exe", c.announced);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_EQ(saw("In order to install the update"), c.completes) << prompts[0].text.toStdString();
        EXPECT_EQ(saw("took too long"), !c.completes) << prompts[0].text.toStdString();
        EXPECT_EQ(opened.urls.size(), c.completes ? 1 : 0);
        EXPECT_EQ(finished, c.completes ? 1 : 0);
        // Only a completed installer is cleared away here. What a failed transfer left behind
        // stays and makes the next check fail.
        for (const QString& name : leftovers())
            if (c.completes) QFile::remove(QDir(downloads()).filePath(name));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
    }
}

TEST_F(UpdateLoopback, StoppingAMandatoryDownloadQuitsAndLeavesNothing) {
    route("/slow.exe", {{"file", "good.exe"}, {"throttle", true}});
    Downloader d;
    // No size, signature or release is set, because the transfer is stopped before a check of the
    // file could need them.
    d.setKeys(signer.keys);
    d.setMandatoryUpdate(true);
    d.setFileName("slow.exe");
    int finished = 0;
    QObject::connect(&d, &Downloader::downloadFinished, [&] { ++finished; });
    d.startDownload(QUrl(server->https("/slow.exe")));
    const QString partial = d.downloadPath() + ".part";
    // Waits until the partial file exists, so the stop hits a transfer that is under way; the
    // throttled route takes about 2 s and leaves time for that.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(partial); }));
    // Confirms the question that the stop button raises.
    answers = {QMessageBox::Yes};
    d.ui()->stopButton->click();
    EXPECT_EQ(quits, 1);
    // Gives late events of the stopped transfer time to arrive; they must not produce a finished
    // signal or a box about a corrupted file.
    pause(50);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(saw("corrupted"));
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
}

TEST_F(UpdateLoopback, CheckAsksDownloadsAndReportsFailures) {
    route("/good.exe", {{"file", "good.exe"}});
    feed("/newer", newerEntry("/good.exe"));
    QJsonObject same = newerEntry("/good.exe");
    same["latest-version"] = "3.0.50";
    feed("/same", same);
    QJsonObject page = newerEntry("/good.exe");
    // With an open-url the update consists of opening that page: nothing is downloaded and the
    // program keeps running, so the case below expects one opening and no quit.
    page["open-url"] = server->https("/page");
    feed("/page-feed", page);
    QJsonObject httpPage = page;
    httpPage["open-url"] = server->http("/page");
    feed("/http-page", httpPage);
    QJsonObject httpDownload = newerEntry("/good.exe");
    httpDownload["download-url"] = server->http("/good.exe");
    feed("/http-download", httpDownload);
    QJsonObject mandatory = newerEntry("/good.exe");
    mandatory["mandatory-update"] = true;
    feed("/mandatory", mandatory);
    server->writeFile("notjson", "<html>");
    route("/notjson", {{"file", "notjson"}});
    server->writeFile("nowindows", R"({"updates": {"linux": {}}})");
    route("/nowindows", {{"file", "nowindows"}});
    // Ten bytes above the limit for a feed, so it must be refused for its size.
    server->writeFile("huge", QByteArray(Updater::kFeedCap + 10, ' '));
    route("/huge", {{"file", "huge"}});
    // A redirect within the server is followed to the good feed, while the next one leads to plain
    // http and is refused.
    route("/redirected", {{"location", "/newer"}});
    route("/to-http", {{"location", server->http("/newer")}});

    struct Case {
        const char* what;
        QString feed;
        QList<int> answers;
        const char* message;  // in the first box
        int opens;
        int quits;
        int startedUpdates;
    };
    // An empty list of answers means Ok or Yes to all questions. Refusing an ordinary update
    // changes nothing, but refusing a mandatory one quits the program and still emits
    // started_update, hence the 1 and 1 in that row. The case without a server uses port 1, where
    // no server of this test listens.
    const Case cases[] = {
        {"newer", "/newer", {}, "has been released", 1, 1, 1},
        {"redirected", "/redirected", {}, "has been released", 1, 1, 1},
        {"same", "/same", {}, "No updates are available", 0, 0, 0},
        {"open-url", "/page-feed", {}, "has been released", 1, 0, 1},
        {"refused ordinary", "/newer", {QMessageBox::No}, "has been released", 0, 0, 0},
        {"refused mandatory", "/mandatory", {QMessageBox::No}, "mandatory update", 0, 1, 1},
        {"not JSON", "/notjson", {}, "not a JSON document", 0, 0, 0},
        {"no windows entry", "/nowindows", {}, "no entry for this platform", 0, 0, 0},
        {"oversized", "/huge", {}, "too large", 0, 0, 0},
        {"http open-url", "/http-page", {}, "open-url", 0, 0, 0},
        {"http download-url", "/http-download", {}, "download-url", 0, 0, 0},
        {"redirect to http", "/to-http", {}, "non-https", 0, 0, 0},
        {"no server", "https://127.0.0.1:1/feed", {}, "check failed", 0, 0, 0},
        {"untrusted", stranger->https("/newer"), {}, "check failed", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        opened.urls.clear();
        quits = 0;
        answers = c.answers;
        Updater u;
        u.setKeys(signer.keys);
        u.setUrl(c.feed.startsWith("https") ? c.feed : server->https(c.feed));
        u.setModuleVersion("3.0.50");
        u.setModuleName("3DTavroViewer");
        // Makes the updater report failures and the lack of an update as well; without it those
        // cases would show no box to check.
        u.setNotifyOnFinish(true);
        u.setUserAgentString("3DTavroViewer/3.0.50.0 (Qt; QSimpleUpdater)");
        int finishedChecks = 0, started = 0;
        QObject::connect(&u, &Updater::checkingFinished, [&] { ++finishedChecks; });
        QObject::connect(&u, &Updater::started_update, [&] { ++started; });
        u.checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return finishedChecks > 0; }));
        // The check is over before the installer has been fetched, so cases that end in an opening
        // need this second wait.
        if (c.opens) ASSERT_TRUE(waitFor([&] { return !opened.urls.isEmpty(); }));
        ASSERT_FALSE(prompts.isEmpty());
        EXPECT_TRUE(prompts[0].text.contains(c.message) || prompts[0].informative.contains(c.message))
            << prompts[0].text.toStdString() << " / " << prompts[0].informative.toStdString();
        // A failed check must not be passed off as being up to date.
        if (QString(c.message) != "No updates are available") EXPECT_FALSE(saw("No updates are available"));
        EXPECT_EQ(finishedChecks, 1);
        EXPECT_EQ(opened.urls.size(), c.opens);
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(started, c.startedUpdates);
        // Several cases fetch good.exe, so the name is freed for the next one.
        for (const QString& name : leftovers())
            QFile::remove(QDir(downloads()).filePath(name));
    }
    // The log holds the path, a tab and the user agent, which shows that the agent set on the
    // updater reached the server.
    EXPECT_TRUE(server->log().contains("/newer\t3DTavroViewer/3.0.50.0 (Qt; QSimpleUpdater)"));
}

TEST_F(UpdateLoopback, OnlyTheReleaseTheSignerBoundIsInstalled) {
    // An older release, validly signed in its day; an altered feed may offer it under any version.
    QByteArray old = installer;
    // Other content and another length than the new installer, 150000 bytes against 200000.
    old.truncate(150000);
    old[7] = char(old[7] ^ 0x55);
    server->writeFile("old.exe", old);
    route("/old.exe", {{"file", "old.exe"}});
    route("/good.exe", {{"file", "good.exe"}});
    const QByteArray oldSha = QCryptographicHash::hash(old, QCryptographicHash::Sha256);
    // All its signatures are valid and made with the same keys the updater trusts, so the version
    // is the only thing that can speak against this entry.
    const QJsonObject oldEntry{
        {"latest-version", "3.0.40"},
        {"download-url", server->https("/old.exe")},
        {"bytesSize", QString::number(old.size())},
        {"signature", signer.checksum(QCryptographicHash::hash(old, QCryptographicHash::Md5).toHex())},
        {"signature-ed25519", signer.sign(oldSha)},
        {"manifest-signature", signer.signManifest("3.0.40", old.size(), oldSha)}};
    const QJsonObject bound = newerEntry("/good.exe");
    struct Case {
        const char* what;
        QJsonObject entry;
        const char* message;  // in the first box
        bool opened;
    };
    QJsonObject offeredAsNewer = oldEntry, unbound = bound, otherPlatform = bound, sameAsRunning = bound;
    // The entry now claims 99.0 while its manifest was signed for 3.0.40. The updater offers it,
    // as the version looks newer, and must refuse the file after the download.
    offeredAsNewer["latest-version"] = "99.0";
    unbound.remove("manifest-signature");
    // Signed for the right version and bytes but for linux, while the entry sits under windows.
    otherPlatform["manifest-signature"] = signer.signManifest(
        "3.0.51", installer.size(), QCryptographicHash::hash(installer, QCryptographicHash::Sha256), "linux");
    sameAsRunning["latest-version"] = "3.0.50";
    // The manifest fits the version here, so the entry is turned down for not being newer and not
    // for a bad signature.
    sameAsRunning["manifest-signature"] = manifest("3.0.50");
    const Case cases[] = {
        {"an old installer offered as newer", offeredAsNewer, "has been released", false},
        {"a newer one bound to its bytes", bound, "has been released", true},
        {"a newer one without a manifest", unbound, "has been released", false},
        {"bound for another platform", otherPlatform, "has been released", false},
        {"the old entry as it was signed", oldEntry, "No updates are available", false},
        {"bound, but the running version", sameAsRunning, "No updates are available", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        opened.urls.clear();
        feed("/offer", c.entry);
        Updater u;
        u.setNotifyOnFinish(true);
        ASSERT_TRUE(check(u, "/offer"));
        ASSERT_FALSE(prompts.isEmpty());
        EXPECT_TRUE(prompts[0].text.contains(c.message) || prompts[0].informative.contains(c.message))
            << prompts[0].text.toStdString();
        // An offer is always followed by a second box, either the question before installing or
        // the refusal.
        if (QString(c.message) == "has been released")
            ASSERT_TRUE(waitFor([&] { return prompts.size() > 1; }));
        const bool refused = QString(c.message) == "has been released" && !c.opened;
        EXPECT_EQ(saw("corrupted"), refused);
        // The box says "corrupted" for a bad file too, so the recorded error is checked to see
        // that the release binding was the reason.
        if (refused) EXPECT_TRUE(u.getDownloader()->lastError().contains("offered release"));
        EXPECT_EQ(opened.urls.size(), c.opened ? 1 : 0);
        for (const QUrl& url : opened.urls) {
            QFile file(url.toLocalFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Whatever was opened must be the new installer, byte for byte, and not the old one.
            EXPECT_EQ(file.readAll(), installer);
            file.remove();
        }
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
    }
}

TEST_F(UpdateLoopback, FeedAndServerTextIsShownAsText) {
    // The boxes show rich text and open its links: text from the feed or the server must stay text.
    const QString markup = "<a href='file:///tmp/planted'>here</a>";
    QJsonObject entry = newerEntry("/refused.exe");
    // The leading 9 makes the version newer than 3.0.50, so the box with the offer, which shows
    // this text, does appear.
    entry["latest-version"] = "9." + markup;
    entry["changelog"] = markup;
    feed("/markup", entry);
    // The server's reason phrase carries the markup as well, which brings it into the box about
    // the failed download.
    route("/refused.exe", {{"file", "good.exe"}, {"status", 404}, {"reason", markup}});
    Updater u;
    u.setModuleName("3DTavroViewer");
    u.setNotifyOnFinish(true);
    ASSERT_TRUE(check(u, "/markup"));
    // Two boxes are needed: the offer with the feed's text, then the failure with the server's.
    ASSERT_TRUE(waitFor([&] { return prompts.size() >= 2; }));
    EXPECT_TRUE(saw("has been released"));
    EXPECT_TRUE(saw("download failed"));
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_FALSE(holdsLink(p.text));
        EXPECT_FALSE(holdsLink(p.informative));
        // Checks that the markup appears letter by letter. Dropping the tags would also remove the
        // link, but would hide what was sent.
        EXPECT_TRUE(shownText(p.text).contains(markup) || shownText(p.informative).contains(markup));
    }
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(UpdateLoopback, AutomaticCheckLogsFailuresAndAnnouncesOnlyMandatoryWhenChecked) {
    feed("/newer", newerEntry("/good.exe"));
    server->writeFile("notjson", "<html>");
    route("/notjson", {{"file", "notjson"}});
    for (const char* path : {"/newer", "/notjson"}) {
        SCOPED_TRACE(path);
        prompts.clear();
        Updater u;
        // The newer release in this feed is not mandatory, so neither it nor the broken feed may
        // raise a box.
        u.setNotifyMandatoryOnly(true);
        ASSERT_TRUE(check(u, path));
        EXPECT_TRUE(prompts.isEmpty());
    }
    // Without the build's address and keys no request is made, and a manual check says why.
    Updater unconfigured;
    unconfigured.setNotifyOnFinish(true);
    int finishedChecks = 0;
    QObject::connect(&unconfigured, &Updater::checkingFinished, [&] { ++finishedChecks; });
    prompts.clear();
    unconfigured.checkForUpdates();
    // Checked without a wait, because nothing is requested and the signal comes within the call;
    // it must still come, so that a caller waiting for the end is not left hanging.
    EXPECT_EQ(finishedChecks, 1);
    EXPECT_TRUE(saw("no update address or keys"));
}

#include "test_update_loopback.moc"
