#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

// The update list is the root of trust of an update: it names every file
// with its SHA-256, and it counts only when it carries the Ed25519
// signature of the release key, checked against the public key the
// program ships (section "软件版本号", key "升级公钥", default
// kDefaultUpdatePublicKey). The signature is published beside the list as
// "<list>.sig": the 64 bytes of the signature in base64 on one line
// (blanks and line ends around it do not count), as
// scripts/sign_update_list.sh writes it. The public key is written the
// same way: base64 of its 32 bytes.
namespace ListSignature {

constexpr qsizetype kPublicKeyBytes = 32;
constexpr qsizetype kSignatureBytes = 64;
// Largest signature file read: its line with generous room for blanks.
constexpr qint64 kMaxSignatureFileBytes = 1024;

// The key of a setting's value; a failure when it is not the base64 of
// exactly 32 bytes.
Result<QByteArray> publicKeyFromText(const QString &text);

// The signature of a ".sig" file; a failure when it is not the base64 of
// exactly 64 bytes.
Result<QByteArray> signatureFromFile(const QByteArray &file);

// Succeeds only when signature (64 bytes) is publicKey's (32 bytes)
// Ed25519 signature of exactly these bytes of the list.
Status verifyListSignature(const QByteArray &list, const QByteArray &signature, const QByteArray &publicKey);

} // namespace ListSignature
