#include "filter/condition_row.h"

#include "attributes/get_fun_class.h"

#include <array>

namespace {

const std::array<const char16_t *, kKindCount> kKindNames = {
    u"组选类型", u"顺序排序", u"大小参数", u"奇偶参数", u"质合参数", u"和值", u"定位号码",
    u"定位复式", u"号码组",   u"合值",     u"跨度",     u"群号",     u"连号", u"012路",
    u"大中小",   u"复隔中",   u"邻孤传",   u"热温冷",   u"位和",     u"位合", u"任意位合",
    u"位差",     u"偏态",     u"二码过滤", u"已出号码",
};

// Kinds whose rows may carry a Vennor category.
bool carriesCategory(int kind)
{
    return kind == 25 || hasSetsPiece(kind);
}

} // namespace

int Kind_Of_Name(const QString &name)
{
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == QStringView(kKindNames[i]))
            return int(i) + 1;
    return 0;
}

QString kindName(int kind)
{
    if (kind < 1 || kind > kKindCount)
        return QString();
    return QString::fromUtf16(kKindNames[size_t(kind - 1)]);
}

QStringList Renumber_Conditions(qsizetype count)
{
    QStringList captions;
    captions.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        captions.append(QString::number(i));
    return captions;
}

QString rangeTextOf(const ConditionRow &row)
{
    const QStringList fields = Get_Fun_Class::Split_Str(QStringLiteral("|"), row.counts);
    return fields.size() >= 3 ? fields.at(2) : QString();
}

VennorCategoryHit Find_Vennor_Category(const ConditionList &rows, int skipRow)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == skipRow || !carriesCategory(Kind_Of_Name(rows.at(i).name)))
            continue;
        const QString &content = rows.at(i).content;
        const qsizetype percent = content.indexOf(u'%');
        if (percent < 0)
            continue;
        QStringView after = QStringView(content).mid(percent + 1);
        const qsizetype amp = after.indexOf(u'&');
        if (amp >= 0)
            after = after.left(amp);
        bool ok = false;
        const int category = after.trimmed().toInt(&ok);
        if (ok)
            return {category, int(i) + 1};
    }
    return {};
}
