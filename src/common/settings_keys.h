#pragma once

#include <QString>

// The sections, keys and defaults of the settings file (kSettingsFileName,
// "Sys_Set.ini") that Numyra, Update and the build's generator share. One
// definition each, so that the programs never disagree about a default.

// The draw database, relative to the program folder.
inline const QString kDatabaseFileName = QStringLiteral("Data/MDB.db");

// The installed release.
inline const QString kVersionSection = QStringLiteral("软件版本号");
inline const QString kProductKey = QStringLiteral("软件编号"); // asked of the version service
inline const QString kDefaultProduct = QStringLiteral("NMY3");
inline const QString kVersionKey = QStringLiteral("版本号");
inline const QString kDefaultVersion = QStringLiteral("1.0");
inline const QString kUpdateListKey = QStringLiteral("更新列表"); // the updater's list on the server
inline const QString kDefaultUpdateList = QStringLiteral("tmp.txt");
inline const QString kReleasePageKey = QStringLiteral("升级网页说明");
// The Ed25519 public key (base64 of its 32 bytes) whose signature an update
// list must carry; the release maintainer keeps the private half, which
// never enters the repository. An absent or empty value means this one.
inline const QString kUpdatePublicKeyKey = QStringLiteral("升级公钥");
inline const QString kDefaultUpdatePublicKey = QStringLiteral("pGP1DPQRQ0t8D4unv7mNYmtQfrFDnJwrTl4cKGaHDgM=");
// A version the updater could not install completely; the main program
// then skips one hand-off.
inline const QString kUnfinishedVersionKey = QStringLiteral("未完成升级版本");
// The newer release the user was last told of when the program folder is
// the package manager's (Numyra then starts no updater).
inline const QString kToldVersionKey = QStringLiteral("已告知版本");

// Whether Numyra fetches the draws by itself (at start, on opening a
// lottery, every evening); 1 or 0. 网上更新 works either way.
inline const QString kDrawRefreshSection = QStringLiteral("开奖数据");
inline const QString kAutoRefreshKey = QStringLiteral("自动更新开奖数据");
inline constexpr int kDefaultAutoRefresh = 1;

// The lottery shown at start.
inline const QString kLotterySection = QStringLiteral("DangQianCp");
inline const QString kLotteryKey = QStringLiteral("Cpname");
inline const QString kDefaultLottery = QStringLiteral("体彩排列3");

// The servers' addresses (see server_urls.h for the defaults).
inline const QString kServerSection = QStringLiteral("服务器");
inline const QString kDataServerKey = QStringLiteral("数据服务器");
inline const QString kWebSiteKey = QStringLiteral("网站");
