// Makes update keys and signs installers the way the feed's producer does, for the update tests and the
// verification benchmark.
#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "dialogs/update/update_verify.h"

struct UpdateSigner {
    UpdateKeys keys;
    std::shared_ptr<EVP_PKEY> privateKey;

    static UpdateSigner generate() {
        UpdateSigner signer;
        signer.keys.aesKey.resize(32);
        RAND_bytes(reinterpret_cast<unsigned char*>(signer.keys.aesKey.data()), 32);
        EVP_PKEY* key = nullptr;
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key);
        EVP_PKEY_CTX_free(ctx);
        signer.privateKey.reset(key, EVP_PKEY_free);
        size_t length = 32;
        signer.keys.ed25519PublicKey.resize(32);
        EVP_PKEY_get_raw_public_key(
            key, reinterpret_cast<unsigned char*>(signer.keys.ed25519PublicKey.data()), &length);
        return signer;
    }

    // The feed's "signature": the MD5 hex digest encrypted with AES-256-ECB, no padding block unless asked.
    QString checksum(const QByteArray& md5Hex, bool withPadding = false) const {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(keys.aesKey.constData()), nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, withPadding ? 1 : 0);
        QByteArray out(md5Hex.size() + 32, '\0');
        int length = 0, tail = 0;
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                          reinterpret_cast<const unsigned char*>(md5Hex.constData()), int(md5Hex.size()));
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &tail);
        EVP_CIPHER_CTX_free(ctx);
        out.resize(length + tail);
        return QString::fromLatin1(out.toBase64());
    }

    // The feed's "manifest-signature": binds the release the feed names to the installer's size and digest.
    // Written out here as the feed's producer writes it, not through the client's own code.
    QString signManifest(const QString& version, qint64 size, const QByteArray& sha256,
                         const QString& platform = QStringLiteral("windows")) const {
        return sign("tavro-installer-manifest 1\nplatform " + platform.toUtf8() + "\nversion " +
                    version.toUtf8() + "\nsize " + QByteArray::number(size) + "\nsha256 " + sha256.toHex() +
                    "\n");
    }

    // The feed's "signature-ed25519" over the installer's SHA-256 digest; any message, for the manifest.
    QString sign(const QByteArray& sha256) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, privateKey.get());
        QByteArray out(64, '\0');
        size_t length = 64;
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                       reinterpret_cast<const unsigned char*>(sha256.constData()), size_t(sha256.size()));
        EVP_MD_CTX_free(ctx);
        return QString::fromLatin1(out.toBase64());
    }
};
