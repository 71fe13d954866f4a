/*
 * Tests the set operations and the saved set list with no window open. Entries carry their flags
 * as the texts "1" and "0", from the helper that builds them through to the header lines of the
 * saved file. The intersection is checked twice, against lists written by hand and against a slow
 * reference that asks the same question of all 1000 numbers. The list tests write into a temporary
 * folder of their own and compare the bytes on disk as well as the sets read back, so a writer and
 * a reader that share a mistake do not pass.
 */
#include "common/text_file.h"
#include "filter/number_sets.h"
#include "support/test_support.h"
#include "tools/set_statistics.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The braces fill the entry by position: name, numbers, use, keep, tolerant. The three flags have
// the same type, so swapping two of them still compiles. The defaults give a set that is in use,
// kept and not tolerant.
NumberSetEntry set(const QString &name, const QStringList &numbers, const char *use = "1",
                   const char *keep = "1", const char *tolerant = "0")
{
    return {name, numbers, QLatin1String(use), QLatin1String(keep), QLatin1String(tolerant)};
}

// The rule written out plainly, number by number, for comparison.
QStringList referenceIntersection(const SetCollection &sets, SetTolerance tol)
{
    QStringList out;
    // Counting up makes the result ascending and free of duplicates whatever the order in the
    // sets; pieces such as "abc" or "1234" are never asked for, so they drop out.
    for (int v = 0; v < 1000; ++v) {
        const QString n = numberText(v);
        int errors = 0;
        bool excluded = false;
        for (const NumberSetEntry &s : sets) {
            // With no set in use and no tolerance every number would pass here, while
            // intersectSets reports an error; callers must supply at least one set in use.
            if (s.use != u"1")
                continue;
            // A miss is a kept set that lacks the number, or a set with keep 0 that holds it.
            if (s.numbers.contains(n) != (s.keep == u"1")) {
                if (s.tolerant == u"1" && tol.on)
                    ++errors;
                else {
                    excluded = true;
                    break;
                }
            }
        }
        // Both ends of the range count. With 1…1 and two tolerant sets, 002 in both has 0 errors
        // and is dropped, while 001 in only one has 1 error and stays.
        if (!excluded && (!tol.on || (tol.beg <= errors && errors <= tol.end)))
            out.append(n);
    }
    return out;
}

TEST(SetStatistics, IntersectionCases)
{
    const struct
    {
        const char *what;
        SetCollection sets;
        SetTolerance tolerance;
        QStringList expected;
    } cases[] = {
        {"one kept set: its distinct numbers ascending",
         {set(u"a"_s, {u"500"_s, u"007"_s, u"500"_s, u"abc"_s, u"1234"_s})},
         {},
         {u"007"_s, u"500"_s}},
        {"two tolerant kept sets, 1…1: numbers in exactly one",
         {set(u"a"_s, {u"001"_s, u"002"_s}, "1", "1", "1"), set(u"b"_s, {u"002"_s, u"003"_s}, "1", "1", "1")},
         {true, 1, 1},
         {u"001"_s, u"003"_s}},
        {"tolerant flags without the 容错 box: a plain intersection",
         {set(u"a"_s, {u"001"_s, u"002"_s}, "1", "1", "1"), set(u"b"_s, {u"002"_s, u"003"_s}, "1", "1", "1")},
         {false, 1, 1},
         {u"002"_s}},
        {"a set with keep 0 removes its numbers",
         {set(u"a"_s, {u"001"_s, u"002"_s, u"003"_s}), set(u"b"_s, {u"002"_s}, "1", "0")},
         {},
         {u"001"_s, u"003"_s}},
        {"a set not in use takes no part",
         {set(u"a"_s, {u"001"_s, u"002"_s}), set(u"b"_s, {u"002"_s}, "0")},
         {},
         {u"001"_s, u"002"_s}},
        {"an untolerated miss rejects even with the box on",
         {set(u"a"_s, {u"001"_s, u"002"_s}), set(u"b"_s, {u"002"_s, u"003"_s}, "1", "1", "1")},
         {true, 0, 1},
         {u"001"_s, u"002"_s}},
    };
    // In the last case 001 misses only the tolerant set b, 1 error within 0…1, and stays; 003
    // misses the set a, which tolerates nothing, and is out although one error would be allowed.
    for (const auto &c : cases) {
        const Result<QStringList> r = intersectSets(c.sets, c.tolerance);
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(*r, c.expected) << c.what;
        EXPECT_EQ(*r, referenceIntersection(c.sets, c.tolerance)) << c.what;
    }

    // No set in use is an error with its own message, not an empty result.
    const Result<QStringList> none = intersectSets({set(u"a"_s, {u"001"_s}, "0")}, {});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), u"请选择要交集的组合"_s);
}

