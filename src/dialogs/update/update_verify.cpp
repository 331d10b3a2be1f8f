/*
 * Decides whether an installer file is the release on offer. verifyInstaller leads: it compares
 * the versions, has digestInstaller read the file once for size, MD5 and SHA-256, then holds these
 * against the feed's size, wrapped checksum and two signatures, stopping at the first mismatch.
 * The helpers share no state and report failure as false, an empty array or ok left false, which
 * verifyInstaller turns into a refusal.
 */
#include "dialogs/update/update_verify.h"

#include <openssl/evp.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <memory>

#ifndef TAVRO_UPDATE_AES_KEY
#define TAVRO_UPDATE_AES_KEY ""
#endif
#ifndef TAVRO_UPDATE_ED25519_KEY
#define TAVRO_UPDATE_ED25519_KEY ""
#endif
#ifndef TAVRO_UPDATE_HOST
#define TAVRO_UPDATE_HOST ""
#endif

UpdateKeys buildUpdateKeys() {
    UpdateKeys keys;
    keys.aesKey = QByteArray::fromHex(QByteArrayLiteral(TAVRO_UPDATE_AES_KEY));
    keys.ed25519PublicKey = QByteArray::fromHex(QByteArrayLiteral(TAVRO_UPDATE_ED25519_KEY));
    return keys;
}

QString buildUpdateHost() {
    return QStringLiteral(TAVRO_UPDATE_HOST);
}

// Parts are compared as numbers, not text, so 1.10 is newer than 1.9 (10 > 9). The first differing
// part decides. When the common parts agree the longer version wins, so 1.2.1 beats 1.2, and equal
// versions give false. A part that is not a number counts as 0.
bool isNewer(const QString& candidate, const QString& current) {
    const QStringList a = candidate.split(QLatin1Char('.'));
    const QStringList b = current.split(QLatin1Char('.'));
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int x = a[i].toInt(), y = b[i].toInt();
        if (x != y) return x > y;
    }
    return a.size() > b.size();
}

namespace {
// One deleter serves three OpenSSL types, so the unique_ptrs below free their objects on early
// returns too.
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
}  // namespace

// ok is set only after the last read, so a file that cannot be opened or fails midway does not
// pass for a shorter one. size may then hold a partial count.
InstallerDigests digestInstaller(const QString& path) {
    InstallerDigests result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    std::unique_ptr<EVP_MD_CTX, CtxFree> md5(EVP_MD_CTX_new()), sha(EVP_MD_CTX_new());
    if (!md5 || !sha || !EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr) ||
        !EVP_DigestInit_ex(sha.get(), EVP_sha256(), nullptr))
        return result;
    char buffer[10000];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0) return result;
        if (n == 0) break;
        EVP_DigestUpdate(md5.get(), buffer, size_t(n));
        EVP_DigestUpdate(sha.get(), buffer, size_t(n));
        result.size += n;
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(md5.get(), out, &len);
    result.md5Hex = QByteArray(reinterpret_cast<const char*>(out), int(len)).toHex();
    EVP_DigestFinal_ex(sha.get(), out, &len);
    result.sha256 = QByteArray(reinterpret_cast<const char*>(out), int(len));
    result.ok = true;
    return result;
}

QByteArray decryptAesEcb(const QByteArray& cipher, const QByteArray& key) {
    if (key.size() != 32 || cipher.isEmpty() || cipher.size() % 16 != 0) return {};
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || !EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                                    reinterpret_cast<const unsigned char*>(key.constData()), nullptr))
        return {};
    // The expected plaintext is 32 hexadecimal characters, exactly two AES blocks with nothing to
    // strip. With padding on, the final step would take the last character for a padding length
    // and fail.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray plain(cipher.size(), '\0');
    int len = 0, tail = 0;
    if (!EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                           reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size())) ||
        !EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &tail))
        return {};
    plain.resize(len + tail);
    return plain;
}

bool verifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, CtxFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()), 32));
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named here and the message goes in whole with
    // one call.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL reports a wrong signature as 0 and may report other errors as negative values, so
    // only 1 counts as a match.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size())) == 1;
}

QByteArray installerManifest(const QString& platform, const QString& version, qint64 size,
                             const QByteArray& sha256) {
    return "tavro-installer-manifest 1\nplatform " + platform.toUtf8() + "\nversion " + version.toUtf8() +
           "\nsize " + QByteArray::number(size) + "\nsha256 " + sha256.toHex() + "\n";
}

QString verifyInstaller(const QString& path, const InstallerOffer& offer, const QString& runningVersion,
                        const UpdateKeys& keys) {
    auto tr = [](const char* text) { return QCoreApplication::translate("Downloader", text); };
    if (!keys.valid()) return tr("This build has no update keys.");
    if (!isNewer(offer.version, runningVersion)) return tr("The offered version is not newer than this one.");
    const InstallerDigests digests = digestInstaller(path);
    if (!digests.ok) return tr("The downloaded file cannot be read.");
    // Without an announced size this comparison is skipped; the measured size still goes into the
    // manifest below.
    if (offer.bytesSize > 0 && digests.size != offer.bytesSize)
        return tr("The downloaded file has the wrong size.");
    const QByteArray cipher = QByteArray::fromBase64(offer.signature.toLocal8Bit());
    if (cipher.isEmpty() || cipher.size() % 16 != 0) return tr("The checksum is malformed.");
    // A failed decryption gives an empty array, which cannot equal the 32 characters of md5Hex.
    if (decryptAesEcb(cipher, keys.aesKey) != digests.md5Hex) return tr("The checksum does not match.");
    const QByteArray edSignature = QByteArray::fromBase64(offer.signatureEd25519.toLatin1());
    // The signed message is the 32 raw digest bytes, not their hexadecimal text and not the file
    // itself.
    if (!verifyEd25519(digests.sha256, edSignature, keys.ed25519PublicKey))
        return tr("The signature does not match.");
    // Size and digest are the measured ones, platform and version the offered ones. An installer
    // signed as 1.2 but offered as 1.3 gives a different text here, so its signature does not
    // match.
    const QByteArray manifest =
        installerManifest(offer.platform, offer.version, digests.size, digests.sha256);
    const QByteArray manifestSignature = QByteArray::fromBase64(offer.manifestSignature.toLatin1());
    if (!verifyEd25519(manifest, manifestSignature, keys.ed25519PublicKey))
        return tr("The installer is not signed as the offered release.");
    return {};
}
