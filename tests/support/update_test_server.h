#pragma once

#include "support/http_test_server.h"

#include <QByteArray>
#include <QString>

namespace TestSupport {

// The test key pairs of tests/fixtures/update_keys. Their private halves
// are in the repository: nothing they sign is ever trusted outside tests.
enum class TestKey {
    Release,  // stands in for the release maintainer's key
    Attacker, // someone else's key
};

// The public half of the test release key, as the setting "升级公钥" holds it.
QString testUpdatePublicKey();
// The Ed25519 signature (64 bytes) of bytes with a test key.
QByteArray testSignature(const QByteArray &bytes, TestKey key = TestKey::Release);
// The ".sig" file the release script publishes: the signature in base64
// on one line.
QByteArray testSignatureFile(const QByteArray &bytes, TestKey key = TestKey::Release);

// A file of tests/fixtures (path relative to it); empty when unreadable.
QByteArray fixtureFile(const QString &relative);

// The update server of the updater's tests: https with the test
// certificate of tests/fixtures/tls (for the name "localhost" only), so
// the updater must be given authority() to trust it.
class UpdateTestServer : public HttpTestServer
{
  public:
    UpdateTestServer();

    // The authority (PEM) that issued the server's certificate.
    static QByteArray authority();
    // "https://localhost:<port>/": the name the certificate is for.
    QString secureUrl() const;

    // Serves the list at path and its signature with key at path + ".sig".
    void setSignedList(const QString &path, const QByteArray &list, TestKey key = TestKey::Release);
};

} // namespace TestSupport
