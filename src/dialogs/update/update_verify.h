// Installer checks shared by the download window and the benchmark: the feed's AES-wrapped MD5 digest,
// an Ed25519 signature over the installer's SHA-256 digest, and the announced size must all agree, and a
// second Ed25519 signature over the installer's manifest must bind the offered release to those bytes.
//
// The manifest is never sent; both ends write it, as UTF-8 with one "\n" after each line:
//     tavro-installer-manifest 1
//     platform <the feed entry's key, e.g. windows>
//     version <the feed's "latest-version">
//     size <the installer's size in bytes, decimal>
//     sha256 <the installer's SHA-256 digest, 64 lower-case hexadecimal characters>
// Its signature is the feed entry's "manifest-signature" (base64), made with the installers' key. The feed
// itself is unsigned, so without it an altered feed could offer an older, validly signed installer under a
// newer version.
#pragma once

#include <QByteArray>
#include <QString>

struct UpdateKeys {
    QByteArray aesKey;            // 32 bytes
    QByteArray ed25519PublicKey;  // 32 raw bytes
    bool valid() const { return aesKey.size() == 32 && ed25519PublicKey.size() == 32; }
};

// The keys this build was made with; empty unless the build supplied them.
UpdateKeys buildUpdateKeys();
// The feed host of this build; empty unless the build supplied it.
QString buildUpdateHost();

struct InstallerDigests {
    bool ok = false;
    qint64 size = 0;
    QByteArray md5Hex;  // 32 lower-case hexadecimal characters
    QByteArray sha256;  // 32 raw bytes
};

// Whether candidate is a later dotted version than current.
bool isNewer(const QString& candidate, const QString& current);

// What the feed offers for this platform, as far as the installer's checks need it.
struct InstallerOffer {
    QString platform;           // the feed entry's key
    QString version;            // "latest-version"
    qint64 bytesSize = 0;       // "bytesSize"; 0 when not announced
    QString signature;          // "signature": the AES-wrapped MD5 digest
    QString signatureEd25519;   // "signature-ed25519": over the SHA-256 digest
    QString manifestSignature;  // "manifest-signature": over installerManifest()
};

QByteArray installerManifest(const QString& platform, const QString& version, qint64 size,
                             const QByteArray& sha256);

// Reads the file in pieces of 10000 bytes, never whole.
InstallerDigests digestInstaller(const QString& path);

// AES-256-ECB without padding removal; empty when the key or the length is unusable.
QByteArray decryptAesEcb(const QByteArray& cipher, const QByteArray& key);

bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// Empty when the file passes every check and the offered version is newer than the running one,
// otherwise why not.
QString verifyInstaller(const QString& path, const InstallerOffer& offer, const QString& runningVersion,
                        const UpdateKeys& keys);
