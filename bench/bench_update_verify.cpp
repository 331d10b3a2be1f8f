// The downloaded installer's full verification (MD5 in 10,000-byte pieces, SHA-256, the AES checksum, the
// Ed25519 signature and the signed manifest) beside OpenSSL's own MD5 plus SHA-256 of the same file read in 1
// MiB pieces.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "dialogs/update/update_verify.h"
#include "update_signing.h"

namespace {

struct Installer {
    // Declared before path, whose initialiser uses it; members are initialised in declaration
    // order. The folder and its file go when the Installer is destroyed.
    QTemporaryDir dir;
    QString path;
    QString checksum;
    QString signature;
    QString manifestSignature;
    qint64 size = 0;
    UpdateSigner signer = UpdateSigner::generate();

    // Writes and hashes the file piece by piece, so only about 1 MiB of it is held at a time.
    explicit Installer(qint64 bytes) : path(dir.filePath("setup.exe")), size(bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QCryptographicHash md5(QCryptographicHash::Md5), sha(QCryptographicHash::Sha256);
        QByteArray piece(1 << 20, '\0');
        for (qint64 done = 0; done < bytes; done += piece.size()) {
            // The pattern depends on the offset in the whole file, so pieces differ: byte 0 of the
            // first is 0x00, byte 0 of the second 0x9B.
            for (int i = 0; i < piece.size(); ++i)
                piece[i] = char((done + i) * 2654435761u >> 24);
            const QByteArray part = piece.left(int(qMin<qint64>(piece.size(), bytes - done)));
            file.write(part);
            md5.addData(part);
            sha.addData(part);
        }
        // The checksum is made from the MD5 as hex text, the signatures from the raw SHA-256
        // bytes. The manifest's version and size must equal those in the offer of
        // BM_FullVerification.
        checksum = signer.checksum(md5.result().toHex());
        signature = signer.sign(sha.result());
        manifestSignature = signer.signManifest("3.0.51", bytes, sha.result());
    }
};

// Only the variable's presence counts, whatever its value; both arguments, 64 and 512, then mean 1
// MiB.
qint64 sizeFor(int mib) {
    return (std::getenv("TAVRO_BENCH_SMALL") ? 1 : mib) * qint64(1 << 20);
}

// Built on first request and kept, so both benchmarks read the same file for a given argument, and
// making it stays outside their timed loops.
Installer& installer(int mib) {
    static std::map<int, std::unique_ptr<Installer>> made;
    auto& slot = made[mib];
    if (!slot) slot = std::make_unique<Installer>(sizeFor(mib));
    return *slot;
}

void BM_FullVerification(benchmark::State& state) {
    Installer& in = installer(int(state.range(0)));
    for (auto _ : state) {
        const InstallerOffer offer{"windows",   "3.0.51",     in.size,
                                   in.checksum, in.signature, in.manifestSignature};
        // An empty answer means the installer was accepted; any other text is the reason for
        // refusal and becomes the benchmark's error.
        const QString why = verifyInstaller(in.path, offer, "3.0.50", in.signer.keys);
        if (!why.isEmpty()) state.SkipWithError(why.toStdString().c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size);
}

void BM_OpenSslDigestsPeer(benchmark::State& state) {
    Installer& in = installer(int(state.range(0)));
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        QFile file(in.path);
        file.open(QIODevice::ReadOnly);
        EVP_MD_CTX* md5 = EVP_MD_CTX_new();
        EVP_MD_CTX* sha = EVP_MD_CTX_new();
        EVP_DigestInit_ex(md5, EVP_md5(), nullptr);
        EVP_DigestInit_ex(sha, EVP_sha256(), nullptr);
        // Stops at the end of the file (0) and on a read error (-1) alike.
        for (qint64 n; (n = file.read(buffer.data(), qint64(buffer.size()))) > 0;) {
            EVP_DigestUpdate(md5, buffer.data(), size_t(n));
            EVP_DigestUpdate(sha, buffer.data(), size_t(n));
        }
        unsigned char out[EVP_MAX_MD_SIZE];
        // Both digests go to the same buffer, the second over the first; only the work of
        // computing them matters here.
        EVP_DigestFinal_ex(md5, out, nullptr);
        EVP_DigestFinal_ex(sha, out, nullptr);
        benchmark::DoNotOptimize(out);
        EVP_MD_CTX_free(md5);
        EVP_MD_CTX_free(sha);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size);
}

}  // namespace

// The same sizes in MiB for both, so their byte rates can be compared row by row.
BENCHMARK(BM_FullVerification)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslDigestsPeer)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