TEST(SetStatistics, IntersectionAgreesWithThePlainRuleOnRandomLists)
{
    // The fixed seed repeats the same draws on each run of a build, so a failing round can be run
    // again.
    QRandomGenerator rng(19);
    for (int round = 0; round < 60; ++round) {
        SetCollection sets;
        const int count = 1 + int(rng.bounded(5));
        for (int s = 0; s < count; ++s) {
            QStringList numbers;
            const int size = int(rng.bounded(400));
            for (int i = 0; i < size; ++i)
                numbers.append(numberText(int(rng.bounded(1000))));
            sets.append(set(u"s"_s + QString::number(s), numbers, rng.bounded(4) ? "1" : "0",
                            rng.bounded(3) ? "1" : "0", rng.bounded(2) ? "1" : "0"));
        }
        // The draws may leave every set out of use, which is the error case and would stop the
        // test at the ok() check.
        sets[0].use = u"1"_s;
        // The range may come out reversed, such as 2…1. No error count fits it, so with the
        // tolerance on both sides must give an empty list.
        const int beg = int(rng.bounded(3)), end = int(rng.bounded(4));
        const SetTolerance tol{rng.bounded(2) == 1, beg, end};
        const Result<QStringList> r = intersectSets(sets, tol);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, referenceIntersection(sets, tol)) << "round " << round;
    }
}

TEST(SetStatistics, UnionKeepsFirstAppearanceOfSetsInUse)
{
    const SetCollection sets = {set(u"a"_s, {u"300"_s, u"100"_s, u"300"_s}), set(u"b"_s, {u"999"_s}, "0"),
                                set(u"c"_s, {u"100"_s, u"x1y"_s, u"200"_s}, "1", "0")};
    // The second 300 and the 100 of c are repeats, and b is not in use. The union keeps x1y,
    // though it is no number, and takes c in spite of its keep flag of 0.
    EXPECT_EQ(unionSets(sets), (QStringList{u"300"_s, u"100"_s, u"x1y"_s, u"200"_s}));
    EXPECT_TRUE(unionSets({set(u"a"_s, {u"001"_s}, "0")}).isEmpty());
}

TEST(SetStatistics, FindNamesTheSetsInUse)
{
    const SetCollection sets = {set(u"甲"_s, {u"123"_s}), set(u"乙"_s, {u"456"_s}), set(u"丙"_s, {u"123"_s}),
                                set(u"丁"_s, {u"123"_s}, "0")};
    // 丁 holds 123 too but is not in use, so the answer leaves it out.
    const SetFindOutcome found = findInSets(sets, u"123"_s);
    EXPECT_EQ(found.status, SetFindOutcome::Status::Found);
    EXPECT_EQ(found.lines, (QStringList{u"您要查找的号码：123"_s, QString(), u"存在于下列集合中："_s,
                                        QString(), u"[甲], [丙]"_s}));

    const SetFindOutcome missing = findInSets(sets, u"999"_s);
    EXPECT_EQ(missing.status, SetFindOutcome::Status::NotFound);
    EXPECT_EQ(missing.message, u"您要查找的号码 999 在集合列表中没有找到!"_s);
    EXPECT_EQ(missing.caption, u"提醒"_s);

    EXPECT_EQ(findInSets(sets, u"12"_s).message, u"请正确输入要查询的号码!"_s);
    EXPECT_EQ(findInSets({}, u"123"_s).message, u"请限定交集数据!"_s);
}

