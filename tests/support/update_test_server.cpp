#include "support/update_test_server.h"

#include "support/test_support.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace TestSupport {

namespace {

QString keyFixture(TestKey key)
{
    return key == TestKey::Release ? QStringLiteral("update_keys/test_only_release_ed25519.pem")
                                   : QStringLiteral("update_keys/test_only_attacker_ed25519.pem");
}

} // namespace

QByteArray fixtureFile(const QString &relative)
{
    QFile file(sourceFolder() + QStringLiteral("tests/fixtures/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString testUpdatePublicKey()
{
    return QString::fromLatin1(
        fixtureFile(QStringLiteral("update_keys/test_only_release_ed25519.pub")).trimmed());
}

QByteArray testSignature(const QByteArray &bytes, TestKey key)
{
    const QByteArray pem = fixtureFile(keyFixture(key));
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                        &BIO_free);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    const bool signedOk =
        pkey && context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())) == 1;
    ERR_clear_error();
    if (!signedOk || length != 64)
        qFatal("cannot sign with the test key %s", qPrintable(keyFixture(key)));
    return signature;
}

QByteArray testSignatureFile(const QByteArray &bytes, TestKey key)
{
    return testSignature(bytes, key).toBase64() + '\n';
}

UpdateTestServer::UpdateTestServer()
    : HttpTestServer(QHostAddress::LocalHost, fixtureFile(QStringLiteral("tls/localhost.pem")),
                     fixtureFile(QStringLiteral("tls/localhost.key")))
{}

QByteArray UpdateTestServer::authority()
{
    return fixtureFile(QStringLiteral("tls/ca.pem"));
}

QString UpdateTestServer::secureUrl() const
{
    return QStringLiteral("https://localhost:%1/").arg(port());
}

void UpdateTestServer::setSignedList(const QString &path, const QByteArray &list, TestKey key)
{
    setBody(path, list);
    setBody(path + QStringLiteral(".sig"), testSignatureFile(list, key));
}

} // namespace TestSupport
