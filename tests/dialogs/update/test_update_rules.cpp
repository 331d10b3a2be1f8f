// The update check's pure rules: version order, the feed's size field, the window's texts, installer
// names, and the checks a downloaded installer must pass.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "dialogs/update/downloader.h"
#include "dialogs/update/updater.h"
#include "update_signing.h"

TEST(UpdateRules, VersionOrder) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    const Case cases[] = {
        {"3.0.51", "3.0.50", true},   {"3.1", "3.0.50", true},     {"3.0.50", "3.0.50", false},
        {"3.0.50.0", "3.0.50", true}, {"3.0", "3.0.50", false},    {"a3.0.51", "3.0.50", false},
        {"", "3.0.50", false},        {"3.0.49", "3.0.50", false}, {"10.0", "9.9.9", true},
        {"3..1", "3.0.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNewer(QString::fromLatin1(c.candidate), QString::fromLatin1(c.current)), c.newer)
            << c.candidate << " against " << c.current;
}

TEST(UpdateRules, FeedBytesSize) {
    const auto value = [](const char* json) {
        return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value("v");
    };
    struct Case {
        const char* json;
        qint64 size;
    };
    const Case cases[] = {{"\"1234\"", 1234},    {"1234", 0}, {"\"12ab\"", 0}, {"\"2147483647\"", 2147483647},
                          {"\"2147483648\"", 0}, {"\"\"", 0}, {"null", 0},     {"\"0\"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(feedBytesSize(value(c.json)), c.size) << c.json;
}

TEST(UpdateRules, SizeAndTimeTexts) {
    const std::pair<qint64, const char*> sizes[] = {{0, "0 bytes"},    {1023, "1023 bytes"},
                                                    {1024, "1 KB"},    {1048575, "1023 KB"},
                                                    {1048576, "1 MB"}, {5767168, "5 MB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(sizeText(bytes), QString::fromLatin1(text)) << bytes;
    const std::pair<qint64, const char*> times[] = {
        {-5, "1 second"},        {1, "1 second"},          {2, "2 seconds"},  {60, "60 seconds"},
        {61, "1 minute"},        {89, "1 minute"},         {90, "2 minutes"}, {7200, "120 minutes"},
        {7201, "about 2 hours"}, {36000, "about 10 hours"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(timeRemainingText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(UpdateRules, InstallerNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/dl/Setup_3.0.51.exe", "Setup_3.0.51.exe"},
        {"https://h/dl/", "QSU_Update.bin"},
        {"https://h/dl/..%5C..%5Cx.exe", "QSU_Update.bin"},
        {"https://h/dl/a%20b.exe", "QSU_Update.bin"},
        {"https://h/dl/.hidden", "QSU_Update.bin"},
        {"https://h/dl/..", "QSU_Update.bin"},
        {"https://h/dl/CON.exe", "QSU_Update.bin"},
        {"https://h/dl/lpt1", "QSU_Update.bin"},
        {"https://h/dl/x%2Fy.exe", "QSU_Update.bin"},
        {"https://h/dl/Setup%2D1.exe", "Setup-1.exe"},
        {"", "QSU_Update.bin"},
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(installerFileName(QString::fromLatin1(url)), QString::fromLatin1(name)) << url;
    EXPECT_EQ(installerFileName(QString(256, QLatin1Char('a'))), QStringLiteral("QSU_Update.bin"));
    EXPECT_EQ(installerFileName(QString(255, QLatin1Char('a'))), QString(255, QLatin1Char('a')));
}

TEST(UpdateRules, InstallerVerification) {
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.exe");
    QByteArray body(25000, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 + 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();
    const QByteArray md5 = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
    const QByteArray sha = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    const UpdateSigner signer = UpdateSigner::generate(), other = UpdateSigner::generate();
    UpdateKeys mixedAes = signer.keys, mixedEd = signer.keys;
    mixedAes.aesKey = other.keys.aesKey;
    mixedEd.ed25519PublicKey = other.keys.ed25519PublicKey;
    QByteArray upper = md5.toUpper();

    const QString manifest = signer.signManifest("3.0.51", 25000, sha);
    const auto offer = [&](const QString& checksum, const QString& signature, qint64 size) {
        return InstallerOffer{"windows", "3.0.51", size, checksum, signature, manifest};
    };
    const auto bound = [&](const QString& version, const QString& manifestSignature) {
        InstallerOffer o = offer(signer.checksum(md5), signer.sign(sha), 25000);
        o.version = version;
        o.manifestSignature = manifestSignature;
        return o;
    };

    struct Case {
        const char* what;
        QString file;
        InstallerOffer offer;
        UpdateKeys keys;
        bool accepted;
        QString running = "3.0.50";
    };
    const Case cases[] = {
        {"good", path, offer(signer.checksum(md5), signer.sign(sha), 25000), signer.keys, true},
        {"good without a size", path, offer(signer.checksum(md5), signer.sign(sha), 0), signer.keys, true},
        {"wrong size", path, offer(signer.checksum(md5), signer.sign(sha), 24999), signer.keys, false},
        {"wrong AES key", path, offer(signer.checksum(md5), signer.sign(sha), 0), mixedAes, false},
        {"wrong Ed25519 key", path, offer(signer.checksum(md5), signer.sign(sha), 0), mixedEd, false},
        {"padding block", path, offer(signer.checksum(md5, true), signer.sign(sha), 0), signer.keys, false},
        {"upper-case digest", path, offer(signer.checksum(upper), signer.sign(sha), 0), signer.keys, false},
        {"checksum only", path, offer(signer.checksum(md5), QString(), 0), signer.keys, false},
        {"signature of another file", path,
         offer(signer.checksum(md5), signer.sign(QCryptographicHash::hash("x", QCryptographicHash::Sha256)),
               0),
         signer.keys, false},
        {"not a multiple of 16", path,
         offer(QString::fromLatin1(QByteArray(20, 'a').toBase64()), signer.sign(sha), 0), signer.keys, false},
        {"missing file", dir.filePath("none.exe"), offer(signer.checksum(md5), signer.sign(sha), 0),
         signer.keys, false},
        {"no keys in the build", path, offer(signer.checksum(md5), signer.sign(sha), 0), UpdateKeys{}, false},
        // The manifest binds the offered release to these bytes.
        {"no manifest signature", path, bound("3.0.51", QString()), signer.keys, false},
        {"offered under a later version than signed", path, bound("99.0", manifest), signer.keys, false},
        {"manifest of an older release", path, bound("3.0.51", signer.signManifest("3.0.40", 25000, sha)),
         signer.keys, false},
        {"manifest of another size", path, bound("3.0.51", signer.signManifest("3.0.51", 24999, sha)),
         signer.keys, false},
        {"manifest of another platform", path,
         bound("3.0.51", signer.signManifest("3.0.51", 25000, sha, "linux")), signer.keys, false},
        {"manifest signed with another key", path, bound("3.0.51", other.signManifest("3.0.51", 25000, sha)),
         signer.keys, false},
        {"bound, but the running version", path, bound("3.0.51", manifest), signer.keys, false, "3.0.51"},
        {"bound, but older than the running one", path, bound("3.0.51", manifest), signer.keys, false, "3.1"},
        {"bound and newer than the running one", path, bound("3.0.51", manifest), signer.keys, true, "3.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifyInstaller(c.file, c.offer, c.running, c.keys).isEmpty(), c.accepted) << c.what;

    const InstallerDigests digests = digestInstaller(path);
    EXPECT_TRUE(digests.ok);
    EXPECT_EQ(digests.size, 25000);
    EXPECT_EQ(digests.md5Hex, md5);
    EXPECT_EQ(digests.sha256, sha);
}
