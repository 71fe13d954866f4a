#include "filter/condition_content.h"
#include "filter/condition_kind.h"
#include "filter/evaluators.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Qt::StringLiterals;

namespace {

TEST(ConditionKinds, KindOfNameIsExact)
{
    for (int k = 1; k <= kKindCount; ++k) {
        EXPECT_EQ(Kind_Of_Name(kindName(ConditionKind(k))), ConditionKind(k));
        EXPECT_FALSE(kindName(ConditionKind(k)).isEmpty());
    }
    EXPECT_EQ(Kind_Of_Name(u"和值"_s), ConditionKind(6));
    EXPECT_EQ(Kind_Of_Name(u"二码过滤"_s), ConditionKind(24));
    EXPECT_EQ(Kind_Of_Name(u"已出号码"_s), ConditionKind(25));
    for (const QString &other : {u""_s, u"和值 "_s, u" 和值"_s, u"和"_s, u"组选类型2"_s})
        EXPECT_FALSE(Kind_Of_Name(other).has_value()) << other.toStdString();
    EXPECT_TRUE(kindName(kNoKind).isEmpty());
    EXPECT_TRUE(kindName(ConditionKind(kKindCount + 1)).isEmpty());
}

// A number that is no kind (a damaged row, a caller's mistake) has no
// builder, no history and is not single, so nothing acts on it.
TEST(ConditionKinds, NumbersThatAreNoKindHaveNoFacts)
{
    for (int n : {kindNumber(kNoKind), kKindCount + 1, 255}) {
        const ConditionKindFacts &facts = kindFacts(ConditionKind(n));
        EXPECT_FALSE(isKnownKind(ConditionKind(n))) << n;
        EXPECT_EQ(facts.builder, KindBuilder::None) << n;
        EXPECT_FALSE(facts.single || facts.carriesCategory()) << n;
    }
}

// A record is read as the sub-condition of its name, whatever the kind: the
// content reader knows every sub-condition the table gives a kind, and a
// name none of them has is the kind's any-name one or refused.
TEST(ConditionKinds, RecordsReadAsTheirSubConditions)
{
    for (const ConditionKindFacts &facts : kConditionKinds) {
        SCOPED_TRACE(kindNumber(facts.kind));
        const QString sets = facts.hasSetsPiece() ? u"0^1^2%0"_s : QString();
        const KindSub *anyName = nullptr;
        for (const KindSub &sub : facts.subs) {
            if (sub.anyName)
                anyName = &sub;
            const QString value = sub.form == ValueForm::Entries                   ? u"1^1/2/3^1"_s
                                  : sub.form == ValueForm::Recent                  ? u"10^0"_s
                                  : sub.test == ConditionContent::Test::MultiValue ? u"1^1^1"_s
                                                                                   : u"1"_s;
            const QString content = QString::fromUtf16(sub.name) + u'~' + value + u"~1~0&" + sets;
            // 号码组 entries carry one field more.
            const QString read = sub.test == ConditionContent::Test::GroupHits
                                     ? QString::fromUtf16(sub.name) + u"~1^12^1^1~1~0&"_s
                                     : content;
            const Result<ConditionContent::ParsedCondition, ConditionProblem> parsed =
                ConditionContent::parse(facts.kind, u"无设置"_s, read, noDrawsGrid());
            ASSERT_TRUE(parsed) << read.toStdString() << " " << parsed.error().detail.toStdString();
            const ConditionContent::ParsedCondition &pc = *parsed;
            ASSERT_EQ(pc.subs.size(), 1u);
            EXPECT_EQ(pc.subs.front().tok, sub.tok);
            EXPECT_EQ(pc.subs.front().test, sub.test);
            EXPECT_EQ(pc.subs.front().param, sub.param);
            EXPECT_EQ(pc.subs.front().counted, sub.counted);
        }
        const Result<ConditionContent::ParsedCondition, ConditionProblem> parsedAny =
            ConditionContent::parse(facts.kind, u"无设置"_s, u"别的名字~1~1~0&"_s + sets, noDrawsGrid());
        const bool read = parsedAny.ok();
        if (!anyName) {
            EXPECT_FALSE(read);
        } else if (anyName->form != ValueForm::Entries && anyName->form != ValueForm::Recent) {
            ASSERT_TRUE(read);
            EXPECT_EQ(parsedAny->subs.front().tok, anyName->tok);
        }
    }
}

// What finds a kind by a name must find one kind: names, buttons and the
// pages within one builder are never shared.
TEST(ConditionKinds, NamesButtonsAndPagesAreDistinct)
{
    std::set<QString> names;
    std::set<std::string> buttons;
    std::set<std::pair<KindBuilder, std::string>> pages;
    for (const ConditionKindFacts &f : kConditionKinds) {
        SCOPED_TRACE(kindNumber(f.kind));
        EXPECT_TRUE(names.insert(kindName(f.kind)).second);
        EXPECT_TRUE(buttons.insert(f.button).second);
        EXPECT_TRUE(pages.insert({f.builder, f.builderPage}).second);
        EXPECT_NE(f.builder, KindBuilder::None);
        EXPECT_FALSE(QString::fromUtf16(f.builderTab).isEmpty());
        if (f.hasSetsPiece()) {
            EXPECT_GE(f.setsLatest, 1);
        }
    }
}

} // namespace
