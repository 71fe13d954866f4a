#include "common/settings_keys.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "support/update_test_server.h"
#include "updater/list_signature.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using TestSupport::TestKey;

namespace {

const QByteArray kList =
    "down/Numyra=Numyra=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\r\n"
    "down/MDB.db=Data\\MDB.db=60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752\r\n";

QByteArray flipped(QByteArray bytes, qsizetype index, int bit)
{
    bytes[index] = char(bytes.at(index) ^ (1 << bit));
    return bytes;
}

QByteArray key(const QString &text)
{
    const Result<QByteArray> k = ListSignature::publicKeyFromText(text);
    return k ? *k : QByteArray();
}

} // namespace

// Only the release key's signature over exactly the bytes of the list
// lets a list through: one bit anywhere, another key, a signature cut or
// missing, all fail.
TEST(ListSignature, OnlyTheReleaseKeysSignatureOfTheExactListVerifies)
{
    const QByteArray good = TestSupport::testSignature(kList);
    const QByteArray testKey = key(TestSupport::testUpdatePublicKey());
    ASSERT_EQ(testKey.size(), ListSignature::kPublicKeyBytes);
    ASSERT_EQ(good.size(), ListSignature::kSignatureBytes);
    const struct
    {
        const char *what;
        QByteArray list;
        QByteArray signature;
        QByteArray publicKey;
        bool verifies;
    } cases[] = {
        {"good", kList, good, testKey, true},
        {"an empty list, signed", {}, TestSupport::testSignature({}), testKey, true},
        {"a bit flipped in the list's first byte", flipped(kList, 0, 0), good, testKey, false},
        {"a bit flipped in the list's last byte", flipped(kList, kList.size() - 1, 7), good, testKey, false},
        {"a bit flipped in a checksum", flipped(kList, kList.indexOf("9f86") + 1, 3), good, testKey, false},
        {"a line end changed", QByteArray(kList).replace("\r\n", "\n"), good, testKey, false},
        {"a line added", kList + "down/x=x=" + QByteArray(64, '0') + "\r\n", good, testKey, false},
        {"the list cut at a line end", kList.left(kList.indexOf('\n') + 1), good, testKey, false},
        {"an empty list", {}, good, testKey, false},
        {"a bit flipped in the signature's first byte", kList, flipped(good, 0, 0), testKey, false},
        {"a bit flipped in the signature's last byte", kList, flipped(good, 63, 6), testKey, false},
        {"another key's signature", kList, TestSupport::testSignature(kList, TestKey::Attacker), testKey,
         false},
        {"checked against the shipped key", kList, good, key(kDefaultUpdatePublicKey), false},
        {"a bit flipped in the key", kList, good, flipped(testKey, 5, 2), false},
        {"a truncated signature", kList, good.left(63), testKey, false},
        {"a signature one byte too long", kList, good + '\0', testKey, false},
        {"an empty signature", kList, {}, testKey, false},
        {"an empty key", kList, good, {}, false},
        {"a truncated key", kList, good, testKey.left(31), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = ListSignature::verifyListSignature(c.list, c.signature, c.publicKey);
        EXPECT_EQ(s.ok(), c.verifies) << s.error().toStdString();
        if (!c.verifies) {
            EXPECT_FALSE(s.error().isEmpty());
        }
    }
}

TEST(ListSignature, SignatureFilesAndKeysAreBase64OfTheirExactSize)
{
    const QByteArray signature = TestSupport::testSignature(kList);
    const QByteArray base64 = signature.toBase64();
    const struct
    {
        const char *what;
        QByteArray file;
        bool ok;
    } files[] = {
        {"one line", base64 + '\n', true},
        {"CR LF and blanks around", "  " + base64 + "\r\n\r\n", true},
        {"no line end", base64, true},
        {"the raw bytes", signature, false},
        {"a character that is not base64", QByteArray(base64).replace(10, 1, "*"), false},
        {"63 bytes", signature.left(63).toBase64(), false},
        {"65 bytes", QByteArray(signature + 'x').toBase64(), false},
        {"two signatures", base64 + '\n' + base64 + '\n', false},
        {"an error page", "<html>404</html>\r\n", false},
        {"empty", {}, false},
        {"only a line end", "\r\n", false},
    };
    for (const auto &c : files) {
        SCOPED_TRACE(c.what);
        const Result<QByteArray> s = ListSignature::signatureFromFile(c.file);
        ASSERT_EQ(s.ok(), c.ok) << s.error().toStdString();
        if (c.ok) {
            EXPECT_EQ(*s, signature);
        } else {
            EXPECT_TRUE(s.error().startsWith(QStringLiteral("更新列表的签名格式无效")))
                << s.error().toStdString();
        }
    }

    const struct
    {
        const char *what;
        QString text;
        bool ok;
    } keys[] = {
        {"the shipped key", kDefaultUpdatePublicKey, true},
        {"the test key", TestSupport::testUpdatePublicKey(), true},
        {"empty", QString(), false},
        {"31 bytes", QString::fromLatin1(QByteArray(31, 'k').toBase64()), false},
        {"not Latin-1", QStringLiteral("升级公钥"), false},
        {"a PEM line", QStringLiteral("-----BEGIN PUBLIC KEY-----"), false},
    };
    for (const auto &c : keys) {
        SCOPED_TRACE(c.what);
        const Result<QByteArray> k = ListSignature::publicKeyFromText(c.text);
        EXPECT_EQ(k.ok(), c.ok) << k.error().toStdString();
        if (c.ok) {
            EXPECT_EQ(k->size(), ListSignature::kPublicKeyBytes);
        }
    }
}

// The release script writes signatures the program accepts, with a key
// given by path or by environment, and prints the public key the
// settings hold for it.
TEST(ListSignature, TheReleaseScriptSignsWhatTheProgramVerifies)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(QStringLiteral("tmp.txt"), kList));
    const QString script = TestSupport::sourceFolder() + QStringLiteral("scripts/sign_update_list.sh");
    const QString privateKey = TestSupport::sourceFolder() +
                               QStringLiteral("tests/fixtures/update_keys/test_only_release_ed25519.pem");
    const auto runScript = [&](const QStringList &arguments, const QByteArray &keyInEnvironment = {}) {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("NUMYRA_RELEASE_KEY"));
        if (!keyInEnvironment.isEmpty())
            environment.insert(QStringLiteral("NUMYRA_RELEASE_KEY"),
                               QString::fromLocal8Bit(keyInEnvironment));
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral("bash"), QStringList{script} + arguments);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::pair<int, QByteArray>(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                                          p.readAllStandardOutput());
    };

    const QString list = dir.file(QStringLiteral("tmp.txt"));
    const QString sig = list + QStringLiteral(".sig");
    const struct
    {
        const char *what;
        QStringList arguments;
        QByteArray environment;
    } ways[] = {
        {"key by path", {QStringLiteral("--key"), privateKey, list}, {}},
        {"key by environment", {list}, privateKey.toLocal8Bit()},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.what);
        QFile::remove(sig);
        EXPECT_EQ(runScript(w.arguments, w.environment).first, 0);
        const Result<QByteArray> signature =
            ListSignature::signatureFromFile(dir.read(QStringLiteral("tmp.txt.sig")));
        ASSERT_TRUE(signature.ok()) << signature.error().toStdString();
        EXPECT_TRUE(
            ListSignature::verifyListSignature(kList, *signature, key(TestSupport::testUpdatePublicKey())));
    }

    const auto publicKey = runScript({QStringLiteral("--public-key"), QStringLiteral("--key"), privateKey});
    EXPECT_EQ(publicKey.first, 0);
    EXPECT_EQ(QString::fromLatin1(publicKey.second.trimmed()), TestSupport::testUpdatePublicKey());

    // Without a key, or with a key that is no private key, nothing is written.
    QFile::remove(sig);
    EXPECT_NE(runScript({list}).first, 0);
    EXPECT_NE(runScript({QStringLiteral("--key"), list, list}).first, 0);
    EXPECT_FALSE(QFile::exists(sig));
}
