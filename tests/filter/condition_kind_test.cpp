#include "filter/condition_kind.h"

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
    EXPECT_TRUE(kindName(ConditionKind(0)).isEmpty());
    EXPECT_TRUE(kindName(ConditionKind(26)).isEmpty());
}

// A number that is no kind (a damaged row, a caller's mistake) has no
// builder, no history and is not single, so nothing acts on it.
TEST(ConditionKinds, NumbersThatAreNoKindHaveNoFacts)
{
    for (int n : {0, 26, 255}) {
        const ConditionKindFacts &facts = kindFacts(ConditionKind(n));
        EXPECT_FALSE(isKnownKind(ConditionKind(n))) << n;
        EXPECT_EQ(facts.builder, KindBuilder::None) << n;
        EXPECT_FALSE(facts.single || facts.carriesCategory()) << n;
    }
}

// The facts the program relied on before they were gathered in the
// table, each as it was stated where it was used.
TEST(ConditionKinds, TableKeepsEveryKindsFacts)
{
    for (const ConditionKindFacts &f : kConditionKinds) {
        const int k = kindNumber(f.kind);
        SCOPED_TRACE(k);
        EXPECT_EQ(f.single, k == 1 || k == 6 || k == 12 || k == 13 || k == 25);
        EXPECT_EQ(f.hasSetsPiece(), k == 16 || k == 17 || k == 18 || k == 21);
        EXPECT_EQ(f.readsDrawGrid, k == 25);
        EXPECT_EQ(f.setsNeedCategory, k == 21);
        const KindBuilder builder = k <= 9 || k == 24 || k == 25 ? KindBuilder::Common
                                    : k <= 18                    ? KindBuilder::Attribute
                                                                 : KindBuilder::Pair;
        EXPECT_EQ(f.builder, builder);
        // The first page's buttons were named by the kind's number.
        if (f.buttonPage == KindButtonPage::Common) {
            EXPECT_EQ(QLatin1String(f.button), u"Tj_Cmd_1_"_s + QString::number(k).rightJustified(2, u'0'));
        }
    }
    // How many of the latest numbers the sets are made of, and how many
    // draws a backtest needs before a tested one.
    const auto lookBack = [](ConditionKind kind) {
        return std::pair{kindFacts(kind).setsLatest, kindFacts(kind).setsLeastBefore};
    };
    EXPECT_EQ(lookBack(ConditionKind::FuGeZhong), std::pair(2, 1));
    EXPECT_EQ(lookBack(ConditionKind::LinGuChuan), std::pair(1, 1));
    EXPECT_EQ(lookBack(ConditionKind::ReWenLeng), std::pair(7, 1));
    EXPECT_EQ(lookBack(ConditionKind::AnyPairSumTails), std::pair(2, 2));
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