TEST(SetStatistics, NamesTheFileCanHoldBack)
{
    const SetCollection sets = {set(u"a"_s, {u"001"_s}), set(u"bets"_s, {u"001"_s}), set(u"bets(1)"_s, {})};
    EXPECT_TRUE(checkSetName(u"新集合"_s, sets).ok());
    EXPECT_EQ(checkSetName(QString(), sets).error(), u"请输入集合名称!"_s);
    EXPECT_EQ(checkSetName(u"a"_s, sets).error(), u"集合名称重复!"_s);
    // A comma parts the fields of a header line, braces enclose it and a line break ends it, so a
    // name with one of these could not be read back.
    for (const QString &bad : {u"a,b"_s, u"{x"_s, u"x}"_s, u"a\nb"_s, u"a\rb"_s})
        EXPECT_FALSE(checkSetName(bad, sets).ok()) << bad.toStdString();
    // GBK has no code for this character, so the file could not hold the name.
    EXPECT_FALSE(checkSetName(u"😀"_s, sets).ok());

    // The name ends at the first dot, which leaves "bets". That and "bets(1)" are taken, so the
    // next free number is 2.
    EXPECT_EQ(setNameForFile(u"bets.2024.txt"_s, sets), u"bets(2)"_s);
    EXPECT_EQ(setNameForFile(u"大底.txt"_s, sets), u"大底"_s);
    // The comma and each brace turn into an underscore, one for one.
    EXPECT_EQ(setNameForFile(u"x,{y}.txt"_s, sets), u"x__y_"_s);
}

TEST(SetListFile, RoundTripWithTheSavedLayout)
{
    // 25 numbers fill two lines of ten and leave five for a third, which tests both full and
    // partly filled lines.
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many.append(numberText(i * 37));
    const SetCollection sets = {set(u"大底 一"_s, many, "1", "0", "1"),
                                set(u"b"_s, {u"007"_s, u"12x"_s}, "0")};
    TestSupport::TempFolder dir;
    const QString path = dir.file(u"list.NMY"_s);
    ASSERT_TRUE(saveSetList(path, sets).ok());

    const QByteArray bytes = dir.read(u"list.NMY"_s);
    const QStringList lines = TextFile::decodeGbk(bytes).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 7); // six lines and the empty piece after the last CR LF
    // The header order is use, name, keep, tolerant, unlike the order of the entry's fields.
    EXPECT_EQ(lines[0], u"{1,大底 一,0,1}"_s);
    EXPECT_EQ(lines[1].split(u' ').size(), 10);
    EXPECT_FALSE(lines[1].endsWith(u' '));
    EXPECT_FALSE(lines[2].endsWith(u' '));
    // Only the last line of this set ends with a blank; reading must not make an empty number of
    // it.
    EXPECT_EQ(lines[3], many.mid(20).join(u' ') + u' ');
    EXPECT_EQ(lines[4], u"{0,b,1,0}"_s);
    EXPECT_EQ(lines[5], u"007 12x "_s);
    EXPECT_TRUE(bytes.contains(TextFile::encodeGbk(u"大底"_s)));

    const Result<SetCollection> back = loadSetList(path);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    ASSERT_EQ(back->size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ((*back)[i].name, sets[i].name);
        EXPECT_EQ((*back)[i].numbers, sets[i].numbers);
        EXPECT_EQ((*back)[i].use, sets[i].use);
        EXPECT_EQ((*back)[i].keep, sets[i].keep);
        EXPECT_EQ((*back)[i].tolerant, sets[i].tolerant);
    }
}

