/*
 * Produces random bytes, pads data to whole cipher blocks and encrypts it with AES-256 in CBC mode
 * through OpenSSL. The encryption pads its input itself, so callers pass the plain bytes. Failures
 * come back as an empty array, which cannot be mistaken for a result, since even empty input
 * encrypts to one 16-byte block.
 */
#include "documents/aescipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace aes {

QByteArray randomBytes(int n) {
    QByteArray bytes(n, Qt::Uninitialized);
    if (n <= 0 || RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1) return {};
    return bytes;
}

QByteArray isoPad(const QByteArray& data) {
    QByteArray padded = data;
    // For 20 bytes the marker makes 21, the remainder is 5, and 11 zero bytes bring the total to
    // 32.
    padded.append(char(0x80));
    const qsizetype rest = padded.size() % kBlockBytes;
    if (rest != 0) padded.append(kBlockBytes - rest, '\0');
    return padded;
}

QByteArray aes256CbcEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv) {
    if (key.size() != kKeyBytes || iv.size() != kBlockBytes) return {};
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    if (!context) return {};
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, k, v) != 1) return {};
    // With EVP's padding left on, the final call would add another block after the ISO padding.
    if (EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) return {};

    const QByteArray padded = isoPad(plain);
    // EVP's update takes an int length; the exports stay far below 2 GB, anything above is refused.
    if (padded.size() > qsizetype(INT_MAX) - kBlockBytes) return {};
    // The spare block is room for EVP's output; the resize below cuts the array to what was
    // written.
    QByteArray cipher(padded.size() + kBlockBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int written = 0, tail = 0;
    if (EVP_EncryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(padded.constData()),
                          int(padded.size())) != 1)
        return {};
    if (EVP_EncryptFinal_ex(context.get(), out + written, &tail) != 1) return {};
    cipher.resize(written + tail);
    return cipher;
}

}  // namespace aes
