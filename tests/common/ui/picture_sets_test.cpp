#include "common/ui/picture_sets.h"
#include "shell/ui/splash_window.h"

#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every picture gets its own size, so a look-up shows which file it found.
void writePicture(const TestSupport::TempFolder &folder, const QString &name, int width,
                  const char *format = "BMP")
{
    QImage image(width, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A failed assertion returns from this helper only, so the calling test carries on, already
    // marked as failed.
    ASSERT_TRUE(image.save(folder.file(name), format)) << name.toStdString();
}

TEST(PictureSets, BucketsByFirstCharacterAndLooksUpWithoutCase)
{
    TestSupport::TempFolder folder;
    writePicture(folder, u"Qin_5.bmp"_s, 5);
    writePicture(folder, u"B_1.bmp"_s, 11);
    writePicture(folder, u"a.bmp"_s, 3);
    writePicture(folder, u"b_2.BMP"_s, 12);
    writePicture(folder, u"notes.png"_s, 9, "PNG");
    folder.write(u"broken.bmp"_s, "not a picture");
    // Not listed: what is no file, and hidden files.
    ASSERT_TRUE(QDir().mkpath(folder.file(u"folder.bmp"_s)));
    ASSERT_TRUE(QFile::link(folder.file(u"gone.bmp"_s), folder.file(u"dangling.bmp"_s)));
    writePicture(folder, u".hidden.bmp"_s, 4);
    // A link to a picture is one.
    ASSERT_TRUE(QDir().mkpath(folder.file(u"sub"_s)));
    writePicture(folder, u"sub/c.bmp"_s, 13);
    ASSERT_TRUE(QFile::link(folder.file(u"sub/c.bmp"_s), folder.file(u"C.bmp"_s)));

    Get_Bmp_Inf set;
    QStringList failed;
    set.load(folder.path(), &failed);
    EXPECT_EQ(failed, QStringList{folder.file(u"broken.bmp"_s)});
    EXPECT_EQ(set.count(), 5);

    QStringList buckets;
    for (const Get_Bmp_Inf::Bucket &b : set.buckets())
        buckets.append(QString(b.first) + u':' + b.names.join(u','));
    EXPECT_EQ(buckets, (QStringList{u"a:a.bmp"_s, u"b:B_1.bmp,b_2.BMP"_s, u"c:C.bmp"_s, u"q:Qin_5.bmp"_s}));

    struct Case
    {
        QString name;
        int width; // 0: none
    };
    const Case cases[] = {
        {u"qin_5"_s, 5}, {u"QIN_5.BMP"_s, 5},  {u"Qin_5.bmp"_s, 5},   {u"b_1.bmp"_s, 11},
        {u"B_2"_s, 12},  {u"A"_s, 3},          {u"c"_s, 13},          {u"hidden"_s, 0},
        {u"notes"_s, 0}, {u"broken.bmp"_s, 0}, {u"missing.bmp"_s, 0}, {QString(), 0},
    };
    for (const Case &c : cases) {
        const QPixmap p = set.picture(c.name);
        EXPECT_EQ(p.isNull() ? 0 : p.width(), c.width) << c.name.toStdString();
        EXPECT_EQ(set.loaded(c.name) != nullptr, c.width != 0) << c.name.toStdString();
    }

    // A picture that arrives after the start is read from the folder, and
    // not kept.
    writePicture(folder, u"late.bmp"_s, 21);
    EXPECT_EQ(set.picture(u"late"_s).width(), 21);
    EXPECT_EQ(set.loaded(u"late"_s), nullptr);
    EXPECT_EQ(set.count(), 5);

    set.clear();
    EXPECT_TRUE(set.picture(u"a"_s).isNull());
}

// The folder is listed at start and a picture decoded when it is first
// looked up: one that went from the folder in between is not found then.
TEST(PictureSets, DecodesOnFirstLookUp)
{
    TestSupport::TempFolder folder;
    writePicture(folder, u"a.bmp"_s, 3);
    writePicture(folder, u"gone.bmp"_s, 40);

    Get_Bmp_Inf set;
    QStringList failed;
    set.load(folder.path(), &failed);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(set.count(), 2);
    ASSERT_EQ(set.buckets().size(), 2u);
    EXPECT_TRUE(set.buckets()[0].pictures[0].isNull()) << "nothing decoded before a look-up";

    const QPixmap *a = set.loaded(u"A.BMP"_s);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 3);
    EXPECT_EQ(set.loaded(u"a"_s), a) << "decoded once, then kept";

    // Remove the file before its first look-up, as a picture already decoded would be kept.
    ASSERT_TRUE(QFile::remove(folder.file(u"gone.bmp"_s)));
    EXPECT_EQ(set.loaded(u"gone"_s), nullptr);
    EXPECT_TRUE(set.picture(u"gone"_s).isNull());
}

TEST(SplashWindow, SizesToItsPictureAndClosesOnClick)
{
    TestSupport::TempFolder withPicture;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // QImage::save() does not create missing directories.
    QDir().mkpath(withPicture.file(u"Image"_s));
    ASSERT_TRUE(image.save(withPicture.file(u"Image/login.jpg"_s), "JPG"));
    TestSupport::TempFolder without;

    struct Case
    {
        QString folder;
        QSize size;
    };
    for (const Case &c : {Case{withPicture.path(), {200, 100}},
                          Case{without.path(), {TF_LoginPic::kWidth, TF_LoginPic::kHeight}}}) {
        // The window must delete itself; QPointer turns null when that happens.
        QPointer<TF_LoginPic> splash = new TF_LoginPic(c.folder);
        splash->show();
        EXPECT_EQ(splash->size(), c.size);
        QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(splash->isVisible());
        // No event loop runs here, so the deferred deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
    }
}

} // namespace