// GBK names whose bytes are valid UTF-8 (隆 is C2 A1, UTF-8 for ¡) must
// not turn into other names when the file is read again.
TEST(SetListFile, NamesWhoseGbkLooksLikeUtf8ReadBackTheSame)
{
    TestSupport::TempFolder dir;
    const QString path = dir.file(u"list.NMY"_s);
    for (const QString &name : {u"隆"_s, u"兴隆"_s, u"a隆b"_s}) {
        const SetCollection sets = {set(name, {u"123"_s, u"456"_s}, "1", "0", "1")};
        ASSERT_TRUE(saveSetList(path, sets).ok());
        const Result<SetCollection> back = loadSetList(path);
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        ASSERT_EQ(back->size(), 1);
        EXPECT_EQ(back->first().name, name);
        EXPECT_EQ(back->first().numbers, sets.first().numbers);
        // The bytes are compared as well, since a name written in another encoding that the reader
        // also accepts would still read back right.
        const QByteArray header = "{1,"_ba + TextFile::encodeGbk(name) + ",0,1}\r\n"_ba;
        EXPECT_TRUE(dir.read(u"list.NMY"_s).startsWith(header));
    }
}

TEST(SetListFile, DamagedFilesAreRefusedWhole)
{
    const struct
    {
        const char *what;
        QStringList lines;
        const char *mentions;
    } cases[] = {
        {"numbers before the first header", {u"123 456"_s, u"{1,a,1,0}"_s, u"789"_s}, "第 1 行"},
        {"no closing brace", {u"{1,a,1,0}"_s, u"123"_s, u"{1,b,1,0"_s}, "第 3 行"},
        {"a comma too many", {u"{1,a,b,1,0}"_s}, "第 1 行"},
        {"three fields", {u"{1,a,1}"_s}, "第 1 行"},
        {"a flag that is not 1 or 0", {u"{1,a,2,0}"_s}, "第 1 行"},
        {"nothing but blank lines", {QString(), u"  "_s}, "没有集合"},
        {"an empty file", {}, "没有集合"},
    };
    // One bad line refuses the whole file, even when a good set stands before it, as in the second
    // case. The message counts lines from 1.
    for (const auto &c : cases) {
        const Result<SetCollection> r = parseSetList(c.lines);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(c.mentions)))
            << c.what << ": " << r.error().toStdString();
    }

    // What the layout allows beside our own files: leading blank lines, a
    // header with blanks after it, empty sets, lines with odd pieces.
    const Result<SetCollection> r =
        parseSetList({QString(), u"{1,a,1,0}  "_s, u"{0, b ,0,1}"_s, u"12  3456 789"_s, QString(), u"001"_s});
    // The blanks after the first header are dropped, but those inside the name " b " stay. Two
    // blanks between numbers make no empty piece, a blank line does not end the set, and numbers
    // of other lengths are kept as they stand.
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->size(), 2);
    EXPECT_TRUE((*r)[0].numbers.isEmpty());
    EXPECT_EQ((*r)[1].name, u" b "_s);
    EXPECT_EQ((*r)[1].numbers, (QStringList{u"12"_s, u"3456"_s, u"789"_s, u"001"_s}));
    EXPECT_EQ((*r)[1].keep, u"0"_s);
}

TEST(SetListFile, WhatWouldNotReadBackIsNotWritten)
{
    TestSupport::TempFolder dir;
    const QString path = dir.file(u"list.NMY"_s);
    ASSERT_TRUE(dir.write(u"list.NMY"_s, "{1,old,1,0}\r\n123 \r\n"));
    // Each would change its meaning on the way back: a comma adds a field, a line break splits the
    // header, "{12" looks like a header, "1 2" becomes two numbers, and the last name has no GBK
    // form.
    const SetCollection refused[] = {
        {set(u"a,b"_s, {u"123"_s})}, {set(u"a\nb"_s, {u"123"_s})}, {set(u"a"_s, {u"{12"_s})},
        {set(u"a"_s, {u"1 2"_s})},   {set(u"😀"_s, {u"123"_s})},
    };
    for (const SetCollection &sets : refused)
        EXPECT_FALSE(saveSetList(path, sets).ok()) << sets[0].name.toStdString();
    // The refusal must come before the old file is touched, so the earlier list survives byte for
    // byte.
    EXPECT_EQ(dir.read(u"list.NMY"_s), QByteArray("{1,old,1,0}\r\n123 \r\n"));

    const Result<SetCollection> missing = loadSetList(dir.file(u"none.NMY"_s));
    EXPECT_FALSE(missing.ok());
}

} // namespace
