// AES-256 for the encrypted exports, on OpenSSL's EVP interface.
//
//   randomBytes(n)                 n bytes from OpenSSL's cryptographic generator (seeded from the
//                                  system's secure source); empty when the generator fails.
//   isoPad(data)                   `data` padded to a whole number of 16-byte blocks by ISO/IEC 7816-4:
//                                  a 0x80 byte, then zero bytes. Always 1 to 16 bytes are added, so a
//                                  multiple of 16 gets a whole extra block.
//   aes256CbcEncrypt(plain, key, iv)  the CBC cipher text of isoPad(plain) under the 32-byte key and the
//                                  16-byte initialisation vector; empty for a key or vector of another
//                                  size or when OpenSSL fails.
//
// EVP's own (PKCS#7) padding stays off: the files carry ISO padding, which EVP does not offer.
// Keys are never logged. Safe on any thread.
#pragma once

#include <QByteArray>

namespace aes {

constexpr int kKeyBytes = 32;
constexpr int kBlockBytes = 16;

QByteArray randomBytes(int n);
QByteArray isoPad(const QByteArray& data);
QByteArray aes256CbcEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv);

}  // namespace aes
