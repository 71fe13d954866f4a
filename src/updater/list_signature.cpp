#include "updater/list_signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace ListSignature {

namespace {

struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Strict base64 of exactly size bytes, blanks and line ends around allowed.
Result<QByteArray> decodeExactly(const QByteArray &text, qsizetype size, const QString &what)
{
    const QByteArray trimmed = text.trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    if (trimmed.isEmpty() || !decoded || decoded.decoded.size() != size)
        return Failure(QStringLiteral("%1格式无效: 应为 %2 字节的 base64 文本").arg(what).arg(size));
    return decoded.decoded;
}

} // namespace

Result<QByteArray> publicKeyFromText(const QString &text)
{
    return decodeExactly(text.toLatin1(), kPublicKeyBytes, QStringLiteral("升级公钥"));
}

Result<QByteArray> signatureFromFile(const QByteArray &file)
{
    return decodeExactly(file, kSignatureBytes, QStringLiteral("更新列表的签名"));
}

Status verifyListSignature(const QByteArray &list, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != kPublicKeyBytes)
        return Failure(QStringLiteral("升级公钥无效: 应为 %1 字节").arg(kPublicKeyBytes));
    if (signature.size() != kSignatureBytes)
        return Failure(QStringLiteral("更新列表的签名无效: 应为 %1 字节").arg(kSignatureBytes));
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()),
        size_t(publicKey.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 signs the message itself: no digest is named, and the whole
    // list goes in at once.
    const bool set =
        key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1;
    const int verified =
        set ? EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                               size_t(signature.size()),
                               reinterpret_cast<const unsigned char *>(list.constData()), size_t(list.size()))
            : -1;
    // The queue is the thread's: an entry left there would be reported by
    // the next TLS connection as its own.
    ERR_clear_error();
    if (!set)
        return Failure(QStringLiteral("无法检查更新列表的签名: 加密库无法使用升级公钥"));
    if (verified != 1)
        return Failure(
            QStringLiteral("更新列表的签名不符: 列表不是用 Numyra 的发布密钥签名的, 或者在传输途中被改动过"));
    return {};
}

} // namespace ListSignature
