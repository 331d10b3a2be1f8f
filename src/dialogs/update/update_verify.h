// Installer checks shared by the download window and the benchmark: the feed's AES-wrapped MD5 digest,
// an Ed25519 signature over the installer's SHA-256 digest, and the announced size must all agree.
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

// Reads the file in pieces of 10000 bytes, never whole.
InstallerDigests digestInstaller(const QString& path);

// AES-256-ECB without padding removal; empty when the key or the length is unusable.
QByteArray decryptAesEcb(const QByteArray& cipher, const QByteArray& key);

bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// Empty when the file passes every check, otherwise why it does not.
QString verifyInstaller(const QString& path, const QString& signature, const QString& signatureEd25519,
                        qint64 expectedBytesSize, const UpdateKeys& keys);
